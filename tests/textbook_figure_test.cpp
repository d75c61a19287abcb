// SPDX-License-Identifier: GPL-3.0-or-later
// The textbook's figure: ○ where a crest meets a trough, at points worked
// out by hand, and every ● and ○ on a line of its kind (path difference a
// whole or an odd half number of wavelengths, by the phase); its pens.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "raster/frame/frame_rasteriser.h"
#include "scene/picture_description.h"
#include "scene/wave_colours.h"
#include "tests/frame_picture.h"
#include "tests/row_name.h"
#include "tests/support/recording_canvas.h"

namespace wave {
namespace {

using testing::Call;
using testing::FakeForm;
using testing::RecordingCanvas;

constexpr double kAx = 4000, kY = 4000;

struct Marks {
  std::vector<Call> filled, open;
};

Marks Step(FakeForm& form, RecordingCanvas& canvas, int antiphase,
           std::int64_t front) {
  WaveScene scene(Edition::Full, canvas, form);
  scene.InitScene();
  scene.Antiphase = static_cast<std::int16_t>(antiphase);
  scene.Look = Figure::kTextbook;
  scene.FrontRadius = front - 100;
  scene.StepFrame();
  Marks marks;
  for (const Call& c : canvas.Circles()) {
    if (c.fillStyle != kFillSolid) continue;
    EXPECT_EQ(c.color, TextbookColours::kInk);
    if (c.fillColor == TextbookColours::kGround) marks.open.push_back(c);
    if (c.fillColor == TextbookColours::kInk) marks.filled.push_back(c);
  }
  return marks;
}

struct Row {
  const char* name;
  const char* wavelength;
  const char* distance;
  int antiphase;
  std::int64_t front;  // after the step: crests at front, front − λ, …
  double x, y;         // one ○ worked out by hand, twips
};

// λ 2 and d 6 units (1000 and 3000 twips), the front at 3000: A's crest of
// 1000 meets B's trough of 2500 at x = (1000² − 2500² + 3000²) / 6000 =
// 625, y = √(1000² − 625²) ≈ 780.6247 from A. In opposite phase B's troughs
// lie at B's crests' radii: A's crest of 2000 touches B's trough of 1000
// on the line of the sources, 2000 from A.
const Row kRows[] = {
    {"in_phase", "2", "6", 0, 3000, kAx + 625, kY - 780.6247498},
    {"opposite_phase_on_the_line", "2", "6", 1, 3000, kAx + 2000, kY},
    // d 3: A's crest of 1000 meets B's trough of 1500 at x = 1000² / 3000,
    // y = √(1000² − x²).
    {"in_phase_closer", "2", "3", 0, 3000, kAx + 1000.0 / 3, kY - 942.8090416},
};

class TextbookFigureTest : public ::testing::TestWithParam<Row> {};

TEST_P(TextbookFigureTest, OpenMarksWhereACrestMeetsATrough) {
  const Row& row = GetParam();
  FakeForm form;
  form.text1 = row.wavelength;
  form.text2 = row.distance;
  RecordingCanvas canvas;
  const Marks marks = Step(form, canvas, row.antiphase, row.front);
  ASSERT_FALSE(marks.open.empty());
  ASSERT_FALSE(marks.filled.empty());
  bool found = false;
  for (const Call& c : marks.open) {
    found |= std::fabs(c.a - row.x) < 0.01 && std::fabs(c.b - row.y) < 0.01;
  }
  EXPECT_TRUE(found) << "no ○ at " << row.x << ", " << row.y;

  // Every mark on a line of its kind: ● at a whole number of wavelengths
  // of path difference in phase, ○ at an odd half; opposite phase swaps.
  const double lambda = std::stod(row.wavelength) * 500;
  const double bx = kAx + std::stod(row.distance) * 500;
  const auto halves = [&](const Call& c) {
    const double ap = std::hypot(c.a - kAx, c.b - kY);
    const double bp = std::hypot(c.a - bx, c.b - kY);
    return std::fabs(ap - bp) / (lambda / 2);
  };
  for (const auto& [calls, odd] :
       {std::pair{&marks.filled, row.antiphase == 1},
        std::pair{&marks.open, row.antiphase == 0}}) {
    for (const Call& c : *calls) {
      const double h = halves(c);
      EXPECT_NEAR(h, std::round(h), 1e-3) << c;
      EXPECT_EQ(static_cast<long long>(std::round(h)) % 2 == 1, odd) << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, TextbookFigureTest, ::testing::ValuesIn(kRows),
                         testing::RowName());

// Crests solid and troughs dashed, A's pen heavier than B's; the program's
// own figure draws every ring at the same width.
TEST(TextbookFigureTest, CrestsSolidTroughsDashedAHeavierThanB) {
  FakeForm form;
  RecordingCanvas canvas;
  Step(form, canvas, 0, 3000);
  int rings[2][2] = {};  // [source][dashed]
  for (const Call& c : canvas.Circles()) {
    if (c.fillStyle == kFillSolid || c.c <= 20) continue;  // marks, sources
    const int source = c.color == TextbookColours::kA ? 0 : 1;
    ASSERT_TRUE(c.color == TextbookColours::kA ||
                c.color == TextbookColours::kB)
        << c;
    EXPECT_EQ(c.drawWidth, source == 0 ? 3 : 2) << c;
    const bool dashed = c.drawStyle == kWideDashed;
    // Crests lie a whole wavelength inside the front; the fronts at every
    // half (dashed) come first, the crests over them.
    const bool crest = std::fmod(3000 - c.c, 1000) == 0;
    EXPECT_TRUE(crest || dashed) << c;  // what is solid is a crest
    ++rings[source][dashed ? 1 : 0];
  }
  for (const auto& source : rings) {
    EXPECT_GT(source[0], 0);
    EXPECT_GT(source[1], 0);
  }
}

// The description names the figure and counts the ○ the frame drew in the
// area asked about (a mark on the line of the sources once).
TEST(TextbookFigureTest, DescriptionCountsTheOpenMarksDrawn) {
  FakeForm form;
  RecordingCanvas canvas;
  const Marks marks = Step(form, canvas, 0, 3000);
  constexpr VisibleArea area{4000, 3000, 6000, 5000};
  std::set<std::pair<float, float>> points;
  for (const Call& c : marks.open) {
    if (c.a >= area.left && c.a <= area.right && c.b >= area.top &&
        c.b <= area.bottom) {
      points.insert({c.a, c.b});
    }
  }
  const auto inside = static_cast<std::int64_t>(points.size());
  ASSERT_GT(inside, 0);
  ASSERT_LT(inside, static_cast<std::int64_t>(marks.open.size()));
  WaveScene scene(Edition::Full, canvas, form);
  scene.InitScene();
  scene.Look = Figure::kTextbook;
  scene.FrontRadius = 2900;
  scene.StepFrame();
  const std::string text = DescribePicture(scene.Summarize(area));
  EXPECT_NE(text.find("教科書の図"), std::string::npos) << text;
  EXPECT_NE(text.find("山と谷の重なり（○）" + std::to_string(inside) + " 点"),
            std::string::npos)
      << text;
}

// Frames in a row on one engine, each against the same frame drawn afresh:
// the dashed rings kept from frame to frame (they come round every ten at
// wavelength 2) lay the pixels the segments laid, through a change of
// wavelength and with the surface moving under them.
TEST(TextbookFigureTest, KeptDashedRingsLayWhatFreshOnesDo) {
  const FrameRasteriser::Size size{200, 150, 1.5};
  FrameRasteriser kept(size, 45, 0xF0F0F0, 2);
  FakeForm form;
  WaveScene scene(Edition::Full, kept, form);
  scene.InitScene();
  scene.Look = Figure::kTextbook;
  scene.ShowNodal = 1;
  for (int i = 0; i < 36; ++i) {
    form.text1 = i < 24 ? "2" : "1.5";
    scene.Water = i >= 30 ? WaterView::kSurface : WaterView::kNone;
    const std::int64_t before = scene.FrontRadius;
    scene.StepFrame();
    kept.Flush();

    FrameRasteriser fresh(size, 45, 0xF0F0F0, 1);
    WaveScene again(Edition::Full, fresh, form);
    again.InitScene();
    again.Look = Figure::kTextbook;
    again.ShowNodal = 1;
    again.Water = scene.Water;
    again.FrontRadius = before;
    again.StepFrame();
    fresh.Flush();
    ASSERT_EQ(testing::Picture(kept), testing::Picture(fresh)) << "frame " << i;
  }
  EXPECT_GT(kept.keptBytes(), 0u);
}

}  // namespace
}  // namespace wave
