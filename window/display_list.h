// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "window/line_orders.h"

namespace wave::window {

// A colour with its opacity; alpha 0 draws nothing.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};
// A frame's colour (0x00BBGGRR), opaque.
constexpr Rgba Opaque(Color c) {
  return {static_cast<std::uint8_t>(RedOf(c)),
          static_cast<std::uint8_t>(GreenOf(c)),
          static_cast<std::uint8_t>(BlueOf(c)), 255};
}

struct PixelPoint {
  double x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

enum class TextAlign : std::uint8_t { kLeft, kCentre, kRight };

// A font for the words over the picture: the language's faces, a size in
// logical pixels, a weight.
struct TextFont {
  std::string_view face;
  double px = 12;
  bool bold = false;
  bool button = false;  // in the toolkit's buttons' face, after the language's
};
// How wide a text is in a font, in logical pixels: each front end measures
// with its own toolkit and hands the measure to the model.
using TextWidth = std::function<double(std::string_view utf8, const TextFont&)>;
// A measure for where no toolkit measures (the tests, a replay): half an
// em for a Latin letter, a whole one for a Japanese character.
double EstimatedTextWidth(std::string_view utf8, const TextFont& font);

// One shape over the frame, in logical pixels of the client area.
struct OverlayShape {
  enum class Kind : std::uint8_t { kPolyline, kRect, kCircle, kText };
  Kind kind = Kind::kRect;
  Rgba stroke, fill;  // a text is drawn in its fill
  double penPx = 0;
  double dashPx = 0;               // dash and gap alike; 0 is solid
  std::vector<PixelPoint> points;  // a polyline's
  PixelBox box;                    // a rectangle's
  double cornerPx = 0;             // its rounded corners
  PixelPoint at;  // a circle's centre; a text's anchor, the line's middle
  double radiusPx = 0;
  std::string text;  // UTF-8, one line
  double fontPx = 0;
  bool bold = false;
  TextAlign align = TextAlign::kLeft;  // of the text about `at`
  bool operator==(const OverlayShape&) const = default;
};

// What lies over the frame, back to front, as each front end's one
// painter draws it: the painter copies and decides nothing.
struct DisplayList {
  std::vector<OverlayShape> shapes;
  // What the shapes may touch, pens, antialiasing and texts included, in
  // whole pixels (Bound sets it): a painter clears no more than this of
  // what it painted before.
  PixelBox bounds;

  void Polyline(std::vector<PixelPoint> points, Rgba colour, double penPx,
                double dashPx = 0);
  void Rect(const PixelBox& box, Rgba stroke, Rgba fill, double penPx,
            double cornerPx = 0);
  void Circle(PixelPoint centre, double radiusPx, Rgba stroke, Rgba fill,
              double penPx);
  void Text(std::string text, PixelPoint at, const TextFont& font, Rgba colour,
            TextAlign align = TextAlign::kLeft);
  bool operator==(const DisplayList&) const = default;
};

// Sets `list.bounds`, the texts measured by `width` in `face`.
void Bound(DisplayList& list, std::string_view face, const TextWidth& width);

// Two layers: below the controls (the lines' orders, which keep clear of
// them) and above (P, its readout and graph, which must never hide).
struct Overlay {
  DisplayList below, above;
  bool operator==(const Overlay&) const = default;
};

}  // namespace wave::window
