// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/display_list.h"

#include <utility>

namespace wave::window {

double EstimatedTextWidth(std::string_view utf8, const TextFont& font) {
  double ems = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      ems += 0.55;
    } else if (byte >= 0xE0) {  // the lead of a three- or four-byte letter
      ems += 1;
    } else if (byte >= 0xC0) {
      ems += 0.6;
    }
  }
  return ems * font.px;
}

void DisplayList::Polyline(std::vector<PixelPoint> points, Rgba colour,
                           double penPx, double dashPx) {
  OverlayShape s;
  s.kind = OverlayShape::Kind::kPolyline;
  s.points = std::move(points);
  s.stroke = colour;
  s.penPx = penPx;
  s.dashPx = dashPx;
  shapes.push_back(std::move(s));
}

void DisplayList::Rect(const PixelBox& box, Rgba stroke, Rgba fill,
                       double penPx, double cornerPx) {
  OverlayShape s;
  s.kind = OverlayShape::Kind::kRect;
  s.box = box;
  s.stroke = stroke;
  s.fill = fill;
  s.penPx = penPx;
  s.cornerPx = cornerPx;
  shapes.push_back(std::move(s));
}

void DisplayList::Circle(PixelPoint centre, double radiusPx, Rgba stroke,
                         Rgba fill, double penPx) {
  OverlayShape s;
  s.kind = OverlayShape::Kind::kCircle;
  s.at = centre;
  s.radiusPx = radiusPx;
  s.stroke = stroke;
  s.fill = fill;
  s.penPx = penPx;
  shapes.push_back(std::move(s));
}

void DisplayList::Text(std::string text, PixelPoint at, const TextFont& font,
                       Rgba colour, TextAlign align) {
  OverlayShape s;
  s.kind = OverlayShape::Kind::kText;
  s.text = std::move(text);
  s.at = at;
  s.fontPx = font.px;
  s.bold = font.bold;
  s.fill = colour;
  s.align = align;
  shapes.push_back(std::move(s));
}

}  // namespace wave::window
