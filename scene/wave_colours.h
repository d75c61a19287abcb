// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas/canvas.h"

namespace wave {

// What the frame draws in, 0x00BBGGRR: A's crests blue and troughs cyan,
// B's crests red and troughs pink. Whatever is drawn over the frame and
// speaks of A or B takes these, so that the two read alike.
struct WaveColours {
  static constexpr Color kTroughA = 0xFFFF00;
  static constexpr Color kTroughB = RGB(255, 32, 255);
  static constexpr Color kCrestA = 0xFF0000;
  static constexpr Color kCrestB = 0x0000FF;
  static constexpr Color kSourceMark = 0;
  static constexpr Color kAntinodal = RGB(180, 180, 0);
  static constexpr Color kNodal = RGB(32, 32, 32);
  static constexpr Color kCrestMarker = 0x00FF00;
  static constexpr Color kTroughMarker = RGB(0, 80, 0);
};

// The textbook's figure tells crests from troughs by the pen (solid and
// dashed), A from B by hue and weight, and the colours apart for every
// eye: A in the colour-universal set's blue, B in its vermilion, ink
// black, the nodal lines a dusky mauve, on the form's near-white ground.
struct FigurePalette {
  Color a, b, ink, nodal, ground;
};
struct TextbookColours {
  static constexpr Color kA = RGB(0, 90, 255);
  static constexpr Color kB = RGB(255, 75, 0);
  static constexpr Color kInk = RGB(0, 0, 0);
  static constexpr Color kNodal = RGB(112, 80, 96);
  static constexpr Color kGround = RGB(240, 240, 240);
  static constexpr FigurePalette kScreen{kA, kB, kInk, kNodal, kGround};
  // On paper, for a black-and-white copier: B and the nodal lines in a grey
  // that still copies, B told from A by its lighter pen as on the screen.
  static constexpr FigurePalette kPaper{RGB(0, 0, 0), RGB(90, 90, 90),
                                        RGB(0, 0, 0), RGB(90, 90, 90),
                                        RGB(255, 255, 255)};
};

}  // namespace wave
