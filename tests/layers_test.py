#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The engine's stages each use only those before them: no file of a stage
includes one of a later stage, so no two stages include each other.

usage: layers_test.py SOURCE_DIR"""
import glob
import os
import re
import sys

STAGES = ["pixels", "base", "scan", "compose", "keep", "frame"]


def main():
    root = sys.argv[1]
    passed, failed = 0, 0
    for path in sorted(glob.glob(os.path.join(root, "raster", "*", "*.[ch]*"))):
        stage = os.path.basename(os.path.dirname(path))
        with open(path, encoding="utf-8") as source:
            used = re.findall(r'#include "raster/(\w+)/', source.read())
        later = [u for u in used if u not in STAGES or
                 STAGES.index(u) > STAGES.index(stage)]
        if stage not in STAGES or later:
            failed += 1
            print(f"{os.path.relpath(path, root)} ({stage}) includes {later}")
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
