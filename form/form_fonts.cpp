// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/form_fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

namespace wave::form {

void InstallFontSubstitutes() {
  // A request for kFormFace falls back to these families in this order.
  const QStringList substitutes = {"IPAPGothic", "IPAGothic",
                                   "Noto Sans CJK JP", "Noto Sans JP"};
  QFont::insertSubstitutions(
      QString::fromUtf8(kFormFace.data(),
                        static_cast<qsizetype>(kFormFace.size())),
      substitutes);
  // Buttons use the window's default font: it must show Japanese too.
  QFont base = QApplication::font();
  QStringList families = base.families();
  // families() can be empty when the font was built from one family, so family() seeds the list
  // before the substitutes are appended without duplicates.
  if (families.isEmpty()) families.append(base.family());
  for (const QString& face : substitutes) {
    if (!families.contains(face)) families.append(face);
  }
  base.setFamilies(families);
  QApplication::setFont(base);
}

QString FormFace() {
  return QString::fromUtf8(kFormFace.data(),
                           static_cast<qsizetype>(kFormFace.size()));
}

QFont FontFor(FontVariant variant, const QString& face) {
  // "A, B,," becomes ["A", "B"]: empty parts are dropped and each face is trimmed.
  QStringList faces = face.split(u',', Qt::SkipEmptyParts);
  for (QString& f : faces) f = f.trimmed();
  if (variant == FontVariant::WindowDefault) {
    QFont font = QApplication::font();
    // For the form's own face the application font is returned unchanged; it already carries the
    // substitutes once InstallFontSubstitutes has run.
    if (face == FormFace()) return font;
    QStringList families = font.families();
    if (families.isEmpty()) families.append(font.family());
    font.setFamilies(faces + families);
    return font;
  }
  const FontLook look = LookOf(variant);
  // value(0) gives an empty family when no face is given.
  QFont font(faces.value(0));
  if (faces.size() > 1) font.setFamilies(faces);
  font.setStyleHint(QFont::SansSerif);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  font.setPointSizeF(look.points);
  font.setWeight(look.bold ? QFont::Bold : QFont::Normal);
  return font;
}

QFont FontAtPx(const QString& face, const window::TextFont& font,
               double dotsPerInch) {
  // Button text follows the window default and other text follows Normal14. The size is then
  // replaced below.
  QFont f = FontFor(
      font.button ? FontVariant::WindowDefault : FontVariant::Normal14, face);
  // Points equal px times 72 over dpi. At 96 dpi, 20 px gives 15 pt; with a zoom of 2 (48 dpi) the
  // same 20 px gives 30 pt.
  f.setPointSizeF(font.px * 72 / dotsPerInch);
  f.setBold(font.bold);
  return f;
}

double TextWidthPx(std::string_view utf8, const window::TextFont& font,
                   double dotsPerInch) {
  const QString face = QString::fromUtf8(
      font.face.data(), static_cast<qsizetype>(font.face.size()));
  return QFontMetricsF(FontAtPx(face, font, dotsPerInch))
      .horizontalAdvance(
          QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

}  // namespace wave::form
