// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/program.h"
#include "full/form1.h"

int main(int argc, char** argv) {
  return wave::form::RunProgram(
      argc, argv, "sarvel11", "org.sarvel.sarvel11",
      [](const wave::form::Start& start) {
        // Builds the Form1 from the Start handed to the factory, owned by the returned unique_ptr.
        return std::make_unique<wave::full::Form1>(start);
      });
}
