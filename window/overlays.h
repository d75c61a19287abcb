// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/wave_scene.h"
#include "text/catalog.h"
#include "window/display_list.h"

namespace wave::window {

// The shapes of what lies over the frame, each in its own function so that
// a later overlay is written once for both front ends.

// P's mark: an orange ring on a white rim, so that it shows on any colour
// of the frame, and a dot at P.
void AddProbeMark(DisplayList& list, PixelPoint p, double radiusPx);

// A text's lines, split at each newline.
std::vector<std::string> Lines(std::string_view text);

// P's readout, a line of text a row, framed.
struct Readout {
  static constexpr double kFontPx = 13;
  static constexpr double kLinePx = 16;
  static constexpr double kBorderPx = 2;
  static constexpr double kPaddingXPx = 3, kPaddingYPx = 1;
  // The box the lines need in `face`, measured by `width`.
  static PixelBox Size(const std::vector<std::string>& lines,
                       std::string_view face, const TextWidth& width);
};
void AddReadout(DisplayList& list, const std::vector<std::string>& lines,
                const PixelBox& box, std::string_view face);

// The waves at P: A's trace in A's crest colour, B's in B's, their sum in
// black, each −2 … 2 on one axis, oldest at the left; a legend and the
// word for now over the right edge, where the traces end in dots.
struct GraphWords {
  std::string_view face;
  std::string_view now;
};
struct GraphTraces {
  const std::vector<float>& a;
  const std::vector<float>& b;
  const std::vector<float>& sum;
  Figure figure;  // whose colours A and B take
};
void AddGraph(DisplayList& list, const PixelBox& box, const GraphTraces& t,
              const GraphWords& words, const TextWidth& width);
// The colours the graph draws A's and B's waves in: the figure's own.
Rgba GraphColourA(Figure figure);
Rgba GraphColourB(Figure figure);

// The key to the figure: a sample of each colour and pen beside its words,
// a row each, on a white card.
struct KeyRow {
  enum class Sample : std::uint8_t { kLine, kDot, kOpenDot };
  Sample sample;
  Rgba colour;
  double penPx = 0, dashPx = 0;
  std::string words;
};
std::vector<KeyRow> KeyRows(Figure figure, const text::Catalog& words);
struct FigureKey {
  static constexpr double kFontPx = 12, kRowPx = 17, kSamplePx = 30;
  static constexpr double kPaddingPx = 6, kMarginPx = 4;
  // The card the rows need in `face`, measured by `width`.
  static PixelBox Size(const std::vector<KeyRow>& rows, std::string_view face,
                       const TextWidth& width);
};
void AddKey(DisplayList& list, const std::vector<KeyRow>& rows,
            const PixelBox& box, std::string_view face);

// A QR code's modules, row by row, dark or light; none when the text
// could not be encoded.
struct QrCode {
  int size = 0;
  std::vector<bool> dark;
};
// Each front end's encoder (a kept library's); none: the front end has
// none.
using QrEncoder = std::function<QrCode(std::string_view text)>;

// The card a teacher shows the class: the code as large as `area` allows,
// black on white with its quiet zone, the lines below it (the address,
// broken to fit, and how to close it); without a code the lines alone.
struct QrCard {
  static constexpr double kFontPx = 14, kLinePx = 18, kPaddingPx = 12;
  static constexpr int kQuietModules = 4;
};
void AddQrCard(DisplayList& list, const QrCode& code,
               const std::vector<std::string>& lines, const PixelBox& area,
               std::string_view face);
// `text` broken into lines no wider than `widthPx` in the card's font
// (at any character: an address has no spaces), each newline kept.
std::vector<std::string> BrokenLines(std::string_view text, double widthPx,
                                     std::string_view face,
                                     const TextWidth& width);

// The lines' orders, each in its family's colour on a white tag.
void AddLineOrders(DisplayList& list, const std::vector<LineLabel>& labels,
                   std::string_view face);

}  // namespace wave::window
