#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The site as a pupil's Chromebook meets it on a school network: served
from 127.0.0.1 by a static server that sends the built gzip copies, scored
by Lighthouse (pinned, mobile preset: simulated slow 4G and 4x CPU) for
performance, accessibility and best practices. Lighthouse comes from npm
into the build tree the first time.

MULTIPLIER (Lighthouse's 4 by default) stands in for a slower host: 4x on
a host of benchmark index N is about 4 * I / N here, where this machine
reads I.

usage: site_bench.py SITE_DIR TOOLS_DIR [RUNS] [MULTIPLIER] [PAGE...]"""
import http.server
import json
import os
import subprocess
import sys
import threading

SITE, TOOLS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 2
MULTIPLIER = float(sys.argv[4]) if len(sys.argv) > 4 else 4
LIGHTHOUSE = "lighthouse@12.2.3"
PAGES = tuple(sys.argv[5:]) or ("index.html", "sarvel11.html", "sarvel6.html")
METRICS = ("first-contentful-paint", "largest-contentful-paint", "total-blocking-time")


class Compressed(http.server.SimpleHTTPRequestHandler):
    """Sends FILE.gz for FILE where the browser takes gzip, as nginx's
    gzip_static does."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=SITE, **kwargs)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.exists(path + ".gz"):
            packed = open(path + ".gz", "rb")
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(packed.fileno()).st_size))
            self.end_headers()
            return packed
        return super().send_head()

    def log_message(self, *args):
        pass


def main():
    tool = os.path.join(TOOLS, "node_modules", ".bin", "lighthouse")
    if not os.path.exists(tool):
        os.makedirs(TOOLS, exist_ok=True)
        subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--prefix", TOOLS,
                        LIGHTHOUSE], check=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Compressed)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    # Lighthouse's own measure of this machine's speed beside each run: its 4x
    # stands for a school's Chromebook only on a machine as fast as the one
    # it was set for, and this one's speed drifts.
    print("| page | performance | accessibility | best practices | "
          + " | ".join(METRICS) + " | benchmark index |")
    for page in PAGES:
        for _ in range(RUNS):
            out = os.path.join(TOOLS, "report.json")
            subprocess.run(
                [tool, f"http://127.0.0.1:{port}/{page}",
                 "--only-categories=performance,accessibility,best-practices",
                 "--chrome-flags=--headless=new --no-sandbox", "--output=json",
                 "--output-path=" + out, "--quiet",
                 f"--throttling.cpuSlowdownMultiplier={MULTIPLIER:g}"],
                check=True, env=dict(os.environ, CHROME_PATH="/usr/bin/chromium"))
            with open(out, encoding="utf-8") as report:
                r = json.load(report)
            scores = [round(100 * r["categories"][c]["score"])
                      for c in ("performance", "accessibility", "best-practices")]
            metrics = [r["audits"][m]["displayValue"] for m in METRICS]
            index = round(r["environment"]["benchmarkIndex"])
            print(f"| {page} | " + " | ".join(map(str, scores + metrics + [index])) + " |")
    server.shutdown()


if __name__ == "__main__":
    main()
