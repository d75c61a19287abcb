// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "text/catalog.h"
#include "window/worksheet.h"

class QPrinter;

namespace wave::form {

// Prints a worksheet on `printer`, a printer or a PDF file: one sheet of
// the setup's paper, landscape, its heading in `face` and its picture at
// true scale (a length unit is setup.cmPerUnit centimetres on the paper),
// drawn at the printer's resolution up to 300 dots an inch. False when the
// printer cannot be started (a file that cannot be written, say).
bool PrintSheet(QPrinter& printer, const SheetSetup& setup,
                const SheetInputs& inputs, const text::Catalog& words,
                const QString& face);

}  // namespace wave::form
