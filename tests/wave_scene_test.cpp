// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/wave_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/row_name.h"
#include "tests/support/literal_frame.h"
#include "tests/support/recording_canvas.h"

namespace wave {
namespace {

using testing::Call;
using testing::FakeForm;
using testing::Op;
using testing::RecordingCanvas;

// Colours are written with red in the low byte and blue in the high byte, as kRed = 0x0000FF and
// kBlue = 0xFF0000 show. The tests read cyan and pink as A's and B's fronts, blue and red as their
// crests, black as the source dots, green and dark green as the crest and trough crossing markers,
// and olive and grey as the central lines of the two families.
constexpr Color kCyan = 0xFFFF00, kPink = 0xFF20FF, kBlue = 0xFF0000,
                kRed = 0x0000FF, kBlack = 0, kOlive = 0x00B4B4,
                kGrey = 0x202020, kGreen = 0x00FF00, kDarkGreen = 0x005000;

// A circle call cut down to centre, radius and pen colour. The defaulted == lets whole vectors of
// rings be compared with EXPECT_EQ; pen width and style are checked separately.
struct Ring {
  float x, y, r;
  Color color;
  bool operator==(const Ring&) const = default;
};

// Lets gtest print a failing Ring, with the colour in hex so it can be matched against the
// constants above.
std::ostream& operator<<(std::ostream& out, const Ring& ring) {
  return out << "(" << ring.x << ", " << ring.y << ", r " << ring.r << ", 0x"
             << std::hex << ring.color << std::dec << ")";
}

// Keeps only Circle calls, in the order they were made, so comparing against an expected vector
// also checks the drawing order.
std::vector<Ring> Rings(const std::vector<Call>& calls) {
  std::vector<Ring> rings;
  for (const Call& c : calls) {
    if (c.op == Op::Circle) rings.push_back({c.a, c.b, c.c, c.color});
  }
  return rings;
}

// The scene is declared after canvas and form, and members are built in declaration order, so both
// exist before the scene's constructor receives them. InitScene runs here so every test starts
// from the load defaults with nothing drawn.
struct Fixture {
  explicit Fixture(Edition edition = Edition::Full)
      : scene(edition, canvas, form) {
    form.canvas = &canvas;
    scene.InitScene();
  }
  // Draws one frame and returns its calls.
  std::vector<Call> Step() {
    // Clearing first means the returned calls belong to this frame alone, not to earlier toggles
    // or frames.
    canvas.calls.clear();
    scene.StepFrame();
    return canvas.calls;
  }
  RecordingCanvas canvas;
  FakeForm form;
  WaveScene scene;
};

// The switches are set away from their defaults first, so a second InitScene is shown to reset
// them, and to do so without drawing.
TEST(WaveSceneTest, InitSceneSetsLoadDefaultsAndDrawsNothing) {
  Fixture f;
  f.scene.ShowAntinodal = 1;
  f.scene.Antiphase = 1;
  f.scene.InitScene();
  EXPECT_EQ(f.scene.FrontRadius, 1000);
  EXPECT_EQ(f.scene.ShowAntinodal, 0);
  EXPECT_EQ(f.scene.ShowNodal, 0);
  EXPECT_EQ(f.scene.ShowCrossings, 1);
  EXPECT_EQ(f.scene.Antiphase, 0);
  EXPECT_TRUE(f.canvas.calls.empty());
  EXPECT_TRUE(f.form.label5Lefts.empty());
}

// The front starts at 1000 and advances 100 before drawing, so it is at 1100. λ 2 units is 1000
// twips, so fronts fall every 500 (1100, 600, 100) and crests every 1000 (1100, 100). B is 6 × 500
// = 3000 right of A.
TEST(WaveSceneTest, FirstFrameAtDefaultInputsDrawsTheWorkedExample) {
  for (Edition edition : {Edition::Full, Edition::Six}) {
    Fixture f(edition);
    const std::vector<Call> calls = f.Step();
    ASSERT_GE(calls.size(), 4u);
    // Settings calls carry their argument in the color field.
    EXPECT_EQ(calls[0].op, Op::Cls);
    EXPECT_EQ(calls[1].op, Op::DrawWidth);
    EXPECT_EQ(calls[1].color, 4u);
    EXPECT_EQ(calls[2].op, Op::DrawStyle);
    EXPECT_EQ(calls[2].color, 2u);
    EXPECT_EQ(calls[3].op, Op::FillStyle);
    EXPECT_EQ(calls[3].color, 1u);

    std::vector<Ring> expected = {
        {4000, 4000, 1100, kCyan}, {7000, 4000, 1100, kPink},
        {4000, 4000, 600, kCyan},  {7000, 4000, 600, kPink},
        {4000, 4000, 100, kCyan},  {7000, 4000, 100, kPink}};
    // Full draws all of A's crests and then all of B's. Six alternates A and B at each radius.
    if (edition == Edition::Full) {
      expected.insert(expected.end(), {{4000, 4000, 1100, kBlue},
                                       {4000, 4000, 100, kBlue},
                                       {7000, 4000, 1100, kRed},
                                       {7000, 4000, 100, kRed}});
    } else {
      expected.insert(expected.end(), {{4000, 4000, 1100, kBlue},
                                       {7000, 4000, 1100, kRed},
                                       {4000, 4000, 100, kBlue},
                                       {7000, 4000, 100, kRed}});
    }
    expected.insert(expected.end(),
                    {{4000, 4000, 20, kBlack}, {7000, 4000, 20, kBlack}});
    EXPECT_EQ(Rings(calls), expected);
    for (const Call& c : f.canvas.Circles()) {
      EXPECT_EQ(c.drawWidth, 4);
      EXPECT_EQ(c.drawStyle, 2);
      EXPECT_EQ(c.fillStyle, 1);
    }
    EXPECT_TRUE(f.canvas.Lines().empty());
    EXPECT_EQ(f.scene.FrontRadius, 1100);
    EXPECT_EQ(f.scene.Wavelength, 2.0f);
    EXPECT_EQ(f.scene.Separation, 6.0);
    ASSERT_EQ(f.form.label5Lefts.size(), 1u);
    // The label's left edge is B's x less 100: 7000 − 100.
    EXPECT_EQ(f.form.label5Lefts[0], 6900.0f);
  }
}

// In antiphase B's crests lie 500 twips further in: 1100 becomes 600, and 100 would become −400.
// No ring is drawn there, so one red ring is left while A keeps two.
TEST(WaveSceneTest, AntiphaseMovesTheCrestsOfBHalfAWavelengthIn) {
  Fixture f;
  f.scene.Antiphase = 1;
  f.Step();
  std::vector<Ring> red;
  for (const Call& c : f.canvas.CirclesIn(kRed))
    red.push_back({c.a, c.b, c.c, c.color});
  EXPECT_EQ(red, (std::vector<Ring>{{7000, 4000, 600, kRed}}));
  EXPECT_EQ(f.canvas.CirclesIn(kBlue).size(), 2u);
}

// With both fronts at 2000 and d = 3000, crest 2000 meets crest 2000 at x = (2000² − 2000² +
// 3000²) / 6000 = 1500 from A, y = ±√(2000² − 1500²) = ±√1750000. Crest 2000 meets crest 1000 at x
// = 6000, where y = 0, so the two roots coincide and the marker is drawn twice.
TEST(WaveSceneTest, CrossingMarkersOfTheWorkedExample) {
  Fixture f;
  f.scene.FrontRadius = 1900;  // 2000 after the advance
  f.Step();
  const float y = static_cast<float>(4000 + std::sqrt(1750000.0));
  const float y2 = static_cast<float>(4000 - std::sqrt(1750000.0));
  EXPECT_EQ(Rings(f.canvas.CirclesIn(kGreen)),
            (std::vector<Ring>{{5500, y, 100, kGreen},
                               {5500, y2, 100, kGreen},
                               {6000, 4000, 100, kGreen},
                               {6000, 4000, 100, kGreen},
                               {5000, 4000, 100, kGreen},
                               {5000, 4000, 100, kGreen}}));
  // The troughs of radius 1500 touch only on the line of the sources, at 5500, so this marker is
  // also drawn twice.
  EXPECT_EQ(Rings(f.canvas.CirclesIn(kDarkGreen)),
            (std::vector<Ring>{{5500, 4000, 100, kDarkGreen},
                               {5500, 4000, 100, kDarkGreen}}));
  // Each marker pair is preceded by its fill colour and solid fill; all
  // crest markers come before all trough markers, after the source marks.
  const std::vector<Call>& calls = f.canvas.calls;
  // firstDark starts at calls.size() to mean that no dark marker has been seen yet.
  std::size_t lastBlack = 0, firstDark = calls.size(), lastGreen = 0;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Call& c = calls[i];
    if (c.op != Op::Circle) continue;
    if (c.color == kBlack) lastBlack = i;
    if (c.color == kGreen) lastGreen = i;
    if (c.color == kDarkGreen && firstDark == calls.size()) firstDark = i;
    if (c.color == kGreen || c.color == kDarkGreen) {
      EXPECT_EQ(c.fillStyle, 0);
      EXPECT_EQ(c.fillColor, c.color);
    }
  }
  EXPECT_LT(lastBlack, lastGreen);
  EXPECT_LT(lastGreen, firstDark);
  EXPECT_EQ(calls[lastBlack + 1].op, Op::FillColor);
  EXPECT_EQ(calls[lastBlack + 2].op, Op::FillStyle);
}

// The third box is read as a number and never bounded: text that is not a number gives 0, and a
// negative size is passed through as is.
TEST(WaveSceneTest, MarkerRadiusComesFromTheThirdBoxUnchecked) {
  for (const auto& [text, radius] : std::vector<std::pair<std::string, float>>{
           {"0", 0.0f}, {"abc", 0.0f}, {"-50", -50.0f}, {"250.5", 250.5f}}) {
    Fixture f;
    f.form.text3 = text;
    f.scene.FrontRadius = 1900;
    f.Step();
    const auto markers = f.canvas.CirclesIn(kGreen);
    ASSERT_FALSE(markers.empty()) << text;
    for (const Call& c : markers) EXPECT_EQ(c.c, radius) << text;
  }
}

// Front 900 advances to 1000. The half-wavelength loop reaches radius 0 exactly and still draws
// it, so three fronts and two crests appear.
TEST(WaveSceneTest, FrontLoopIncludesItsEndAtRadiusZero) {
  Fixture f;
  f.scene.FrontRadius = 900;
  f.Step();
  std::vector<float> cyan;
  for (const Call& c : f.canvas.CirclesIn(kCyan)) cyan.push_back(c.c);
  EXPECT_EQ(cyan, (std::vector<float>{1000, 500, 0}));
  std::vector<float> blue;
  for (const Call& c : f.canvas.CirclesIn(kBlue)) blue.push_back(c.c);
  EXPECT_EQ(blue, (std::vector<float>{1000, 0}));
}

// 400 frames of 100 from 1000 give 41000, which is past the int16 range; the next Step draws
// 41100. A wavelength of 1000 units is 500000 twips, so each source draws only its outermost ring.
TEST(WaveSceneTest, FrontRadiusKeepsGrowingPast32767) {
  Fixture f;
  f.form.text1 = "1000";  // one ring a source keeps the frames cheap
  for (int i = 0; i < 400; ++i) f.scene.StepFrame();
  EXPECT_EQ(f.scene.FrontRadius, 1000 + 400 * 100);
  f.Step();
  EXPECT_EQ(f.canvas.CirclesIn(kCyan).front().c, 41100.0f);
}

// Antinodal members a = 1, 2, 3 at λ 2, d 6 and the central line at 5500.
TEST(WaveSceneTest, AntinodalFamilyAtTheWorkedExample) {
  Fixture f;
  f.scene.ShowAntinodal = 1;
  f.Step();
  const auto lines = f.canvas.Lines();
  ASSERT_FALSE(lines.empty());
  const Call central = lines.back();
  EXPECT_EQ(central,
            (Call{Op::Line, 5500, 0, 5500, 15000, kOlive, 4, 2, 1, 0}));
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].drawWidth, 2);
    EXPECT_EQ(lines[i].color, kOlive);
  }
  // Groups of four segments, each group after its own DrawWidth 2.
  const auto& calls = f.canvas.calls;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].op == Op::DrawWidth && calls[i].color == 2) {
      // Each member is traced as four segments, and each group follows its own DrawWidth 2.
      for (std::size_t k = 1; k <= 4; ++k) EXPECT_EQ(calls[i + k].op, Op::Line);
    }
  }
  // Each member starts with a zero-length segment at its vertex x = xM ± 500A.
  const std::vector<float> vertices = {6000, 6500, 7000};
  std::size_t member = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const Call& l = lines[i];
    // A member's first segment has zero length at its right vertex. i % 4 == 0 ties it to the
    // start of a group, and lines[i + 2] is its mirror on the left, 5500 − 500a.
    if (l.a == l.c && l.b == l.d && l.b == 4000 && member < 3 &&
        l.a == vertices[member] && i % 4 == 0) {
      EXPECT_EQ(lines[i + 2].a, 11000 - vertices[member]);
      ++member;
    }
  }
  EXPECT_EQ(member, 3u);
  // a = 3 is degenerate: on the line of the sources, outwards to 9 units.
  float rightmost = 0, leftmost = 1e9f;
  // Path difference 6 equals d, so member 3 runs along y = 4000 out to 5500 ± 9 × 500, that is
  // 10000 and 1000, give or take one 25-twip trace step.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const Call& l = lines[i];
    if (l.a >= 7000 && l.b == 4000 && l.d == 4000)
      rightmost = std::max(rightmost, l.c);
    if (l.a <= 4000 && l.b == 4000 && l.d == 4000)
      leftmost = std::min(leftmost, l.c);
  }
  EXPECT_GT(rightmost, 10000 - 25.5f);
  EXPECT_LE(rightmost, 10000.01f);
  EXPECT_LT(leftmost, 1000 + 25.5f);
  EXPECT_GE(leftmost, 999.99f);
  // The lines come before the rings and are drawn under them.
  std::size_t firstCircle = 0;
  while (calls[firstCircle].op != Op::Circle) ++firstCircle;
  // Between the central line and the first ring comes only the FillStyle set for the rings.
  EXPECT_EQ(calls[firstCircle - 1].op, Op::FillStyle);
  EXPECT_EQ(calls[firstCircle - 2], central);
}

// Offsets of the two families; only the offset-1 family gets the line.
TEST(WaveSceneTest, FamilyOffsetsFollowThePhase) {
  // vertices holds the right-branch vertex x of each member, and centralLines holds the colour of
  // any vertical line at the midpoint.
  struct Row {
    const char* name;
    Edition edition;
    std::int16_t antiphase, antinodal, nodal;
    std::vector<float> vertices;  // right-branch vertex x of each member
    std::vector<Color> centralLines;
  };
  // In phase, nodal members sit at odd half units (5750 = 5500 + 250) and antinodal ones at whole
  // units; antiphase swaps the two. The family holding path difference zero draws the central
  // line, olive for antinodal and grey for nodal.
  const std::vector<Row> rows = {
      {"nodal-in-phase", Edition::Full, 0, 0, 1, {5750, 6250, 6750}, {}},
      {"nodal-antiphase", Edition::Full, 1, 0, 1, {6000, 6500, 7000}, {kGrey}},
      {"antinodal-antiphase", Edition::Full, 1, 1, 0, {5750, 6250, 6750}, {}},
      {"both-in-phase",
       Edition::Full,
       0,
       1,
       1,
       {6000, 6500, 7000, 5750, 6250, 6750},
       {kOlive}},
      {"six-ignores-phase", Edition::Six, 1, 0, 1, {5750, 6250, 6750}, {}},
  };
  for (const Row& row : rows) {
    Fixture f(row.edition);
    f.scene.Antiphase = row.antiphase;
    f.scene.ShowAntinodal = row.antinodal;
    f.scene.ShowNodal = row.nodal;
    f.Step();
    std::vector<float> vertices;
    std::vector<Color> central;
    const auto lines = f.canvas.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Call& l = lines[i];
      // A line from y = 0 to 15000 with equal x is the central line. The other zero-length
      // segments on y = 4000 right of 5500 are member vertices. Repeats of the same x are kept
      // once.
      if (l.a == l.c && l.b == 0 && l.d == 15000) {
        EXPECT_EQ(l.a, 5500) << row.name;
        central.push_back(l.color);
      } else if (l.a == l.c && l.b == l.d && l.b == 4000 && l.a > 5500) {
        if (vertices.empty() || l.a != vertices.back()) vertices.push_back(l.a);
      }
    }
    EXPECT_EQ(vertices, row.vertices) << row.name;
    EXPECT_EQ(central, row.centralLines) << row.name;
  }
}

TEST(WaveSceneTest, NegativeInputsDrawOnlyWhatTheRulesAllow) {
  {  // B to the left of A; no member, central line at xM left of A
    // With B at 4000 − 3000 = 1000, the midpoint is 2500. Only the central line comes out, and the
    // label sits at 1000 − 100.
    Fixture f;
    f.form.text2 = "-6";
    f.scene.ShowAntinodal = 1;
    f.Step();
    EXPECT_EQ(f.canvas.Lines(),
              (std::vector<Call>{
                  {Op::Line, 2500, 0, 2500, 15000, kOlive, 4, 2, 1, 0}}));
    EXPECT_EQ(f.canvas.CirclesIn(kPink).front().a, 1000);
    EXPECT_EQ(f.form.label5Lefts.back(), 900);
  }
  {  // negative wavelength: positive steps, no ring loop makes a pass
    // A negative wavelength leaves the rings out entirely: only the two source dots are drawn,
    // plus the central line.
    Fixture f;
    f.form.text1 = "-2";
    f.scene.ShowAntinodal = 1;
    f.scene.FrontRadius = 1900;
    f.Step();
    EXPECT_EQ(Rings(f.canvas.calls),
              (std::vector<Ring>{{4000, 4000, 20, kBlack},
                                 {7000, 4000, 20, kBlack}}));
    EXPECT_EQ(f.canvas.Lines().size(), 1u);
    EXPECT_EQ(f.form.label5Lefts.back(), 6900);
  }
}

TEST(WaveSceneTest, ZeroAndMissingNumbersBecomeATenth) {
  // Each text reads as zero or as no number, so both values become 0.1. The fronts are then 0.1 ×
  // 500 / 2 = 25 twips apart and the crests 50. B is at 4050, so the label is at 3950.
  for (const char* text : {"0", "", "abc", "-0", "0.0e5"}) {
    Fixture f;
    f.form.text1 = text;
    f.form.text2 = text;
    f.Step();
    EXPECT_EQ(f.scene.Wavelength, 0.1f) << text;
    EXPECT_EQ(f.scene.Separation, 0.1) << text;
    const auto cyan = f.canvas.CirclesIn(kCyan);
    ASSERT_GE(cyan.size(), 2u);
    EXPECT_EQ(cyan[0].c - cyan[1].c, 25.0f) << text;  // fronts 25 twips apart
    const auto blue = f.canvas.CirclesIn(kBlue);
    EXPECT_EQ(blue[0].c - blue[1].c, 50.0f) << text;
    EXPECT_EQ(f.form.label5Lefts.back(), 3950.0f);
    EXPECT_EQ(f.form.text1, text);  // the box keeps what was typed
  }
}

TEST(WaveSceneTest, WavelengthsBelowATenthAreDrawnAsATenth) {
  // The magnitude is raised to a tenth while the sign is kept, so −0.001 becomes −0.1. A tenth
  // itself stays as it is.
  for (const auto& [text, expected] :
       std::vector<std::pair<const char*, float>>{
           {"0.05", 0.1f}, {"1e-30", 0.1f}, {"-0.001", -0.1f}, {"0.1", 0.1f}}) {
    Fixture f;
    f.form.text1 = text;
    f.Step();
    EXPECT_EQ(f.scene.Wavelength, expected) << text;
  }
}

// t1 and t2 go into the wavelength and distance boxes.
struct ExtremeRow {
  const char* name;
  const char *t1, *t2;
};

class ExtremeTextsTest : public ::testing::TestWithParam<ExtremeRow> {};

// Every call carries finite values and a frame's work stays bounded.
TEST_P(ExtremeTextsTest, GiveFiniteBoundedFrames) {
  // Every edition and phase with both families on and a marker size that overflows a double. The
  // bound of 500000 calls catches a loop whose step has vanished against its range.
  const auto& [name, t1, t2] = GetParam();
  for (Edition edition : {Edition::Full, Edition::Six}) {
    for (std::int16_t phase : {0, 1}) {
      Fixture f(edition);
      f.form.text1 = t1;
      f.form.text2 = t2;
      f.form.text3 = "1e400";
      f.scene.ShowAntinodal = f.scene.ShowNodal = 1;
      f.scene.Antiphase = phase;
      f.scene.FrontRadius = 10000;
      f.Step();
      EXPECT_LT(f.canvas.calls.size(), 500000u);
      for (const Call& c : f.canvas.calls) {
        ASSERT_TRUE(std::isfinite(c.a) && std::isfinite(c.b) &&
                    std::isfinite(c.c) && std::isfinite(c.d))
            << c;
      }
      for (float left : f.form.label5Lefts) EXPECT_TRUE(std::isfinite(left));
    }
  }
}

// Rows are named after their name field, so a failure names the input.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExtremeTextsTest,
    ::testing::Values(ExtremeRow{"wavelength_overflows", "1e400", "6"},
                      ExtremeRow{"distance_overflows", "2", "1e400"},
                      ExtremeRow{"both_overflow_negative", "-1e400", "-1e400"},
                      ExtremeRow{"wavelength_past_single", "1e39", "6"},
                      ExtremeRow{"both_near_single_max", "1e38", "1e38"},
                      ExtremeRow{"distance_huge", "2", "1e300"},
                      ExtremeRow{"both_tiny", "1e-300", "1e-300"},
                      ExtremeRow{"negative_tenth_far_left", "-0.1", "-1e9"},
                      ExtremeRow{"tenth_far_apart", "0.1", "1000"},
                      ExtremeRow{"both_negative", "-2", "-6"},
                      ExtremeRow{"distance_subnormal", "2", "1e-320"},
                      ExtremeRow{"wavelength_single_subnormal", "1e-45", "6"},
                      ExtremeRow{"single_max_against_negative", "3e38",
                                 "-1e20"},
                      ExtremeRow{"distance_overflows_negative", "2", "-1e400"}),
    [](const auto& info) { return info.param.name; });

// 1e39 becomes infinity in single precision. The outermost front and crest at 1100 are still drawn
// and no inner ring is.
TEST(WaveSceneTest, InfiniteWavelengthStillDrawsTheOutermostFront) {
  Fixture f;
  f.form.text1 = "1e39";  // beyond single precision
  f.Step();
  EXPECT_TRUE(std::isinf(f.scene.Wavelength));
  EXPECT_EQ(Rings(f.canvas.calls),
            (std::vector<Ring>{{4000, 4000, 1100, kCyan},
                               {7000, 4000, 1100, kPink},
                               {4000, 4000, 1100, kBlue},
                               {7000, 4000, 1100, kRed},
                               {4000, 4000, 20, kBlack},
                               {7000, 4000, 20, kBlack}}));
}

// With both inputs negative the family mirrors the positive one about xM = 2500. Every point off
// the central line stays at least 500 twips, the nearest vertex distance, from xM, less a float
// hair.
TEST(WaveSceneTest, BothNegativeDrawsOnlyRealPointsOfTheFamily) {
  Fixture f;
  f.form.text1 = "-2";
  f.form.text2 = "-6";
  f.scene.ShowAntinodal = 1;
  f.Step();
  const auto lines = f.canvas.Lines();
  ASSERT_GT(lines.size(), 1u);
  // Mirror image of the positive family: every point at least |A| from xM.
  for (const Call& l : lines) {
    if (l.b == 0 && l.d == 15000) continue;
    EXPECT_GE(std::fabs(l.a - 2500), 500 - 0.01f) << l;
  }
}

// Where the window shows more than the form, the families run to the
// edges of what it shows; within the form they stop 9 units out.
struct ReachRow {
  const char* name;
  const char* wavelength;
  const char* distance;
  // With no area, the families stop 9 units from the midpoint.
  std::optional<VisibleArea> shown;
  // These are extremes over all segment ends, and centralEnd is the central line's lower y.
  double rightmost, leftmost;  // of the families' segments, twips
  double centralEnd;
};

class ReachTest : public ::testing::TestWithParam<ReachRow> {};

TEST_P(ReachTest, TheFamiliesRunToTheEdgeOfWhatIsShown) {
  const ReachRow& row = GetParam();
  Fixture f;
  f.form.text1 = row.wavelength;
  f.form.text2 = row.distance;
  f.scene.ShowAntinodal = 1;
  f.scene.ShowBeyondForm(row.shown);
  f.Step();
  double right = -1e9, left = 1e9, central = 0;
  for (const Call& l : f.canvas.Lines()) {
    // A vertical line starting at y = 0 is the central line. Only its end is kept, so it does not
    // count toward the members' extent.
    if (l.a == l.c && l.b == 0) {
      central = l.d;
      continue;
    }
    right = std::max({right, double{l.a}, double{l.c}});
    left = std::min({left, double{l.a}, double{l.c}});
  }
  // One step of the trace is 25 twips.
  EXPECT_NEAR(right, row.rightmost, 25.5);
  EXPECT_NEAR(left, row.leftmost, 25.5);
  EXPECT_EQ(central, row.centralEnd);
}

// The member of path difference d lies on the sources' line, so it runs
// out as far as the trace goes: xM ± 500 × reach.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReachTest,
    ::testing::Values(
        ReachRow{"WithinTheFormNineUnits", "2", "6", std::nullopt, 10000, 1000,
                 15000},
        ReachRow{"AWideWindowToItsRightEdge", "2", "6",
                 VisibleArea{0, 0, 20000, 7140}, 20000, 5500 - 14500, 15000},
        ReachRow{"ATallWindowTakesTheCentreLineDown", "2", "6",
                 VisibleArea{0, 0, 10230, 30000}, 5500 + 5500, 0, 30000},
        ReachRow{"AFarMidpointToTheLeftEdge", "2", "20",
                 VisibleArea{0, 0, 15000, 10000}, 18000, 0, 15000},
        ReachRow{"NeverShortOfNineUnits", "0.4", "0.5",
                 VisibleArea{0, 0, 8000, 20000}, 4125 + 4500, 4125 - 4500,
                 20000}),
    wave::testing::RowName());

// Beyond the form a member ends once it has left what is shown above and
// below: every segment starts inside the shown band, within the reach.
TEST(ReachTest, BeyondTheFormEverySegmentStartsInWhatIsShown) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> lambda(0.3, 4), distance(0.5, 20),
      width(10500, 40000), height(7500, 30000);
  for (int i = 0; i < 200; ++i) {
    Fixture f;
    f.form.text1 = std::to_string(lambda(random));
    f.form.text2 = std::to_string(distance(random));
    const VisibleArea shown{0, 0, width(random), height(random)};
    f.scene.ShowAntinodal = 1;
    f.scene.ShowNodal = 1;
    f.scene.ShowBeyondForm(shown);
    f.Step();
    // Reach is the distance from xM to the farther side of the area. Band is the distance from the
    // sources' line y = 4000 to the farther of top and bottom. Each gets one twip of slack.
    const double xM = 4000 + 250 * f.scene.Separation;
    const double reach = std::max(xM, shown.right - xM) + 1;
    const double band = std::max(4000.0, shown.bottom - 4000) + 1;
    for (const Call& l : f.canvas.Lines()) {
      if (l.a == l.c && l.b == 0) continue;
      ASSERT_LE(std::fabs(l.b - 4000), band) << l;
      ASSERT_LE(std::fabs(l.c - xM), reach) << l;
    }
  }
}

// Switches, redraw and reset.
TEST(WaveSceneTest, SwitchesFlipBetweenZeroAndOneAndRedrawTheSameFront) {
  using Toggle = void (WaveScene::*)();
  // A pointer to the toggle and a pointer to the field it flips, so one loop checks all four
  // switches.
  struct Row {
    const char* name;
    Toggle toggle;
    std::int16_t WaveScene::*field;
  };
  const std::vector<Row> rows = {
      {"antinodal", &WaveScene::ToggleAntinodal, &WaveScene::ShowAntinodal},
      {"nodal", &WaveScene::ToggleNodal, &WaveScene::ShowNodal},
      {"crossings", &WaveScene::ToggleCrossings, &WaveScene::ShowCrossings},
      {"phase", &WaveScene::TogglePhase, &WaveScene::Antiphase},
  };
  for (const Row& row : rows) {
    Fixture f;
    const std::int16_t before = f.scene.*row.field;
    (f.scene.*row.toggle)();  // before the first tick: drawn at 1000
    EXPECT_EQ(f.scene.*row.field, before == 0 ? 1 : 0) << row.name;
    EXPECT_EQ(f.scene.FrontRadius, 1000) << row.name;
    EXPECT_EQ(f.canvas.CirclesIn(kCyan).front().c, 1000) << row.name;
    f.canvas.calls.clear();
    (f.scene.*row.toggle)();
    EXPECT_EQ(f.scene.*row.field, before) << row.name;
    EXPECT_EQ(f.canvas.CirclesIn(kCyan).front().c, 1000) << row.name;
    f.scene.StepFrame();
    EXPECT_EQ(f.scene.FrontRadius, 1100) << row.name;
    f.scene.*row.field = 7;  // any non-zero value flips to 0
    (f.scene.*row.toggle)();
    EXPECT_EQ(f.scene.*row.field, 0) << row.name;
  }
}

// form.phases records each state the form was shown. phaseShownAtCall 0 means it was shown while
// the canvas had no calls yet, before the redraw's Cls.
TEST(WaveSceneTest, TogglePhaseShowsTheNewStateBeforeTheRedraw) {
  Fixture f;
  f.scene.TogglePhase();
  f.scene.TogglePhase();
  EXPECT_EQ(f.form.phases, (std::vector<std::int16_t>{1, 0}));
  Fixture g;
  g.scene.TogglePhase();
  EXPECT_EQ(g.form.phaseShownAtCall, 0u);  // before the frame's Cls
  EXPECT_FALSE(g.canvas.calls.empty());
}

// In Six the phase toggle does nothing: no switch, no redraw, nothing shown on the form.
TEST(WaveSceneTest, SixButtonEditionHasNoPhase) {
  Fixture f(Edition::Six);
  f.scene.TogglePhase();
  EXPECT_EQ(f.scene.Antiphase, 0);
  EXPECT_TRUE(f.canvas.calls.empty());
  EXPECT_TRUE(f.form.phases.empty());
}

TEST(WaveSceneTest, ResetRestoresSwitchesButKeepsThePhase) {
  Fixture f;
  // Reset puts the front back and draws a frame, so it reads 1100 even straight after load.
  f.scene.ResetScene();  // directly after load
  EXPECT_EQ(f.scene.FrontRadius, 1100);
  f.scene.ToggleAntinodal();
  f.scene.ToggleNodal();
  f.scene.ToggleCrossings();
  f.scene.TogglePhase();
  for (int i = 0; i < 5; ++i) f.scene.StepFrame();
  f.canvas.calls.clear();
  f.scene.ResetScene();
  EXPECT_EQ(f.scene.FrontRadius, 1100);
  EXPECT_EQ(f.scene.ShowAntinodal, 0);
  EXPECT_EQ(f.scene.ShowNodal, 0);
  EXPECT_EQ(f.scene.ShowCrossings, 1);
  EXPECT_EQ(f.scene.Antiphase, 1);
  // The phase is kept through reset and not shown again, so the earlier toggle remains the only
  // entry.
  EXPECT_EQ(f.form.phases.size(), 1u);
  std::vector<float> red;
  for (const Call& c : f.canvas.CirclesIn(kRed)) red.push_back(c.c);
  EXPECT_EQ(red, (std::vector<float>{600}));  // drawn in antiphase
}

// Inputs of the frame tests: texts and the front radius before the call.
struct FrameRow {
  const char* name;
  const char *t1, *t2, *t3;
  std::int64_t front;
};

// Rows cover defaults, fractions, a wavelength at the tenth, B left of A, very near and very far
// sources, negative inputs, an empty marker box, and markers large enough to cover the view.
const FrameRow kFrameRows[] = {
    {"defaults_first_frame", "2", "6", "100", 1000},
    {"defaults_markers_meet", "2", "6", "100", 1900},
    {"defaults_far_out", "2", "6", "100", 20000},
    {"fractions", "2.3", "4.7", "80", 15000},
    {"short_wave_close_sources", "0.7", "2.1", "100", 8000},
    {"tenth", "0.1", "6", "100", 3000},
    {"sources_closer_than_a_wave", "1", "0.3", "50", 6000},
    {"b_left_of_a", "3", "-5", "100", 12000},
    {"sources_far_apart", "0.25", "1000", "100", 1000},
    {"sources_almost_together", "2", "1e-9", "100", 4000},
    {"many_members", "1.5", "40", "30", 30000},
    {"both_negative", "-2", "-6", "100", 2000},
    {"no_marker_size", "5", "2", "", 2500},
    {"odd_values", "0.33", "7.77", "100", 9000},
    {"dots_cover_the_view", "2", "6", "20000", 9000},
    {"negative_dots", "1", "3", "-40", 7000},
};

// One scene per edition and layer combination, set up for a row.
template <class Body>
void ForEachSetting(const FrameRow& row, Body body) {
  for (Edition edition : {Edition::Full, Edition::Six}) {
    // layers takes 0, 5, 10 and 15. Bit 0 is antinodal, bit 1 nodal, bit 2 crossings and bit 3
    // antiphase, so 5 gives antinodal and crossings and 10 gives nodal and antiphase. Antiphase
    // applies only in Full.
    for (int layers = 0; layers < 16; layers += 5) {
      const auto setUp = [&](WaveScene& s) {
        s.InitScene();
        s.FrontRadius = row.front;
        // Both negative: the rules take square roots of negatives there.
        const bool lines = std::string(row.t2) != "-6";
        s.ShowAntinodal = lines ? layers & 1 : 0;
        s.ShowNodal = lines ? (layers >> 1) & 1 : 0;
        s.ShowCrossings = (layers >> 2) & 1 ? 1 : 0;
        s.Antiphase = edition == Edition::Full ? (layers >> 3) & 1 : 0;
      };
      body(edition, layers, setUp);
    }
  }
}

class FrameRowTest : public ::testing::TestWithParam<FrameRow> {};

// The frame issues exactly the calls of the word-for-word rules, whatever
// it skips in bulk.
TEST_P(FrameRowTest, SameCallsAsTheLiteralRules) {
  const FrameRow& row = GetParam();
  // Both scenes get the same setup and form. The call lists must match in length and then one by
  // one, settings calls included.
  ForEachSetting(row, [&](Edition edition, int layers, const auto& setUp) {
    RecordingCanvas actualCanvas, literalCanvas;
    FakeForm form;
    form.text1 = row.t1;
    form.text2 = row.t2;
    form.text3 = row.t3;
    WaveScene actual(edition, actualCanvas, form);
    WaveScene literal(edition, literalCanvas, form);
    setUp(actual);
    setUp(literal);
    actual.StepFrame();
    testing::LiteralStepFrame(literal, literalCanvas, form);
    ASSERT_EQ(actualCanvas.calls.size(), literalCanvas.calls.size())
        << "layers " << layers;
    for (std::size_t i = 0; i < actualCanvas.calls.size(); ++i) {
      ASSERT_EQ(actualCanvas.calls[i], literalCanvas.calls[i])
          << "call " << i << ", layers " << layers;
    }
    EXPECT_EQ(actual.FrontRadius, literal.FrontRadius);
  });
}

// Distances from a point to a rectangle, worked out apart from the
// geometry the frame uses.
double Nearest(double x, double y, const VisibleArea& a) {
  // Per axis the gap is zero inside the span. For example, the point (0, 0) against left 3, top 4
  // gives √(3² + 4²) = 5.
  const double dx = std::max({a.left - x, 0.0, x - a.right});
  const double dy = std::max({a.top - y, 0.0, y - a.bottom});
  return std::hypot(dx, dy);
}
double Farthest(double x, double y, const VisibleArea& a) {
  // The distance to the farthest corner: the larger offset on each axis.
  return std::hypot(std::max(x - a.left, a.right - x),
                    std::max(y - a.top, a.bottom - y));
}

// Why a call left out cannot be seen, or nothing when it could be.
std::string Unseen(const std::vector<Call>& frame, std::size_t i,
                   const VisibleArea& area) {
  const Call& c = frame[i];
  // Only circles may be left out. Every Line and Cls left out counts as visible.
  if (c.op != Op::Circle) return "";
  if (c.c < 0) return "negative radius";
  if (Nearest(c.a, c.b, area) > c.c) return "wholly outside";
  // A hollow ring whose radius passes the area's farthest corner draws its outline wholly outside,
  // and its inside is not painted.
  if (c.fillStyle == kFillHollow && Farthest(c.a, c.b, area) < c.c) {
    return "ring around the whole area";
  }
  for (std::size_t j = i + 1; j < frame.size(); ++j) {
    const Call& later = frame[j];
    if (later.op != Op::Circle) continue;
    // The same circle with the same pen and fill drawn again later puts the same pixels back.
    if (later.a == c.a && later.b == c.b && later.c == c.c &&
        later.drawWidth == c.drawWidth && later.fillStyle == c.fillStyle) {
      return "repainted later";
    }
    // A later solid dot reaching every corner paints over all that this call drew.
    if (later.fillStyle == kFillSolid && later.c >= 0 &&
        Farthest(later.a, later.b, area) <= later.c) {
      return "a later dot covers the area";
    }
  }
  return "";
}

// The calls that put pixels on the canvas, each with the settings in force.
// Settings calls are left aside: leaving out a shape may leave out the
// settings made for it, and what they did shows in the shapes' settings.
std::vector<Call> Drawing(const std::vector<Call>& calls) {
  std::vector<Call> drawing;
  for (const Call& c : calls) {
    // Cls, Circle and Line are the calls that put pixels down. Each recorded call already carries
    // its pen and fill, so dropping settings shows in these.
    if (c.op == Op::Cls || c.op == Op::Circle || c.op == Op::Line) {
      drawing.push_back(c);
    }
  }
  return drawing;
}

// With a visible area the frame's drawing calls are a subsequence of those
// without one, and each call left out could not be seen.
void ExpectOnlyUnseenLeftOut(const FakeForm& inputs, Edition edition,
                             const std::function<void(WaveScene&)>& setUp,
                             const VisibleArea& area) {
  // Only the second canvas is given the area, so the scene drawing on it may prune. Both scenes
  // share one copy of the inputs.
  RecordingCanvas all, pruned;
  pruned.area = area;
  FakeForm form = inputs;
  WaveScene full(edition, all, form);
  WaveScene seen(edition, pruned, form);
  setUp(full);
  setUp(seen);
  full.StepFrame();
  seen.StepFrame();
  const std::vector<Call> every = Drawing(all.calls);
  const std::vector<Call> kept = Drawing(pruned.calls);
  std::size_t k = 0;
  for (std::size_t i = 0; i < every.size(); ++i) {
    // Greedy subsequence walk: a kept call must match the next unmatched call of the unpruned
    // frame. Anything skipped over needs a reason from Unseen.
    if (k < kept.size() && kept[k] == every[i]) {
      ++k;
      continue;
    }
    ASSERT_NE(Unseen(every, i, area), "")
        << "left out but visible: " << every[i] << " (call " << i << ")";
  }
  // If k stops short, the pruned frame made calls in an order, or of a kind, that the unpruned
  // frame never made.
  EXPECT_EQ(k, kept.size()) << "calls made that the rules do not make";
}

TEST_P(FrameRowTest, LeavesOutOnlyWhatCannotBeSeen) {
  const FrameRow& row = GetParam();
  FakeForm form;
  form.text1 = row.t1;
  form.text2 = row.t2;
  form.text3 = row.t3;
  // The window's area, padded by the widest pen, and a corner of it.
  const VisibleArea window{-60, -60, 10290, 7200};
  const VisibleArea corner{5000, -60, 8000, 3000};
  ForEachSetting(row, [&](Edition edition, int layers, const auto& setUp) {
    for (const VisibleArea& area : {window, corner}) {
      SCOPED_TRACE("layers " + std::to_string(layers));
      ExpectOnlyUnseenLeftOut(form, edition, setUp, area);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Inputs, FrameRowTest, ::testing::ValuesIn(kFrameRows),
                         [](const auto& info) { return info.param.name; });

TEST(FramePruningTest, RandomInputsLeaveOutOnlyWhatCannotBeSeen) {
  std::mt19937 random(11);
  // Places and sizes let the area fall wholly apart from the construction, around it or inside it.
  // Negative distances and marker sizes are included.
  std::uniform_real_distribution<double> wavelength(0.1, 5), distance(-20, 20),
      dots(-50, 3000), place(-20000, 20000), size(100, 20000);
  std::uniform_int_distribution<int> front(10, 400), bit(0, 1);
  for (int trial = 0; trial < 300; ++trial) {
    FakeForm form;
    form.text1 = std::to_string(wavelength(random));
    form.text2 = std::to_string(distance(random));
    form.text3 = std::to_string(dots(random));
    const std::int64_t radius = 100 * front(random);
    const std::int16_t antinodal = bit(random), nodal = bit(random),
                       crossings = bit(random), phase = bit(random);
    const auto setUp = [&](WaveScene& s) {
      s.InitScene();
      s.FrontRadius = radius;
      s.ShowAntinodal = antinodal;
      s.ShowNodal = nodal;
      s.ShowCrossings = crossings;
      s.Antiphase = phase;
    };
    const double left = place(random), top = place(random);
    const VisibleArea area{left, top, left + size(random), top + size(random)};
    SCOPED_TRACE(form.text1 + " " + form.text2 + " " + form.text3);
    ExpectOnlyUnseenLeftOut(form, bit(random) ? Edition::Full : Edition::Six,
                            setUp, area);
  }
}

}  // namespace
}  // namespace wave
