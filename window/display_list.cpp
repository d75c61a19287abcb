// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/display_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace wave::window {

// Counts per byte: 0.55 em for ASCII, 1 for a lead from 0xE0 up, 0.6 for a two-byte lead, and
// nothing for continuation bytes, so each letter counts once; "Ab" at 12 px is 13.2.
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

void Bound(DisplayList& list, std::string_view face, const TextWidth& width) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double left = kInf, top = kInf, right = -kInf, bottom = -kInf;
  // Grows each box by `grow` on all four sides before taking the running minimum and maximum.
  const auto take = [&](double l, double t, double r, double b, double grow) {
    left = std::min(left, l - grow);
    top = std::min(top, t - grow);
    right = std::max(right, r + grow);
    bottom = std::max(bottom, b + grow);
  };
  for (const OverlayShape& s : list.shapes) {
    // Half the pen lies outside the path, and 2 more pixels allow for antialiasing.
    const double grow = s.penPx / 2 + 2;  // and a pixel of antialiasing
    switch (s.kind) {
      case OverlayShape::Kind::kPolyline:
        for (const PixelPoint& p : s.points) take(p.x, p.y, p.x, p.y, grow);
        break;
      case OverlayShape::Kind::kRect:
        take(s.box.left, s.box.top, s.box.left + s.box.width,
             s.box.top + s.box.height, grow);
        break;
      case OverlayShape::Kind::kCircle:
        take(s.at.x - s.radiusPx, s.at.y - s.radiusPx, s.at.x + s.radiusPx,
             s.at.y + s.radiusPx, grow);
        break;
      case OverlayShape::Kind::kText: {
        const double w = width(s.text, {face, s.fontPx, s.bold});
        // Centred text 40 wide at x 100 starts at 80; right-aligned it starts at 60.
        const double l = s.align == TextAlign::kLeft    ? s.at.x
                         : s.align == TextAlign::kRight ? s.at.x - w
                                                        : s.at.x - w / 2;
        // Measures differ a little between toolkits: half an em to spare.
        take(l, s.at.y - s.fontPx, l + w, s.at.y + s.fontPx, s.fontPx / 2);
        break;
      }
    }
  }
  // An empty list gets a default box rather than one built from the infinities.
  if (list.shapes.empty()) {
    list.bounds = {};
    return;
  }
  // Left and top are floored and right and bottom ceiled so the box covers whole pixels: left 10.4
  // and right 20.2 give left 10, width 11.
  left = std::floor(left);
  top = std::floor(top);
  list.bounds = {left, top, std::ceil(right) - left, std::ceil(bottom) - top};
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

// The colour goes into fill, which is what a text is drawn in; the face is not stored, and Bound
// is given it separately.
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
