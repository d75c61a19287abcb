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
// The printer's page set to the sheet's paper, landscape, with no margin,
// as PrintSheet sets it: done before a print dialog shows it.
void SetSheetPage(QPrinter& printer, Paper paper);
// The paper the printer's page is, if it is one the sheet takes.
Paper PaperOf(const QPrinter& printer, Paper otherwise);

bool PrintSheet(QPrinter& printer, const SheetSetup& setup,
                const SheetInputs& inputs, const text::Catalog& words,
                const QString& face);

}  // namespace wave::form
