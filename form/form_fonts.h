// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

#include <string_view>

#include "controls/control_table.h"
#include "window/display_list.h"

namespace wave::form {

// A text of the model's (UTF-8) as Qt holds it.
inline QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Maps the face the window asks for to Japanese proportional sans-serif
// faces that Debian ships. Call once, after the application exists.
void InstallFontSubstitutes();

// The face the table asks for, kFormFace.
QString FormFace();
// The font of a variant in `face`, the language's faces separated by commas;
// WindowDefault is the application's font, those faces before its own where
// they are others.
QFont FontFor(FontVariant variant, const QString& face = FormFace());

// A font for a text the model sized in logical pixels: the form's face
// (the buttons': the toolkit's, after the language's) at `dotsPerInch`.
QFont FontAtPx(const QString& face, const window::TextFont& font,
               double dotsPerInch);

// How wide a text is in such a font: what the model is handed to measure
// with.
double TextWidthPx(std::string_view utf8, const window::TextFont& font,
                   double dotsPerInch);

}  // namespace wave::form
