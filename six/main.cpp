// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/program.h"
#include "six/form1.h"

int main(int argc, char** argv) {
  return wave::form::RunProgram(
      argc, argv, "sarvel6", "org.sarvel.sarvel6",
      [](const wave::form::Start& start) {
        // The window this factory makes is the six-button edition's form, whose two sources always
        // stay in phase.
        return std::make_unique<wave::six::Form1>(start);
      });
}
