// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/sheet_printer.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

#include "form/overlay_painter.h"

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

constexpr Paper kPapers[] = {Paper::kA4, Paper::kB5, Paper::kB4, Paper::kA3};

}  // namespace

void SetSheetPage(QPrinter& printer, Paper paper) {
  printer.setPageLayout(QPageLayout(QPageSize(PageOf(paper)),
                                    QPageLayout::Landscape, QMarginsF()));
  // Painted from the paper's own corner: the sheet keeps its margins.
  printer.setFullPage(true);
}

Paper PaperOf(const QPrinter& printer, Paper otherwise) {
  const QPageSize::PageSizeId id = printer.pageLayout().pageSize().id();
  for (const Paper paper : kPapers) {
    if (PageOf(paper) == id) return paper;
  }
  return otherwise;
}

bool PrintSheet(QPrinter& printer, const SheetSetup& setup,
                const SheetInputs& inputs, const text::Catalog& words,
                const QString& face) {
  SetSheetPage(printer, setup.paper);
  QPainter painter;
  if (!painter.begin(&printer)) return false;

  const SheetLayout layout =
      LayOutSheet(setup, WaveScene::DrawnSeparation(inputs.distance));
  const double res = printer.resolution();
  const double perMm = res / kMmPerInch;

  // The picture at true scale: each of its pixels 1 / dpi of an inch.
  const double dpi = std::min(res, kMostDotsPerInch);
  const SheetPicture picture = DrawSheetPicture(setup, layout, dpi, inputs);
  const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()),
                     picture.width, picture.height,
                     static_cast<qsizetype>(picture.width) * 4,
                     QImage::Format_RGB32);
  painter.drawImage(
      QRectF(layout.picture.left * perMm, layout.picture.top * perMm,
             picture.width * res / dpi, picture.height * res / dpi),
      image);
  PaintDisplayList(painter,
                   SheetOverlay(setup, layout, inputs, picture.orders, words,
                                face.toStdString()),
                   face, res, perMm);
  return painter.end();
}

}  // namespace wave::form
