// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/overlay_painter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "form/form_fonts.h"

namespace wave::form {
namespace {

using window::OverlayShape;

QColor ColourOf(const window::Rgba& c) { return QColor(c.r, c.g, c.b, c.a); }

QPen PenOf(const OverlayShape& s) {
  if (s.stroke.a == 0 || s.penPx <= 0) return Qt::NoPen;
  QPen pen(ColourOf(s.stroke), s.penPx);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  // Qt measures dashes in pen widths.
  if (s.dashPx > 0)
    pen.setDashPattern({s.dashPx / s.penPx, s.dashPx / s.penPx});
  return pen;
}

}  // namespace

void PaintDisplayList(QPainter& painter, const window::DisplayList& list,
                      const QString& face, double dotsPerInch, double zoom) {
  if (list.shapes.empty()) return;
  painter.save();
  painter.scale(zoom, zoom);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const OverlayShape& s : list.shapes) {
    painter.setPen(PenOf(s));
    painter.setBrush(s.fill.a == 0 ? QBrush(Qt::NoBrush)
                                   : QBrush(ColourOf(s.fill)));
    switch (s.kind) {
      case OverlayShape::Kind::kPolyline: {
        QPainterPath path;
        for (std::size_t k = 0; k < s.points.size(); ++k) {
          const QPointF at(s.points[k].x, s.points[k].y);
          k == 0 ? path.moveTo(at) : path.lineTo(at);
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        break;
      }
      case OverlayShape::Kind::kRect: {
        const QRectF box(s.box.left, s.box.top, s.box.width, s.box.height);
        if (s.cornerPx > 0) {
          painter.drawRoundedRect(box, s.cornerPx, s.cornerPx);
        } else {
          painter.drawRect(box);
        }
        break;
      }
      case OverlayShape::Kind::kCircle:
        painter.drawEllipse(QPointF(s.at.x, s.at.y), s.radiusPx, s.radiusPx);
        break;
      case OverlayShape::Kind::kText: {
        painter.setPen(ColourOf(s.fill));
        painter.setFont(FontAtPx(face, {{}, s.fontPx, s.bold}, dotsPerInch));
        // A box wide enough for any line, its middle on the anchor.
        constexpr double kReach = 4000;
        const double left = s.align == window::TextAlign::kLeft ? s.at.x
                            : s.align == window::TextAlign::kRight
                                ? s.at.x - kReach
                                : s.at.x - kReach / 2;
        const Qt::Alignment h =
            s.align == window::TextAlign::kLeft    ? Qt::AlignLeft
            : s.align == window::TextAlign::kRight ? Qt::AlignRight
                                                   : Qt::AlignHCenter;
        painter.drawText(QRectF(left, s.at.y - s.fontPx, kReach, 2 * s.fontPx),
                         h | Qt::AlignVCenter, FromUtf8(s.text));
        break;
      }
    }
  }
  painter.restore();
}

OverlayLayer::OverlayLayer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("OverlayLayer"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(parent->rect());
  hide();
}

void OverlayLayer::Show(const window::DisplayList& list, double zoom,
                        const QString& face, const QString& name,
                        const QString& description) {
  const auto area = [](const window::PixelBox& b, double z) {
    return QRectF(b.left * z, b.top * z, b.width * z, b.height * z)
        .toAlignedRect();
  };
  // The whole layer when the scale changed: the old place is elsewhere.
  const QRect was = zoom == zoom_ ? area(list_.bounds, zoom_) : rect();
  list_ = list;
  zoom_ = zoom;
  face_ = face;
  if (accessibleName() != name) setAccessibleName(name);
  if (accessibleDescription() != description) {
    setAccessibleDescription(description);
  }
  setGeometry(parentWidget()->rect());
  setVisible(!list.shapes.empty());
  update(was | area(list.bounds, zoom));
}

void OverlayLayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintDisplayList(painter, list_, face_, logicalDpiY(), zoom_);
}

}  // namespace wave::form
