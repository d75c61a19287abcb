// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/sheet_printer.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

#include "form/form_fonts.h"

namespace wave::form {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kMostDotsPerInch = 300;

QPageSize::PageSizeId PageOf(Paper paper) {
  switch (paper) {
    case Paper::kB5:
      return QPageSize::JisB5;
    case Paper::kB4:
      return QPageSize::JisB4;
    case Paper::kA3:
      return QPageSize::A3;
    case Paper::kA4:
      break;
  }
  return QPageSize::A4;
}

}  // namespace

bool PrintSheet(QPrinter& printer, const SheetSetup& setup,
                const SheetInputs& inputs, const text::Catalog& words,
                const QString& face) {
  printer.setPageLayout(QPageLayout(QPageSize(PageOf(setup.paper)),
                                    QPageLayout::Landscape, QMarginsF()));
  // Painted from the paper's own corner: the sheet keeps its margins.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;

  const SheetLayout layout =
      LayOutSheet(setup, WaveScene::DrawnSeparation(inputs.distance));
  const double res = printer.resolution();
  const double perMm = res / kMmPerInch;
  const auto box = [&](const MmBox& b) {
    return QRectF(b.left * perMm, b.top * perMm, b.width * perMm,
                  b.height * perMm);
  };

  // The heading: the title larger, then the set-up and the name's line.
  const std::vector<std::string> lines = SheetHeading(setup, inputs, words);
  const QRectF heading = box(layout.heading);
  double y = heading.top();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    QFont font(face);
    font.setPixelSize(
        std::max(1, static_cast<int>((i == 0 ? 5.0 : 4.0) * perMm)));
    font.setBold(i == 0);
    painter.setFont(font);
    const QRectF line(heading.left(), y, heading.width(),
                      QFontMetricsF(font).height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     FromUtf8(lines[i]));
    y = line.bottom() + 1.2 * perMm;
  }

  // The picture at true scale: each of its pixels 1 / dpi of an inch.
  const double dpi = std::min(res, kMostDotsPerInch);
  const SheetPicture picture = DrawSheetPicture(setup, layout, dpi, inputs);
  const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()),
                     picture.width, picture.height,
                     static_cast<qsizetype>(picture.width) * 4,
                     QImage::Format_RGB32);
  const QRectF place = box(layout.picture);
  painter.drawImage(QRectF(place.topLeft(), QSizeF(picture.width * res / dpi,
                                                   picture.height * res / dpi)),
                    image);
  // A and B under their marks, on white so that a front does not hide them.
  QFont letter(face);
  letter.setPixelSize(std::max(1, static_cast<int>(4.0 * perMm)));
  letter.setBold(true);
  painter.setFont(letter);
  const auto sources =
      SourcesOnSheet(layout, WaveScene::DrawnSeparation(inputs.distance));
  const char* names[] = {"A", "B"};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const QPointF at(sources[i].x * perMm, sources[i].y * perMm);
    const QRectF box(at.x() - 2 * perMm, at.y() + 1.8 * perMm, 4 * perMm,
                     4.5 * perMm);
    if (!place.contains(box)) continue;
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, QString::fromLatin1(names[i]));
  }
  painter.setPen(QPen(Qt::black, 0.25 * perMm));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(place);
  return painter.end();
}

}  // namespace wave::form
