// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/water.h"
#include "scene/wave_colours.h"

namespace wave {

// What a frame reads from and writes to its window.
class FormControls {
 public:
  virtual ~FormControls() = default;
  virtual std::string Text1() const = 0;  // wavelength box
  virtual std::string Text2() const = 0;  // separation box
  virtual std::string Text3() const = 0;  // marker radius box
  virtual void SetLabel5Left(float twips) = 0;
  // Called by TogglePhase after the phase has flipped, before the redraw.
  virtual void ShowPhase(std::int16_t /*antiphase*/) {}
};

// The scene's four switches.
enum class SceneSwitch { kAntinodal, kNodal, kCrossings, kAntiphase };

// The program's own figure (crests and troughs by colour), or the
// textbook's: crests solid, troughs dashed, ● where waves reinforce and ○
// where they cancel, in colours every eye tells apart.
enum class Figure { kStandard, kTextbook };

// Full: seven buttons, phase switch, crests of A drawn before those of B.
// Six: sources always in phase, crests of A and B drawn in one pass.
enum class Edition { Full, Six };

struct CountingLoop;

// The values a frame derives from the wavelength λ and the distance d (in
// length units of 500 twips, after the zero rule), computed once a frame:
//   xB  = 4000 + 500·d                  x of source B (A is at 4000, 4000)
//   xM  = 4000 + 250·d                  midpoint, centre of the line families
//   h   = single(−250·λ)                step between fronts, half a wavelength
//   w   = single(−500·λ)                step between crests, a wavelength
//   oB  = single(250·λ·Antiphase)       B's outermost crest inside the front
//   oT  = single(250·λ)                 A's outermost trough inside the front
//   oBT = single(250·λ·(1 − Antiphase)) B's outermost trough inside the front
// single(…) rounds once to single precision; with Antiphase 0 the offsets
// oB (and with 1, oBT) are 0 outright, even for an infinite λ.
struct FrameValues {
  FrameValues(float wavelength, double separation, std::int16_t antiphase);
  double lambda, d, xB, xM, h, w, oB, oT, oBT;
};

// What a frame shows, told in numbers: for a screen reader.
struct PictureSummary {
  float wavelength = 0;  // 0 before the first frame
  double separation = 0;
  bool antiphase = false;
  bool antinodal = false, nodal = false, crossings = false;
  WaterView water = WaterView::kNone;
  // The members each family draws, as path differences in wavelengths:
  // 0 is the central line, every other value a pair of lines at ±value.
  std::vector<double> antinodalMembers, nodalMembers;
  // Crossing dots whose centres lie in the area asked about; the
  // textbook's figure marks where a crest meets a trough too.
  std::int64_t crestDots = 0, troughDots = 0, cancelDots = 0;
  Figure figure = Figure::kStandard;
};

// The state of the picture and the operations that change it. Every
// operation but InitScene ends with a complete frame drawn on the canvas.
//
// A frame (StepFrame): clear; read λ and d from the boxes; lay the water
// when a view of it is on (as of the front after this frame's advance);
// draw the line
// families that are on; advance the front by 100 twips; draw both sources'
// fronts every half wavelength from the front inwards (A's then B's at each
// radius), A's crests, B's crests, the two source marks; mark where crests
// meet and where troughs meet; move label B to 100 twips left of source B.
// Where the canvas tells what it shows, shapes that cannot be seen are left
// out; the calls that remain are the same calls in the same order.
class WaveScene {
 public:
  WaveScene(Edition edition, Canvas& canvas, FormControls& form);

  // Twips the fronts move out each frame.
  static constexpr std::int64_t kFrontAdvance = 100;
  // The distance a frame draws for the text typed: 0 is drawn as 0.1.
  static double DrawnSeparation(std::string_view typed);

  std::int64_t FrontRadius = 0;
  std::int16_t ShowAntinodal = 0, ShowNodal = 0, ShowCrossings = 0,
               Antiphase = 0;
  double Separation = 0;
  float Wavelength = 0;
  // The water under the construction: none, its surface or its amplitude,
  // laid by the frame first, after the clear.
  WaterView Water = WaterView::kNone;
  Figure Look = Figure::kStandard;
  // The textbook's figure in black and greys on white, for paper.
  bool OnPaper = false;

  void InitScene();
  void StepFrame();
  void RedrawFrame();
  void ToggleAntinodal();
  void ToggleNodal();
  void ToggleCrossings();
  // Has no effect in the six-button edition, whose sources stay in phase.
  void TogglePhase();
  void ResetScene();
  // Sets a switch without drawing, as a prepared set-up does before the
  // first frame; the phase stays 0 in the six-button edition.
  void SetSwitch(SceneSwitch which, bool on);
  bool SwitchOn(SceneSwitch which) const;
  // Shows the water so from the same instant on (the frame drawn again).
  void ShowWater(WaterView view);
  // Draws the same instant again in the figure given.
  void ShowFigure(Figure figure);
  // What the window shows (twips) where it shows more than the form's
  // client area; none where it shows no more. Within the form's area the
  // line families stop 9 units from the midpoint; beyond it they run on to
  // the edges of what is shown, as the rings do. From the next frame on.
  void ShowBeyondForm(std::optional<VisibleArea> shown) { beyond_ = shown; }
  // Whether a frame has been drawn since the program started.
  bool drawn() const { return drawn_; }

  Edition edition() const { return edition_; }

  // The members a line family (kAntinodal or kNodal) of the last frame
  // drew, as PictureSummary lists them; none while it is off.
  std::vector<double> LineMembers(SceneSwitch family) const;

  // The picture the last frame drew, with the dots counted whose centres
  // lie in `area` (twips). Draws nothing and changes nothing.
  PictureSummary Summarize(const VisibleArea& area) const;

 private:
  // A line family's pen: colour, style, and width of the central line.
  struct LinePen {
    Color color;
    int style, centralWidth;
  };
  void DrawHyperbolas(const FrameValues& v, double offset, const LinePen& pen);
  void DrawFronts(const FrameValues& v, double front,
                  const std::optional<VisibleArea>& view);
  // The pen the textbook's figure draws a shape with; the program's own
  // figure keeps the one the frame set.
  void UsePen(int width, int style);
  // A group of crossing marks: A's circles from start1, B's from start2,
  // filled with `fill` and outlined in `color`.
  struct MarkGroupOf {
    double start1, start2;
    Color color, fill;
  };
  std::vector<MarkGroupOf> MarkGroups(const FrameValues& v) const;
  // How far from the midpoint (length units) the families are traced.
  double CurveReach(double xM) const;
  // Runs body(a, A) for each member a family of that offset draws: path
  // difference a wavelengths, half of it A length units.
  template <class Body>
  void ForMembers(double offset, Body body) const;
  std::vector<double> Members(double offset) const;
  void MarkCrossings(const FrameValues& v);
  bool DrawOnlyTheCoveringDot(const FrameValues& v, double markerRadius);
  void MarkWith(const MarkGroupOf& g);
  std::optional<std::pair<double, double>> LastCrossing(double start1,
                                                        double start2,
                                                        double step) const;
  void MarkGroup(const FrameValues& v, const MarkGroupOf& g,
                 double markerRadius);
  // Runs body(x, y) for each crossing (x from A, y ≥ 0) of A's circles
  // (radii start1, start1 + step, …) with B's (start2, …); with an area,
  // only those whose dots of radius `reach` can touch it.
  template <class Body>
  void ForCrossings(double start1, double start2, double step, double reach,
                    const std::optional<VisibleArea>& area, Body body) const;

  const FigurePalette& Palette() const {
    return OnPaper ? TextbookColours::kPaper : TextbookColours::kScreen;
  }
  // Canvas calls with double arguments rounded to single precision; a call
  // that would carry a non-finite value is not made.
  void DrawCircle(double x, double y, double radius, Color color);
  void DrawLine(double x1, double y1, double x2, double y2, Color color);

  Edition edition_;
  Canvas& canvas_;
  FormControls& form_;
  std::optional<VisibleArea> beyond_;
  bool drawn_ = false;
  // A member's points, traced once for all its branches.
  std::vector<std::pair<double, double>> curve_;
};

}  // namespace wave
