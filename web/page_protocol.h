// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "window/form_model.h"

namespace wave::web {

// What the page and the form model say to each other, as text: the page
// builds its controls from ControlsJson and hands every event over as one
// line (window/form_event.h); the answer is the view's changed parts as
// JSON. The page shows what it is told and decides nothing.
std::string ControlsJson(const window::FormModel& model);
std::string Dispatch(window::FormModel& model, std::string_view event);

// A layer of what lies over the frame, for the page to read from memory
// when the view says it changed (a tick's graph as JSON would cost the page
// more than the frame): the count of shapes and the bounds (left, top,
// width, height) of what they touch, then each as its kind, stroke
// and fill (0xRRGGBBAA), pen and dash, and then
//   a polyline: its count of points and each point's x and y
//   a rectangle: left, top, width, height, its corners' radius
//   a circle: centre x, y and radius
//   a text: where it starts in `texts` and its length (UTF-8 bytes), its
//     anchor x and y, its size, 1 if bold, its alignment (0 left, 1 centre,
//     2 right)
void PackOverlay(const window::DisplayList& list, std::vector<double>& numbers,
                 std::string& texts);

// The worksheet the view last asked to print, drawn for the page's print at
// `dotsPerInch`: the sheet's size and the picture's box in millimetres, the
// picture's pixels in the page's byte order (R, G, B, A), and what lies over
// it packed as PackOverlay packs a layer, in millimetres.
struct PageSheet {
  SheetLayout layout;
  SheetPicture picture;
  std::vector<double> numbers;
  std::string texts;
};
void DrawPageSheet(const window::FormModel& model, double dotsPerInch,
                   PageSheet& out);

// A text as a JSON string.
std::string Quoted(std::string_view text);

}  // namespace wave::web
