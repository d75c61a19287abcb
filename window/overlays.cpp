// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/overlays.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "scene/wave_colours.h"

namespace wave::window {
namespace {

// A colour no wave element uses.
constexpr Rgba kProbe{255, 128, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// Only the alpha changes; for example, Translucent(kWhite, 230) is white at about 90 % cover.
constexpr Rgba Translucent(Rgba c, std::uint8_t alpha) {
  c.a = alpha;
  return c;
}

// The graph's insets: the legend's row over the plot.
constexpr double kGraphInsetPx = 6;
// This is the height of the legend row above the plot.
constexpr double kLegendPx = 14;
constexpr double kLegendFontPx = 11;
constexpr double kLegendGapPx = 10;

}  // namespace

// Text is split at each '\n'. Empty text gives one empty line, a trailing newline gives a final
// empty line, and "a\nb" gives {"a", "b"}.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

// The wider white ring is drawn first and the narrower orange ring over it, so the orange keeps a
// white edge; a filled dot of radius 2 marks the centre.
void AddProbeMark(DisplayList& list, PixelPoint p, double radiusPx) {
  list.Circle(p, radiusPx, kWhite, {}, 4);
  list.Circle(p, radiusPx, kProbe, {}, 2);
  list.Circle(p, 2, {}, kProbe, 0);
}

// The widest line is measured in the readout's own non-bold font. Width adds border and horizontal
// padding on both sides, and height is one kLinePx per line plus border and vertical padding. The
// box sits at the origin, and the caller places it.
PixelBox Readout::Size(const std::vector<std::string>& lines,
                       std::string_view face, const TextWidth& width) {
  double widest = 0;
  for (const std::string& line : lines) {
    widest = std::max(widest, width(line, {face, kFontPx, false}));
  }
  return {0, 0, std::ceil(widest) + 2 * (kBorderPx + kPaddingXPx),
          static_cast<double>(lines.size()) * kLinePx +
              2 * (kBorderPx + kPaddingYPx)};
}

void AddReadout(DisplayList& list, const std::vector<std::string>& lines,
                const PixelBox& box, std::string_view face) {
  // The stroke is inset by half its width so that the whole border lies inside the box.
  const double half = Readout::kBorderPx / 2;
  list.Rect({box.left + half, box.top + half, box.width - 2 * half,
             box.height - 2 * half},
            kProbe, Translucent(kWhite, 230), Readout::kBorderPx);
  // The first line is centred in its kLinePx row below the border and padding, and each later line
  // moves down one row.
  double middle = box.top + Readout::kBorderPx + Readout::kPaddingYPx +
                  Readout::kLinePx / 2;
  for (const std::string& line : lines) {
    list.Text(line,
              {box.left + Readout::kBorderPx + Readout::kPaddingXPx, middle},
              {face, Readout::kFontPx, false}, kBlack);
    middle += Readout::kLinePx;
  }
}

// The standard figure tells crests and troughs apart by each source's colours. The textbook figure
// uses one colour per source: solid for crests, dashed for troughs, with a filled dot for
// reinforcement and an open dot for cancellation.
std::vector<KeyRow> KeyRows(Figure figure, const text::Catalog& words) {
  using text::Msg;
  using Sample = KeyRow::Sample;
  // Every sample colour is made opaque, and each label is copied from the catalog.
  const auto row = [&](Sample sample, Color colour, double pen, double dash,
                       Msg msg) {
    return KeyRow{sample, Opaque(colour), pen, dash,
                  std::string(words.Text(msg))};
  };
  if (figure == Figure::kStandard) {
    using C = WaveColours;
    return {
        row(Sample::kLine, C::kCrestA, 4, 0, Msg::kKeyCrestA),
        row(Sample::kLine, C::kTroughA, 4, 0, Msg::kKeyTroughA),
        row(Sample::kLine, C::kCrestB, 4, 0, Msg::kKeyCrestB),
        row(Sample::kLine, C::kTroughB, 4, 0, Msg::kKeyTroughB),
        row(Sample::kLine, C::kAntinodal, 2, 0, Msg::kKeyAntinodal),
        row(Sample::kLine, C::kNodal, 2, 0, Msg::kKeyNodal),
        row(Sample::kDot, C::kCrestMarker, 0, 0, Msg::kKeyReinforceCrests),
        row(Sample::kDot, C::kTroughMarker, 0, 0, Msg::kKeyReinforceTroughs)};
  }
  // The dashes about as long as the frame's: four widths of ink, three of
  // gap.
  using C = TextbookColours;
  return {row(Sample::kLine, C::kA, 3, 0, Msg::kKeyCrestA),
          row(Sample::kLine, C::kA, 3, 10, Msg::kKeyTroughA),
          row(Sample::kLine, C::kB, 2, 0, Msg::kKeyCrestB),
          row(Sample::kLine, C::kB, 2, 7, Msg::kKeyTroughB),
          row(Sample::kLine, C::kInk, 2, 0, Msg::kKeyAntinodal),
          row(Sample::kLine, C::kNodal, 2, 7, Msg::kKeyNodal),
          row(Sample::kDot, C::kInk, 0, 0, Msg::kKeyReinforce),
          row(Sample::kOpenDot, C::kInk, 2, 0, Msg::kKeyCancel)};
}

// Padding falls left of the sample, between the sample and the text, and right of the text, hence
// 3 paddings across. There are 2 paddings vertically around rows of kRowPx each.
PixelBox FigureKey::Size(const std::vector<KeyRow>& rows, std::string_view face,
                         const TextWidth& width) {
  double widest = 0;
  for (const KeyRow& row : rows) {
    widest = std::max(widest, width(row.words, {face, kFontPx, false}));
  }
  return {0, 0, std::ceil(widest) + kSamplePx + 3 * kPaddingPx,
          static_cast<double>(rows.size()) * kRowPx + 2 * kPaddingPx};
}

void AddKey(DisplayList& list, const std::vector<KeyRow>& rows,
            const PixelBox& box, std::string_view face) {
  list.Rect(box, {128, 128, 128, 255}, Translucent(kWhite, 240), 1, 3);
  const double left = box.left + FigureKey::kPaddingPx;
  double middle = box.top + FigureKey::kPaddingPx + FigureKey::kRowPx / 2;
  for (const KeyRow& row : rows) {
    // Dots are centred in the sample column; lines span it.
    const double centre = left + FigureKey::kSamplePx / 2;
    switch (row.sample) {
      case KeyRow::Sample::kLine:
        list.Polyline({{left, middle}, {left + FigureKey::kSamplePx, middle}},
                      row.colour, row.penPx, row.dashPx);
        break;
      case KeyRow::Sample::kDot:
        list.Circle({centre, middle}, 5, {}, row.colour, 0);
        break;
      case KeyRow::Sample::kOpenDot:
        // The open dot is filled with the textbook ground colour, so it reads as hollow over the
        // key's white.
        list.Circle({centre, middle}, 5, row.colour,
                    Opaque(TextbookColours::kGround), row.penPx);
        break;
    }
    list.Text(row.words,
              {left + FigureKey::kSamplePx + FigureKey::kPaddingPx, middle},
              {face, FigureKey::kFontPx, false}, kBlack);
    middle += FigureKey::kRowPx;
  }
}

// Trace A and its legend name share this colour, as B does with the one below.
Rgba GraphColourA(Figure figure) {
  return Opaque(figure == Figure::kTextbook ? TextbookColours::kA
                                            : WaveColours::kCrestA);
}
Rgba GraphColourB(Figure figure) {
  return Opaque(figure == Figure::kTextbook ? TextbookColours::kB
                                            : WaveColours::kCrestB);
}

void AddGraph(DisplayList& list, const PixelBox& box, const GraphTraces& t,
              const GraphWords& words, const TextWidth& width) {
  list.Rect(box, {}, Translucent(kWhite, 235), 0);
  list.Rect({box.left + 1, box.top + 1, box.width - 2, box.height - 2}, kProbe,
            {}, 2);
  const TextFont font{words.face, kLegendFontPx, false};
  const double legendMiddle = box.top + kLegendPx - kLegendFontPx * 0.35;
  double x = box.left + kGraphInsetPx;
  // Legend names run left to right, each advanced by its measured width plus kLegendGapPx.
  for (const auto& [name, colour] :
       {std::pair{"A", GraphColourA(t.figure)},
        std::pair{"B", GraphColourB(t.figure)}, std::pair{"A + B", kBlack}}) {
    list.Text(name, {x, legendMiddle}, font, colour);
    x += width(name, font) + kLegendGapPx;
  }
  list.Text(std::string(words.now),
            {box.left + box.width - kGraphInsetPx, legendMiddle}, font,
            {96, 96, 96, 255}, TextAlign::kRight);
  // The plot sits below the legend row, with 4 px above and 4 px below, hence the 8.
  const PixelBox plot{box.left + kGraphInsetPx, box.top + kLegendPx + 4,
                      box.width - 2 * kGraphInsetPx,
                      box.height - kLegendPx - 8};
  const double right = plot.left + plot.width;
  // Values map linearly so that 2 falls at the top, 0 at the middle and −2 at the bottom. With an
  // 80 px plot, v = 1 sits 20 px below the top.
  const auto y = [&plot](double v) {
    return plot.top + plot.height * (2 - v) / 4;
  };
  list.Polyline({{plot.left, y(0)}, {right, y(0)}}, {160, 160, 160, 255}, 1);
  constexpr Rgba kGuide{200, 200, 200, 255};
  list.Polyline({{plot.left, y(2)}, {right, y(2)}}, kGuide, 1, 2);
  list.Polyline({{plot.left, y(-2)}, {right, y(-2)}}, kGuide, 1, 2);
  list.Polyline({{right, y(2)}, {right, y(-2)}}, kGuide, 1, 2);  // now
  for (const auto& [values, colour, pen] :
       {std::tuple{&t.a, GraphColourA(t.figure), 1.5},
        std::tuple{&t.b, GraphColourB(t.figure), 1.5},
        std::tuple{&t.sum, kBlack, 2.5}}) {
    // An empty trace is skipped entirely, dot included.
    if (values->empty()) continue;
    std::vector<PixelPoint> points;
    points.reserve(values->size());
    // n samples span the width with n − 1 gaps. The floor of 1 prevents division by zero, so a
    // single sample sits at the left edge.
    const double step =
        plot.width / std::max(1.0, static_cast<double>(values->size()) - 1);
    for (std::size_t k = 0; k < values->size(); ++k) {
      points.push_back(
          {plot.left + step * static_cast<double>(k), y((*values)[k])});
    }
    list.Polyline(std::move(points), colour, pen);
    // The last sample, the latest value, gets a dot on the "now" line at the right edge.
    list.Circle({right, y(values->back())}, 2.5, {}, colour, 0);
  }
}

void AddLineOrders(DisplayList& list, const std::vector<LineLabel>& labels,
                   std::string_view face) {
  // The families' colours, darkened where text on white needs it.
  constexpr Rgba kAntinodalText{110, 110, 0, 255}, kNodalText{32, 32, 32, 255};
  for (const LineLabel& label : labels) {
    const Rgba colour = label.antinodal ? kAntinodalText : kNodalText;
    list.Rect(label.box, colour, Translucent(kWhite, 225), 1, 3);
    list.Text(label.text,
              {label.box.left + label.box.width / 2,
               label.box.top + label.box.height / 2},
              {face, kLabelFontPx, false}, colour, TextAlign::kCentre);
  }
}

void AddQrCard(DisplayList& list, const QrCode& code,
               const std::vector<std::string>& lines, const PixelBox& area,
               std::string_view face) {
  const double textHeight = QrCard::kLinePx * static_cast<double>(lines.size());
  // The code's square gets the smaller of the width and the height left after the text lines, less
  // padding on both sides.
  const double room =
      std::min(area.width, area.height - textHeight) - 2 * QrCard::kPaddingPx;
  // The quiet zone is counted on both sides, and a code of size 0 gives no modules.
  const int modules = code.size > 0 ? code.size + 2 * QrCard::kQuietModules : 0;
  // Whole pixels a module, so that no seam shows between two.
  const double module =
      modules > 0 ? std::max(1.0, std::floor(room / modules)) : 0;
  const double side = module * modules;
  // The card is at least 80 % of the area's width, even when the code is smaller.
  const double width =
      std::max(side, area.width * 0.8) + 2 * QrCard::kPaddingPx;
  const double height = side + textHeight + 2 * QrCard::kPaddingPx;
  const PixelBox card{
      std::round(area.left + (area.width - width) / 2),
      std::round(area.top + std::max(0.0, (area.height - height) / 2)), width,
      height};
  list.Rect(card, Opaque(RGB(0, 0, 0)), Opaque(RGB(255, 255, 255)), 2, 6);
  // The code is centred in the card, then offset by the quiet zone to its first dark module.
  const double left = std::round(card.left + (card.width - side) / 2) +
                      module * QrCard::kQuietModules;
  const double top =
      card.top + QrCard::kPaddingPx + module * QrCard::kQuietModules;
  // A row's run of dark modules as one rectangle.
  for (int y = 0; y < code.size; ++y) {
    for (int x = 0; x < code.size;) {
      const auto at = [&](int i) {
        return code.dark[static_cast<std::size_t>(y) * code.size + i];
      };
      if (!at(x)) {
        ++x;
        continue;
      }
      // end stops at the first light module or the row's end, so each run becomes one rectangle.
      int end = x;
      while (end < code.size && at(end)) ++end;
      list.Rect(
          {left + x * module, top + y * module, (end - x) * module, module}, {},
          Opaque(RGB(0, 0, 0)), 0);
      x = end;
    }
  }
  // Text lines are centred below the code, each in a row of kLinePx.
  double middle = card.top + QrCard::kPaddingPx + side + QrCard::kLinePx / 2;
  for (const std::string& line : lines) {
    list.Text(line, {card.left + card.width / 2, middle},
              {face, QrCard::kFontPx, false}, Opaque(RGB(0, 0, 0)),
              TextAlign::kCentre);
    middle += QrCard::kLinePx;
  }
}

// Wrapping is greedy and per character, not at spaces. Each '\n' paragraph starts a new line, and
// an empty paragraph still yields an empty line.
std::vector<std::string> BrokenLines(std::string_view text, double widthPx,
                                     std::string_view face,
                                     const TextWidth& width) {
  std::vector<std::string> out;
  for (const std::string& paragraph : Lines(text)) {
    std::string line;
    for (std::size_t at = 0; at < paragraph.size();) {
      // A whole UTF-8 character at a time.
      std::size_t end = at + 1;
      while (end < paragraph.size() &&
             (static_cast<unsigned char>(paragraph[end]) & 0xC0) == 0x80) {
        ++end;
      }
      const std::string next = line + paragraph.substr(at, end - at);
      // Because the line must be non-empty before it is broken, each line holds at least one
      // character, even if that character alone is wider than widthPx.
      if (!line.empty() &&
          width(next, {face, QrCard::kFontPx, false}) > widthPx) {
        out.push_back(std::move(line));
        line = paragraph.substr(at, end - at);
      } else {
        line = next;
      }
      at = end;
    }
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace wave::window
