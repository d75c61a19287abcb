// SPDX-License-Identifier: GPL-3.0-or-later
// The form's rules, once for the window and the page: each row a script of
// events as a learner gives them, and what must follow.
#include "window/form_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include <qrcodegen/qrcodegen.hpp>
#include "full/controls.h"
#include "scene/probe_waves.h"
#include "scene/wave_colours.h"
#include "six/controls.h"

#include "tests/row_name.h"
#include "tests/valid_text.h"
#include "window/overlays.h"
#include "window/setup_link.h"

namespace wave::window {
namespace {

using form::ControlId;

// Runs "load -; click Command3; key 1 0 Text1 p; press 10 20; …", each
// step a line as the page sends it (points in logical pixels), and answers
// the last event's view.
FormView Play(FormModel& m, const std::string& script) {
  // Starts from the model's current view, so a script with no events answers that view unchanged.
  // Steps are split at ';'; leading blanks are cut before parsing but trailing ones stay, which a
  // "type" text or the blank name of the space key needs. Each step is read against the model's
  // own layout, so the six-button edition turns a Command7 into an event of kind kNone, handed to
  // the model as the page would.
  FormView last = m.view();
  std::istringstream steps(script);
  std::string step;
  while (std::getline(steps, step, ';')) {
    // A step of blanks only, or the empty piece after a final ';', is skipped rather than sent as
    // an empty line.
    if (step.find_first_not_of(' ') == std::string::npos) continue;
    // A control the edition lacks reads as nothing, as in the page.
    last = m.Handle(
        ParseEvent(step.substr(step.find_first_not_of(' ')), m.layout()));
  }
  return last;
}

// A model of the chosen edition with that edition's layout. Every test picture is made in the same
// pixel order, so the frames of two models can be compared byte for byte.
struct Model {
  explicit Model(Edition edition = Edition::Full)
      : model(edition, edition == Edition::Full ? full::kForm1 : six::kForm1,
              window::FormModel::Picture::In(
                  FrameRasteriser::PixelOrder::kArgb32, 1)) {}
  FormModel model;
};

// A script and the clock it must leave: the view's interval in milliseconds and the scene's front
// radius after the last event.
struct ClockRow {
  const char* name;
  const char* script;
  int intervalMs;
  std::int64_t frontRadius;
};

class ClockTest : public ::testing::TestWithParam<ClockRow> {};

TEST_P(ClockTest, FollowsTheWindowsRules) {
  Model m;
  Play(m.model, GetParam().script);
  EXPECT_EQ(m.model.view().intervalMs, GetParam().intervalMs);
  EXPECT_EQ(m.model.scene().FrontRadius, GetParam().frontRadius);
}

// Worked from the rows: the interval starts at 800, and a bar moved after the load waits for the
// next tick, which takes it and grows the front from 1000 to 1100. Command6 stops the clock
// (interval 0, and a late tick draws nothing); its second click takes the bar at once. A step by
// Command3 after a tick adds another 100 but keeps 800. The bar is held between 100 and 1000,
// whether it comes from "speed 5000" or from a link's 12.6, and PageDown moves it from 800 to 900.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClockTest,
    ::testing::Values(
        ClockRow{"LoadTakesTheBarAndDrawsNothing", "speed 700; load -", 700,
                 1000},
        ClockRow{"TheBarIsReadAtTheNextTick", "load -; speed 300", 800, 1000},
        ClockRow{"ATickTakesTheBarAndSteps", "load -; speed 300; tick", 300,
                 1100},
        ClockRow{"ALateTickDrawsNothing", "load -; click Command6; tick", 0,
                 1000},
        ClockRow{"RestartTakesTheBarNow",
                 "load -; click Command6; speed 500; click Command6", 500,
                 1000},
        ClockRow{"AStepWhileRunningKeepsTheClock",
                 "load -; tick; click Command3", 800, 1200},
        ClockRow{"ASwitchRedrawsTheSameFront", "load -; tick; click Command1",
                 800, 1100},
        ClockRow{"TheBarHasBounds", "speed 5000; load -", 1000, 1000},
        ClockRow{"PageKeysStepTheBar",
                 "load -; key 0 0 HScroll1 PageDown; click Command6; click "
                 "Command6",
                 900, 1000},
        ClockRow{"TheSpeedFromALinkIsBounded", "load - speed=12.6", 100, 1000}),
    wave::testing::RowName());

// announced is the kAnnounce bit of the last event's view alone, not of any earlier step.
struct AnnounceRow {
  const char* name;
  const char* script;
  bool announced;  // by the last event
};

class AnnounceTest : public ::testing::TestWithParam<AnnounceRow> {};

TEST_P(AnnounceTest, OnlyANewSettingOrAMoveOfPIsTold) {
  Model m;
  const FormView last = Play(m.model, GetParam().script);
  EXPECT_EQ(last.Changed(FormView::kAnnounce), GetParam().announced);
}

// Only a new setting counts. A step, a tick or a keystroke into a box is not news, but typing that
// a later step takes up is. Two wavelengths differing only in the seventh decimal are told apart,
// and moving P with an arrow key is told too.
INSTANTIATE_TEST_SUITE_P(
    Rows, AnnounceTest,
    ::testing::Values(
        AnnounceRow{"TheFirstSettingsAreNews", "load -", true},
        AnnounceRow{"TheFirstFrameReadsTheBoxes", "load -; click Command3",
                    true},
        AnnounceRow{"AStepIsNot", "load -; click Command3; click Command3",
                    false},
        AnnounceRow{"ATickIsNever", "load -; click Command3; tick", false},
        AnnounceRow{"ASwitchIs", "load -; click Command3; click Command1",
                    true},
        AnnounceRow{"ThePhaseIs", "load -; click Command3; click Command7",
                    true},
        AnnounceRow{"TypingAloneIsNot",
                    "load -; click Command3; type Text3 250", false},
        AnnounceRow{"TheDotSizeIsASetting",
                    "load -; click Command3; type Text3 250; click Command3",
                    true},
        AnnounceRow{"WavelengthsApartInTheSeventhDecimal",
                    "load -; type Text1 1.2345671; click Command3; type Text1 "
                    "1.2345679; click Command3",
                    true},
        AnnounceRow{"MovingPIs",
                    "load -; click Command3; key 0 0 - p; key 0 0 - ArrowLeft",
                    true}),
    wave::testing::RowName());

// shown and the position are read from the model's view after the script; keyTaken comes from the
// last event's view, and stays false when that event is not a key.
struct ProbeRow {
  const char* name;
  const char* script;
  bool shown;
  double xPx, yPx;  // where P is, when shown
  bool keyTaken;    // by the last event, when a key
};

class ProbeTest : public ::testing::TestWithParam<ProbeRow> {};

// Every row starts after a load and one step, so the picture has a frame and the default sources
// are drawn; a P that is shown must have readout words.
TEST_P(ProbeTest, PlacedMovedAndRemovedAsTheLearnerExpects) {
  Model m;
  Play(m.model, "load -; click Command3");
  const FormView last = Play(m.model, GetParam().script);
  const FormView::Probe& p = m.model.view().probe;
  ASSERT_EQ(p.shown, GetParam().shown);
  if (p.shown) {
    EXPECT_NEAR(p.xPx, GetParam().xPx, 1e-9);
    EXPECT_NEAR(p.yPx, GetParam().yPx, 1e-9);
    EXPECT_FALSE(p.readout.empty());
  }
  EXPECT_EQ(last.keyTaken, GetParam().keyTaken);
}

// The midpoint of the default sources: 4000 + 250 × 6 twips across.
constexpr double kMidX = 5500.0 / 15, kMidY = 4000.0 / 15;

// A "-" as the focus means none. When Text2 100 takes the sources' midpoint off the window, P goes
// to the middle of the 682 × 476 client area, 341 by 238. A press 8.5 pixels from P (8 across, 3
// down) counts as a click on it and removes it, while one 12 pixels away moves P there. A drag of
// 2 pixels is still a click; one of 3 starts moving P, which then follows the last drag point.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProbeTest,
    ::testing::Values(
        ProbeRow{"PPlacesItBetweenTheSources", "key 0 0 - p", true, kMidX,
                 kMidY, true},
        ProbeRow{"OrInTheMiddleWhenThatIsOffTheWindow",
                 "type Text2 100; click Command3; key 0 0 - p", true, 341, 238,
                 true},
        ProbeRow{"FromAButton", "key 0 0 Command1 p", true, kMidX, kMidY, true},
        ProbeRow{"FromTheSpeedBar", "key 0 0 HScroll1 p", true, kMidX, kMidY,
                 true},
        ProbeRow{"NotFromABox", "key 0 0 Text1 p", false, 0, 0, false},
        ProbeRow{"CtrlPrintsInstead", "key 0 1 - p", false, 0, 0, true},
        ProbeRow{"ArrowsStepTwoPixels",
                 "key 0 0 - p; key 0 0 - ArrowRight; key 0 0 - ArrowDown", true,
                 kMidX + 2, kMidY + 2, true},
        ProbeRow{"ShiftStepsTwenty", "key 0 0 - p; key 1 0 - ArrowLeft", true,
                 kMidX - 20, kMidY, true},
        ProbeRow{"TheBarKeepsItsArrows",
                 "key 0 0 - p; key 0 0 HScroll1 ArrowLeft", true, kMidX, kMidY,
                 false},
        ProbeRow{"ABoxKeepsItsArrows", "key 0 0 - p; key 0 0 Text2 ArrowUp",
                 true, kMidX, kMidY, false},
        ProbeRow{"EscFromABoxRemovesIt", "key 0 0 - p; key 0 0 Text3 Escape",
                 false, 0, 0, true},
        ProbeRow{"EscWithoutPIsNotTaken", "key 0 0 - Escape", false, 0, 0,
                 false},
        ProbeRow{"APressOnFreePicturePlacesIt", "press 100 50; release", true,
                 100, 50, false},
        ProbeRow{"AClickOnPRemovesIt",
                 "press 100 50; release; press 108 53; "
                 "release",
                 false, 0, 0, false},
        ProbeRow{"ASmallMoveIsStillAClick",
                 "press 100 50; release; press 100 50; drag 102 50; release",
                 false, 0, 0, false},
        ProbeRow{"ALongerMoveDragsIt",
                 "press 100 50; release; press 100 50; drag 103 50; drag 140 "
                 "60; release",
                 true, 140, 60, false},
        ProbeRow{"APressBesideTheRingMovesIt",
                 "press 100 50; release; press 112 50; release", true, 112, 50,
                 false},
        ProbeRow{"ADragWithoutAPressDoesNothing", "drag 40 40", false, 0, 0,
                 false}),
    wave::testing::RowName());

// P at x, y; the readout's width and height; and the left and top the readout must be given.
struct ReadoutRow {
  const char* name;
  double x, y, width, height;
  double left, top;
};

class ReadoutTest : public ::testing::TestWithParam<ReadoutRow> {};

// In a client area of 682 × 476, P's ring 8 pixels with 4 to spare.
TEST_P(ReadoutTest, SitsUnderPCentredAndInside) {
  const ReadoutRow& r = GetParam();
  const auto [left, top] =
      ProbeControl::ReadoutPlace(r.x, r.y, r.width, r.height, 682, 476);
  EXPECT_EQ(left, r.left);
  EXPECT_EQ(top, r.top);
}

// Worked through: Under is left 300 − 100 / 2 = 250 and top 200 + 8 + 4 = 212. Near the bottom,
// 482 plus 20 would pass 476, so the readout goes above: 470 − 12 − 20 = 438. At the left edge it
// is clamped at 0, where 10 − 50 would be −40, and at the right it is pulled in to 682 − 100 =
// 582. A readout wider than the window starts at 0, and a P far off is held to left 0 and top 476
// − 20 = 456.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadoutTest,
    ::testing::Values(
        ReadoutRow{"Under", 300, 200, 100, 20, 250, 212},
        ReadoutRow{"OverNearTheBottom", 300, 470, 100, 20, 250, 438},
        ReadoutRow{"AtTheLeftEdge", 10, 200, 100, 20, 0, 212},
        ReadoutRow{"AtTheRightEdge", 680, 200, 100, 20, 582, 212},
        ReadoutRow{"WiderThanTheWindow", 300, 200, 900, 20, 0, 212},
        ReadoutRow{"PFarOutside", -5e6, 9e6, 100, 20, 0, 456}),
    wave::testing::RowName());

// A finger held still on the picture opens the menu and leaves P exactly
// as it was before the press; anything else is a press as a mouse's.
struct HoldRow {
  // The script is played after a load and one step; menu is the kOpenMenu bit of the last event,
  // and shown and the position describe P afterwards.
  const char* name;
  const char* script;  // after "load -; click Command3"
  bool menu;           // the last event opened it
  bool shown;
  double xPx, yPx;
};

class HoldTest : public ::testing::TestWithParam<HoldRow> {};

TEST_P(HoldTest, AFingerHeldStillOpensTheMenuAndLeavesP) {
  const HoldRow& row = GetParam();
  Model m;
  Play(m.model, "load -; click Command3");
  const FormView last = Play(m.model, row.script);
  EXPECT_EQ(last.Changed(FormView::kOpenMenu), row.menu);
  const FormView::Probe& p = m.model.view().probe;
  ASSERT_EQ(p.shown, row.shown);
  if (p.shown) {
    EXPECT_DOUBLE_EQ(p.xPx, row.xPx);
    EXPECT_DOUBLE_EQ(p.yPx, row.yPx);
  }
  // What is drawn agrees: a ring where P is, none where it is not.
  const auto& shapes = m.model.view().overlay.above.shapes;
  // The ring must be a circle at exactly P's coordinates, so a ring left behind at P's old place
  // would not count.
  const bool ring =
      std::any_of(shapes.begin(), shapes.end(), [&](const auto& s) {
        return s.kind == OverlayShape::Kind::kCircle && s.at.x == row.xPx &&
               s.at.y == row.yPx;
      });
  EXPECT_EQ(ring, row.shown);
}

// A touch press places P at once, and a hold that ends its wait opens the menu and puts P back as
// it stood. The number after hold names the wait: after a second touch press, hold 1 is stale. A
// move of 7 across and 7 down, about 9.9 pixels, is within the slack, while 30 makes a drag. A
// release or a system cancel first makes the press a tap, and a mouse press never waits. A menu
// event, from a long press or a right click, opens the menu without moving P.
INSTANTIATE_TEST_SUITE_P(
    Rows, HoldTest,
    ::testing::Values(
        HoldRow{"OnFreePictureNoP", "press 100 50 touch; hold 1", true, false,
                0, 0},
        HoldRow{"ThePressWaitsItsTime", "press 100 50 touch", false, true, 100,
                50},
        HoldRow{"TheOldPStays",
                "press 200 60; release; press 100 50 touch; hold 1", true, true,
                200, 60},
        HoldRow{"HeldOnPItselfKeepsIt",
                "press 200 60; release; press 201 60 touch; hold 1", true, true,
                200, 60},
        HoldRow{"WithinTheSlackStillHolds",
                "press 100 50 touch; drag 107 57; hold 1", true, false, 0, 0},
        HoldRow{"MovedFurtherIsADrag",
                "press 100 50 touch; drag 130 50; hold 1", false, true, 130,
                50},
        HoldRow{"LiftedFirstIsATap", "press 100 50 touch; release; hold 1",
                false, true, 100, 50},
        HoldRow{"AnOlderWaitIsStale",
                "press 100 50 touch; release; press 150 50 touch; hold 1",
                false, true, 150, 50},
        HoldRow{"AMouseNeverWaits", "press 100 50; hold 0", false, true, 100,
                50},
        HoldRow{"CancelledBySystem", "press 100 50 touch; cancel; hold 1",
                false, true, 100, 50},
        HoldRow{"TheSystemsOwnLongPress",
                "press 200 60; release; press 100 50 touch; menu 100 50", true,
                true, 200, 60},
        HoldRow{"ARightClickLeavesP", "press 200 60; release; menu 10 10", true,
                true, 200, 60}),
    wave::testing::RowName());

// Leaving a box flags kBoxStart and names the box left, so its text can be shown from the start;
// leaving a button is no such event.
TEST(FormModelTest, ABoxLeftShowsTheStartOfItsText) {
  Model m;
  Play(m.model, "load -");
  const FormView left = Play(m.model, "type Text1 0.000000001; leave Text1");
  EXPECT_TRUE(left.Changed(FormView::kBoxStart));
  EXPECT_EQ(left.boxLeft, ControlId::kText1);
  EXPECT_FALSE(Play(m.model, "leave Command1").Changed(FormView::kBoxStart));
}

// A's trace in the colour of A's crests, B's in B's, as the frame draws
// them (blue and red, or the textbook's blue and vermilion); the swap of
// 0x00BBGGRR must not come back.
TEST(FormModelTest, TheGraphsTracesHaveThePicturesColours) {
  // Colours are red, green, blue, then alpha: the standard figure's A is pure blue and its B pure
  // red.
  EXPECT_EQ(GraphColourA(Figure::kStandard), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(GraphColourB(Figure::kStandard), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(GraphColourA(Figure::kTextbook), (Rgba{0, 90, 255, 255}));
  EXPECT_EQ(GraphColourB(Figure::kTextbook), (Rgba{255, 75, 0, 255}));
  Model m;
  // Antinodal lines, the graph and a first frame come first, then P is placed by its key, so the
  // layer above holds the graph's traces.
  Play(m.model, "load - antinodal=1; choose probeGraph; click Command3");
  Play(m.model, "key 0 0 - p");
  // Only polylines with exactly kGraphPoints points are taken as traces; the expected order is A,
  // then B, then a black one.
  const auto traces = [&m] {
    std::vector<Rgba> strokes;
    for (const OverlayShape& s : m.model.view().overlay.above.shapes) {
      if (s.kind == OverlayShape::Kind::kPolyline &&
          s.points.size() == std::size_t{FormModel::kGraphPoints}) {
        strokes.push_back(s.stroke);
      }
    }
    return strokes;
  };
  // The standard figure is checked first; then the menu switches to the textbook figure, and the
  // same traces must take its colours.
  for (const Figure figure : {Figure::kStandard, Figure::kTextbook}) {
    if (figure == Figure::kTextbook) Play(m.model, "choose figureTextbook");
    EXPECT_EQ(traces(),
              (std::vector<Rgba>{GraphColourA(figure), GraphColourB(figure),
                                 Rgba{0, 0, 0, 255}}));
  }
}

// Wherever P is, in any window at least the form's size, its readout and
// graph lie inside the client area and apart; the lines' orders lie apart
// from each other.
// The key's card: the grey-framed rectangle of the layer below.
std::optional<PixelBox> KeyCard(const DisplayList& list) {
  // The first rectangle stroked in mid grey is taken as the card, or none if there is no such
  // rectangle; the test relies on no other shape in that layer having that stroke.
  for (const OverlayShape& s : list.shapes) {
    if (s.kind == OverlayShape::Kind::kRect &&
        s.stroke == Rgba{128, 128, 128, 255}) {
      return s.box;
    }
  }
  return std::nullopt;
}

// first is the text of the key's first row; open says whether any circle drawn with a pen, an
// outlined ring, is among the samples.
struct KeyRowCase {
  const char* name;
  const char* fragment;
  const char* first;  // the first row's words
  bool open;          // a ○ among the samples
};

class KeyTest : public ::testing::TestWithParam<KeyRowCase> {};

// Off at the start; on from the menu, a row for each colour and pen of the
// figure shown, in the language chosen.
TEST_P(KeyTest, ShowsTheFiguresRowsInItsLanguage) {
  // The key is off after any load, on after choosing figureKey, and off again when figureKey is
  // chosen a second time; while it is on, the layer below holds eight texts.
  Model m;
  Play(m.model, std::string("load - ") + GetParam().fragment);
  EXPECT_FALSE(KeyCard(m.model.view().overlay.below));
  Play(m.model, "choose figureKey");
  const DisplayList& below = m.model.view().overlay.below;
  ASSERT_TRUE(KeyCard(below));
  std::vector<std::string> texts;
  bool open = false;
  for (const OverlayShape& s : below.shapes) {
    if (s.kind == OverlayShape::Kind::kText) texts.push_back(s.text);
    open |= s.kind == OverlayShape::Kind::kCircle && s.penPx > 0;
  }
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[0], GetParam().first);
  EXPECT_EQ(open, GetParam().open);
  Play(m.model, "choose figureKey");
  EXPECT_FALSE(KeyCard(m.model.view().overlay.below));
}

// The first two rows use the default language and differ only in the figure; the third asks for
// English through the link.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeyTest,
    ::testing::Values(KeyRowCase{"Standard", "wavelength=2", "A の山", false},
                      KeyRowCase{"Textbook", "figure=textbook", "A の山", true},
                      KeyRowCase{"TextbookInEnglish", "figure=textbook&lang=en",
                                 "A's crests", true}),
    wave::testing::RowName());

// Sixty windows from 682 to 1982 pixels wide and 476 to 1176 high come from a fixed seed, so a
// failure repeats. Each has every overlay on, and every other trial uses the textbook figure.
// After two steps, a press and release at a random point places P. The readout and graph boxes
// must then lie inside the window rounded up and must not meet each other. The key card must sit
// below the menu's place and clear of every order label, and no two labels may meet.
TEST(FormModelTest, OverlaysStayInsideTheWindowAndApart) {
  std::mt19937 random(36);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int trial = 0; trial < 60; ++trial) {
    Model m;
    const double w = 682 + 1300 * unit(random), h = 476 + 700 * unit(random);
    Play(m.model,
         std::string("load - antinodal=1&nodal=1") +
             (trial % 2 == 0 ? "&figure=textbook" : "") +
             "; choose probeGraph; choose lineOrders; choose figureKey; "
             "resize " +
             std::to_string(w) + " " + std::to_string(h) +
             " 1; click Command3; click Command3");
    const double x = w * unit(random), y = h * unit(random);
    Play(m.model,
         "press " + std::to_string(x) + " " + std::to_string(y) + "; release");
    const FormView& v = m.model.view();
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " +
                 std::to_string(x) + "," + std::to_string(y));
    for (const PixelBox& b : {v.probe.readoutBox, v.graph.box}) {
      EXPECT_GE(b.left, 0);
      EXPECT_GE(b.top, 0);
      EXPECT_LE(b.left + b.width, std::ceil(w));
      EXPECT_LE(b.top + b.height, std::ceil(h));
    }
    EXPECT_FALSE(v.probe.readoutBox.Meets(v.graph.box, 0));
    // The key: inside, below the column of buttons, clear of the orders.
    const auto key = KeyCard(v.overlay.below);
    ASSERT_TRUE(key.has_value());
    EXPECT_GE(key->left, 0);
    // kMenuPlace is in twips: dividing by 15 gives pixels at 96 dpi, since 1440 / 96 = 15.
    EXPECT_GE(key->top, (kMenuPlace.top + kMenuPlace.height) / 15.0);
    EXPECT_LE(key->top + key->height, std::ceil(h));
    for (const LineLabel& label : v.labels) {
      EXPECT_FALSE(label.box.Meets(*key, 0));
    }
    for (std::size_t i = 0; i < v.labels.size(); ++i) {
      for (std::size_t j = i + 1; j < v.labels.size(); ++j) {
        EXPECT_FALSE(v.labels[i].box.Meets(v.labels[j].box, 0));
      }
    }
  }
}

// The full edition has five switches. After Command1 and Command7 the first switch is pressed and
// the phase caption is the opposite-phase one, which Command5 leaves as it is. The six-button
// edition has four switches and no phase: Command7 changes no picture, a link's antiphase=1 is
// passed over, and the caption stays empty.
TEST(FormModelTest, SwitchStatesAndThePhaseLabelPerEdition) {
  Model full;
  Play(full.model, "load -; click Command3; click Command1; click Command7");
  const FormView& v = full.model.view();
  ASSERT_EQ(v.switches.size(), 5u);
  EXPECT_EQ(v.switches[0].description, "腹線の表示を切り替える。いまは表示中");
  EXPECT_EQ(v.switches[0].pressed, true);
  EXPECT_EQ(v.phaseCaption, "逆位相");
  Play(full.model, "click Command5");
  EXPECT_EQ(full.model.view().phaseCaption, "逆位相") << "reset keeps it";
  Play(full.model, "click Command6");
  EXPECT_NE(full.model.view().switches[3].description.find("止まっている"),
            std::string::npos);

  Model six(Edition::Six);
  const FormView last =
      Play(six.model, "load -; click Command3; click Command7");
  EXPECT_EQ(six.model.view().switches.size(), 4u);
  EXPECT_FALSE(last.Changed(FormView::kPicture)) << "no phase to switch";
  EXPECT_EQ(six.model.scene().Antiphase, 0);
  Play(six.model, "load - antiphase=1");
  EXPECT_EQ(six.model.scene().Antiphase, 0);
  EXPECT_TRUE(six.model.view().phaseCaption.empty());
}

// The menu's water views: one checked at a time, each choice drawn again at
// the same instant, told, and kept in the link; choosing the view shown
// changes nothing.
TEST(FormModelTest, TheMenuChoosesTheWater) {
  // surface=7 names no view, so the water stays none and the first menu row stays checked. The
  // menu has one row for each kMenuRows entry and one for each language in the catalog. Choosing
  // waterSurface after a frame redraws at the same front radius, moves the check from row 0 to row
  // 1, is told, and writes surface=1 into the link. Choosing it again changes neither the picture
  // nor the menu.
  Model m;
  const FormView loaded = Play(m.model, "load - surface=7");
  EXPECT_EQ(m.model.scene().Water, WaterView::kNone) << "not a view";
  ASSERT_TRUE(loaded.Changed(FormView::kMenu));
  ASSERT_EQ(loaded.menu.size(),
            std::size(kMenuRows) + text::Catalog::All().size());
  EXPECT_TRUE(loaded.menu[0].checked);
  Play(m.model, "click Command3");
  const std::int64_t front = m.model.scene().FrontRadius;
  const FormView chose = Play(m.model, "choose waterSurface");
  EXPECT_TRUE(chose.Changed(FormView::kPicture | FormView::kAnnounce));
  EXPECT_TRUE(chose.Changed(FormView::kMenu));
  EXPECT_EQ(m.model.scene().FrontRadius, front);
  EXPECT_FALSE(chose.menu[0].checked);
  EXPECT_TRUE(chose.menu[1].checked);
  EXPECT_EQ(chose.menuDescription,
            "水面や振幅の表示、図、P "
            "の音とグラフ、線の番号、拡大と全画面、画像、プリントの印刷を選ぶ"
            "メニューを開く。いまは水面");
  EXPECT_NE(m.model.Description().find("水面の高さを濃淡で表示中"),
            std::string::npos);
  EXPECT_NE(chose.setup.find("surface=1"), std::string::npos);
  const FormView again = Play(m.model, "choose waterSurface");
  EXPECT_FALSE(again.Changed(FormView::kPicture | FormView::kMenu));
}

// The switches of P and the lines: each in the menu and heard there, the
// tone by its key too (not in a box), none of them drawn into the frame.
TEST(FormModelTest, TheMenusSwitchesShowPsWavesToneAndTheLinesOrders) {
  // Two models play the same script, one of them with the graph, the orders and the tone switched
  // on, to show that the switches change what is shown and heard but not the frame. The script
  // places P and moves it 20 pixels right with shift before a tick.
  Model on, off;
  const std::string script =
      "load - antinodal=1; tick; tick; key 0 0 - p; key 1 0 - ArrowRight; tick";
  const FormView plain = Play(off.model, script);
  EXPECT_FALSE(plain.graph.shown);
  EXPECT_TRUE(plain.labels.empty());
  EXPECT_FALSE(plain.tone.on);
  Play(on.model, "load - antinodal=1");
  Play(on.model, "choose probeGraph");
  Play(on.model, "choose lineOrders");
  // With the focus in a box, S is the box's key; with no focus, S turns the tone on, at level 0
  // while there is no P.
  const FormView typed = Play(on.model, "key 0 0 Text1 s");
  EXPECT_FALSE(typed.keyTaken) << "an S typed is the box's";
  const FormView sounding = Play(on.model, "key 0 0 - s");
  EXPECT_TRUE(sounding.keyTaken && sounding.tone.on);
  EXPECT_EQ(sounding.tone.level, 0) << "no P: nothing to hear";
  EXPECT_EQ(
      sounding.menuDescription.substr(sounding.menuDescription.find("いまは")),
      "いまは線と輪だけ・音・P のグラフ・線の番号");
  // The script is played again without its load step, so the switches chosen above stay on.
  const FormView last = Play(on.model, script.substr(script.find(';') + 1));
  EXPECT_EQ(last.probe.readout, plain.probe.readout);
  ASSERT_TRUE(last.graph.shown);
  EXPECT_EQ(last.graph.sum.size(), std::size_t{FormModel::kGraphPoints});
  EXPECT_FALSE(last.labels.empty());
  // P's place in twips, 15 to a pixel: the tone's level must be half the swing of the two waves
  // there.
  const TwipPoint at{15 * last.probe.xPx, 15 * last.probe.yPx};
  EXPECT_DOUBLE_EQ(last.tone.level,
                   ProbeWaves(on.model.scene(), at.x, at.y).Swing() / 2);
  // The two frames are compared pixel for pixel over the device size; both models were made in the
  // same pixel order.
  const FrameRasteriser &a = on.model.frame(), &b = off.model.frame();
  EXPECT_TRUE(std::equal(
      a.pixels(), a.pixels() + a.deviceWidth() * a.deviceHeight(), b.pixels()))
      << "the frame is the same with all of it on";
  EXPECT_TRUE(Play(on.model, "tick").Changed(FormView::kGraph));

  EXPECT_NE(on.model.Description().find("P の揺れを音で鳴らしている。"),
            std::string::npos);
  const FormView quiet = Play(on.model, "key 0 0 - s");
  EXPECT_TRUE(quiet.Changed(FormView::kAnnounce));
  EXPECT_NE(on.model.Description().find("P の音は止めている。"),
            std::string::npos);
  Play(on.model, "key 0 0 - s");
  // "sound 0" says no sound can be played here: the tone goes off, its menu row is disabled with a
  // caption saying so, and S no longer turns it on.
  const FormView mute = Play(on.model, "sound 0");
  EXPECT_FALSE(mute.tone.on);
  const auto tone =
      std::find_if(mute.menu.begin(), mute.menu.end(),
                   [](const auto& i) { return i.id == MenuChoice::kTone; });
  ASSERT_NE(tone, mute.menu.end());
  EXPECT_FALSE(tone->enabled);
  EXPECT_EQ(tone->caption, "音（この環境では鳴らせません）");
  EXPECT_FALSE(Play(on.model, "key 0 0 - s").tone.on);
}

// A link sets the boxes, the switches, the phase and the water view (surface=2 is the amplitude
// view); distance=4 reaches the scene at the first step. The link written back lists every key in
// a fixed order, defaults included, and percent-encodes a box's text, here a full-width digit
// typed into Text1. The six-button edition writes no antiphase.
TEST(FormModelTest, ALinkSetsUpThePictureAndFollowsIt) {
  Model m;
  const FormView first = Play(
      m.model,
      "load - "
      "wavelength=1&distance=4&antinodal=1&antiphase=1&dots=abc&surface=2");
  EXPECT_TRUE(first.Changed(FormView::kTexts));
  EXPECT_EQ(m.model.text(ControlId::kText3), "abc");
  EXPECT_EQ(m.model.scene().ShowAntinodal, 1);
  EXPECT_EQ(first.phaseCaption, "逆位相");
  EXPECT_EQ(m.model.scene().Water, WaterView::kAmplitude);
  Play(m.model, "click Command3");
  EXPECT_EQ(m.model.scene().Separation, 4.0);
  Play(m.model, "type Text1 ２; speed 890");
  EXPECT_EQ(m.model.view().setup,
            "wavelength=%EF%BC%92&distance=4&dots=abc&antinodal=1&nodal=0&"
            "crossings=1&antiphase=1&speed=890&surface=2");
  Model six(Edition::Six);
  Play(six.model, "load -");
  EXPECT_EQ(six.model.view().setup.find("antiphase"), std::string::npos);
}

// Each expected value is optional: nullopt means the key was absent or not read.
struct LinkRow {
  const char* name;
  const char* fragment;
  std::optional<std::string> wavelength;
  std::optional<bool> nodal;
  std::optional<double> speed;
};

class SetupLinkTest : public ::testing::TestWithParam<LinkRow> {};

TEST_P(SetupLinkTest, NonsenseIsReadLeniently) {
  const SetupLink link = ReadSetupLink(GetParam().fragment);
  EXPECT_EQ(link.wavelength, GetParam().wavelength);
  EXPECT_EQ(link.nodal, GetParam().nodal);
  EXPECT_EQ(link.speedMs, GetParam().speed);
}

// A leading '#' is skipped. A malformed escape is kept as written, nodal=x reads as false, and a
// NaN, infinite or hex speed reads as none. A '+' is a blank in a text and a sign in a number. An
// empty wavelength is an empty string, not none, and of two wavelengths the last is kept, with its
// escapes decoded.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetupLinkTest,
    ::testing::Values(
        LinkRow{"Empty", "", std::nullopt, std::nullopt, std::nullopt},
        LinkRow{"BadEscapeStays", "#wavelength=%ZZ&nodal=x&speed=nan", "%ZZ",
                false, std::nullopt},
        LinkRow{"PlusIsABlank", "wavelength=1+2&nodal=1&speed=+250", "1 2",
                true, 250},
        LinkRow{"InfinityIsNoSpeed", "speed=1e999", std::nullopt, std::nullopt,
                std::nullopt},
        LinkRow{"HexIsNoSpeed", "speed=0x10&wavelength=", "", std::nullopt,
                std::nullopt},
        LinkRow{"TheLastOfTwoHolds", "wavelength=1&wavelength=%E3%81%82", "あ",
                std::nullopt, std::nullopt}),
    wave::testing::RowName());

// The lesson's state in a link: each key read only when whole and sane.
struct LessonRow {
  // probe is two numbers, x then y; graph and run are flags; each is nullopt when its key is
  // absent or not read.
  const char* name;
  const char* fragment;
  std::optional<std::pair<double, double>> probe;
  std::optional<bool> graph, run;
};

class LessonLinkTest : public ::testing::TestWithParam<LessonRow> {};

TEST_P(LessonLinkTest, OnlyWholeSaneValuesAreRead) {
  const SetupLink link = ReadSetupLink(GetParam().fragment);
  ASSERT_EQ(link.probe.has_value(), GetParam().probe.has_value());
  if (link.probe) {
    EXPECT_EQ(link.probe->x, GetParam().probe->first);
    EXPECT_EQ(link.probe->y, GetParam().probe->second);
  }
  EXPECT_EQ(link.graph, GetParam().graph);
  EXPECT_EQ(link.run, GetParam().run);
}

// probe needs exactly two numbers split by a comma, written out or escaped as %2C, and neither may
// be NaN, infinite or as large as 1e308. The flags take only 0 or 1, so "no" and "true" are passed
// over, and blanks are read as nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, LessonLinkTest,
    ::testing::Values(LessonRow{"All", "probe=5500,4000&graph=1&run=0",
                                std::pair{5500.0, 4000.0}, true, false},
                      LessonRow{"EncodedComma",
                                "probe=12.5%2C-3e2&graph=0&run=1",
                                std::pair{12.5, -300.0}, false, true},
                      LessonRow{"OneNumber", "probe=5500", std::nullopt,
                                std::nullopt, std::nullopt},
                      LessonRow{"ThreeNumbers", "probe=1,2,3", std::nullopt,
                                std::nullopt, std::nullopt},
                      LessonRow{"TooFar", "probe=1e308,0&run=no", std::nullopt,
                                std::nullopt, std::nullopt},
                      LessonRow{"NotANumber", "probe=nan,inf&graph=true",
                                std::nullopt, std::nullopt, std::nullopt},
                      LessonRow{"Markup", "probe=%3Cscript%3E,1&graph=%3Cb%3E",
                                std::nullopt, std::nullopt, std::nullopt},
                      LessonRow{"Blank", "probe=,&graph=&run=", std::nullopt,
                                std::nullopt, std::nullopt}),
    wave::testing::RowName());

// A lesson's link opens where it was left: P, its graph, the orders and
// the key, the clock stopped on its first frame; and the link says so back.
TEST(LessonLinkTest, OpensTheLessonAsItWasLeft) {
  // The resize comes first, so the load lays P out in a known window. run=0 leaves the interval at
  // 0 yet draws the first frame, and probe 5500 twips is 5500 / 15 ≈ 366.67 pixels. The link
  // written back equals the fragment, so the fragment must be listed in the order the model
  // writes. Pressed at 366 pixels, within P's ring, and dragged to 380, P ends at 380 × 15 = 5700
  // twips, and starting the clock drops run= from the link. probe=20000 is about 1333 pixels
  // across, beyond the frame, so no P is placed.
  Model m;
  const std::string fragment =
      "wavelength=2&distance=6&dots=100&antinodal=1&nodal=0&crossings=1&"
      "antiphase=0&speed=500&surface=0&probe=5500,6000&graph=1&orders=1&key=1&"
      "run=0";
  const FormView v = Play(m.model, "resize 682 476 1; load - " + fragment);
  EXPECT_EQ(v.intervalMs, 0);
  EXPECT_TRUE(v.Changed(FormView::kPicture));
  EXPECT_GT(m.model.scene().FrontRadius, 0) << "the first frame, drawn";
  ASSERT_TRUE(v.probe.shown);
  EXPECT_NEAR(v.probe.xPx, 5500 / 15.0, 1e-9);
  EXPECT_TRUE(v.graph.shown);
  EXPECT_FALSE(v.labels.empty());
  EXPECT_EQ(v.setup, fragment);
  // P dragged and the clock started: the link follows.
  const FormView moved =
      Play(m.model, "press 366 400; drag 380 400; release; click Command6");
  EXPECT_NE(moved.setup.find("probe=5700,6000"), std::string::npos)
      << moved.setup;
  EXPECT_EQ(moved.setup.find("run="), std::string::npos);
  // Out of the frame's sight, P is not placed.
  Model far;
  EXPECT_FALSE(Play(far.model, "load - probe=20000,100").probe.shown);
}

// The card a teacher shows: the code of the page's address with the
// lesson's set-up, module for module as the kept library makes it (read
// back from the rectangles drawn), or why there is none; Esc or a click
// closes it, and the click places no P.
QrCode LibraryCode(std::string_view text) {
  // Encodes the text with qrcodegen at medium error correction and flattens its modules row by
  // row, x fastest, so index y × size + x is true for a dark module.
  QrCode out;
  const auto code = qrcodegen::QrCode::encodeText(
      std::string(text).c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
  out.size = code.getSize();
  for (int y = 0; y < out.size; ++y) {
    for (int x = 0; x < out.size; ++x) out.dark.push_back(code.getModule(x, y));
  }
  return out;
}

// site is empty for none; says must appear both in the card's text and in the description.
struct QrRow {
  const char* name;
  const char* site;  // sent before the load; none for the desktop's
  const char* script;
  bool coded;        // a code drawn, of the site and the link
  const char* says;  // a line of the card and the description
};

class QrCardTest : public ::testing::TestWithParam<QrRow> {};

// The library encoder is handed to the picture, so the model draws that encoder's code. Black
// rectangles drawn without a pen are taken as modules; one rectangle may span several modules in a
// row, so each marks every module from its left edge to its right. Positions are counted from the
// least left and top, in steps of the first module's height. The grid rebuilt must equal the
// library's code of the site, '#' and the link, and the code with eight more modules across must
// be at least 400 pixels wide.
TEST_P(QrCardTest, ShowsTheAddressOrWhyNot) {
  auto picture =
      FormModel::Picture::In(FrameRasteriser::PixelOrder::kArgb32, 1);
  picture.qrCode = LibraryCode;
  FormModel m(Edition::Full, full::kForm1, picture);
  const QrRow& row = GetParam();
  std::string script = "resize 900 600 1; ";
  if (*row.site) script += std::string("site ") + row.site + "; ";
  const FormView v = Play(m, script + "load - graph=1; " + row.script);
  std::vector<const OverlayShape*> modules;
  std::string lines;
  for (const OverlayShape& s : v.overlay.above.shapes) {
    if (s.kind == OverlayShape::Kind::kRect && s.penPx == 0 &&
        s.fill == Opaque(RGB(0, 0, 0))) {
      modules.push_back(&s);
    }
    if (s.kind == OverlayShape::Kind::kText) lines += s.text;
  }
  EXPECT_NE(lines.find(row.says), std::string::npos) << lines;
  EXPECT_NE(m.Description().find(row.says), std::string::npos);
  ASSERT_EQ(!modules.empty(), row.coded);
  if (!row.coded) return;
  const QrCode want = LibraryCode(std::string(row.site) + "#" + v.setup);
  double left = 1e9, top = 1e9;
  const double side = modules.front()->box.height;
  for (const OverlayShape* s : modules) {
    left = std::min(left, s->box.left);
    top = std::min(top, s->box.top);
  }
  std::vector<bool> drawn(want.dark.size());
  for (const OverlayShape* s : modules) {
    const int y = static_cast<int>(std::lround((s->box.top - top) / side));
    for (int x = static_cast<int>(std::lround((s->box.left - left) / side));
         x < std::lround((s->box.left + s->box.width - left) / side); ++x) {
      ASSERT_LT(y * want.size + x, static_cast<int>(drawn.size()));
      drawn[y * want.size + x] = true;
    }
  }
  EXPECT_EQ(drawn, want.dark);
  EXPECT_GE(side * (want.size + 8), 400) << "large enough to scan";
}

// A file address or an empty site gets no code but words saying why, and the empty one names the
// --site= option; an address with a control character counts as no address. Command2 after opening
// the card makes the code follow the changed link, which now has nodal=1.
INSTANTIATE_TEST_SUITE_P(
    Rows, QrCardTest,
    ::testing::Values(QrRow{"ASite",
                            "https://school.example/sarvel/sarvel11.html",
                            "choose qrCode", true, "https://school.example/"},
                      QrRow{"FromDisk", "file:///home/t/sarvel11.html",
                            "choose qrCode", false, "ファイルとして開いている"},
                      QrRow{"NoSite", "", "choose qrCode", false, "--site="},
                      QrRow{"FollowsTheLink",
                            "http://127.0.0.1:8000/sarvel11.html",
                            "choose qrCode; click Command2", true, "&nodal=1"},
                      QrRow{"ControlCharactersAreNoAddress", "http://a/\x01",
                            "choose qrCode", false, "--site="}),
    wave::testing::RowName());

// Esc is taken even with a button focused, and it clears the layer above; after the card is
// reopened, a press and release on the picture close it and place no P.
TEST(QrCardTest, EscOrAClickClosesIt) {
  auto picture =
      FormModel::Picture::In(FrameRasteriser::PixelOrder::kArgb32, 1);
  picture.qrCode = LibraryCode;
  FormModel m(Edition::Full, full::kForm1, picture);
  Play(m, "site http://a/b.html; load -; choose qrCode");
  EXPECT_FALSE(m.view().overlay.above.shapes.empty());
  const FormView esc = Play(m, "key 0 0 Command1 Escape");
  EXPECT_TRUE(esc.keyTaken);
  EXPECT_TRUE(esc.overlay.above.shapes.empty());
  Play(m, "choose qrCode");
  const FormView click = Play(m, "press 300 300; release");
  EXPECT_TRUE(click.overlay.above.shapes.empty());
  EXPECT_FALSE(click.probe.shown) << "the click only closed it";
}

// Whatever a box holds comes back from the link unchanged (up to its
// length), whatever bytes it has.
TEST(SetupLinkTest, TextsComeBackAsWritten) {
  // 2000 texts of up to eleven characters are drawn from the alphabet's bytes, so a multibyte
  // character may be cut into single bytes; the link's own signs, a quote, a backslash and a
  // control byte are among them. Each text must come back byte for byte, along with a speed from
  // 100 to 999. A wavelength of 300 letters plus one more character comes back cut to 200 bytes.
  std::mt19937 random(7);
  const std::string alphabet = "09.-+ &=%#あ２\x01\"\\e";
  for (int i = 0; i < 2000; ++i) {
    SetupLink link;
    std::string text;
    for (int n = random() % 12; n > 0; --n)
      text += alphabet[random() % alphabet.size()];
    link.dots = text;
    link.speedMs = random() % 900 + 100;
    const SetupLink back = ReadSetupLink(WriteSetupLink(link));
    ASSERT_EQ(back.dots, text) << WriteSetupLink(link);
    ASSERT_EQ(back.speedMs, link.speedMs);
  }
  SetupLink longOne;
  longOne.wavelength = std::string(300, 'a') + "あ";
  EXPECT_EQ(ReadSetupLink(WriteSetupLink(longOne)).wavelength->size(), 200u);
}

// The form's scale for a few windows, worked out by hand: fitted, the
// form's client area (682 × 476 pixels at 96 dpi) fills the window as far
// as its shape allows; the frame covers the window in the form's pixels.
struct ZoomRow {
  // The script, the zoom it must leave, the frame's size in the form's pixels, and whether full
  // screen is asked for.
  const char* name;
  const char* script;
  double zoom;
  int frameWidth, frameHeight;  // the form's pixels
  bool fullScreen;              // as asked for
};

class ZoomTest : public ::testing::TestWithParam<ZoomRow> {};

// The frame's device-pixel ratio must be the zoom times the window's own, so one frame pixel is
// one screen pixel.
TEST_P(ZoomTest, ScalesTheWholeFormAsChosen) {
  Model m;
  const ZoomRow& row = GetParam();
  Play(m.model, row.script);
  const FormView& v = m.model.view();
  EXPECT_NEAR(v.zoom, row.zoom, 1e-9);
  EXPECT_EQ(m.model.frame().size().width, row.frameWidth);
  EXPECT_EQ(m.model.frame().size().height, row.frameHeight);
  EXPECT_EQ(v.fullScreen, row.fullScreen);
  // One pixel of the frame to one of the screen's.
  EXPECT_NEAR(m.model.frame().size().devicePixelRatio,
              row.zoom * m.model.mapping().devicePixelRatio, 1e-12);
}

// The third number of resize is the window's device-pixel ratio. Fitting takes the lesser of width
// / 682 and height / 476: at 1920 × 1080 that is 1080 / 476 ≈ 2.27, and the frame, 1920 / 2.27 ≈
// 846.2 wide, is rounded up to 847. At the form's own size a larger window shows more of the form,
// while a window smaller than the form leaves the frame at 682 × 476. Full screen fits whatever
// factor was set, and leaving it restores the factor.
INSTANTIATE_TEST_SUITE_P(
    Rows, ZoomTest,
    ::testing::Values(
        ZoomRow{"TheFormsOwnSize", "load -; resize 682 476 1", 1, 682, 476,
                false},
        ZoomRow{"OwnSizeInALargeWindowShowsMore", "load -; resize 1920 1080 1",
                1, 1920, 1080, false},
        ZoomRow{"FittedToAWideScreen", "load - zoom=fit; resize 1920 1080 1",
                1080.0 / 476, 847, 476, false},  // 1920 × 476 / 1080 = 846.2
        ZoomRow{"FittedToAnUprightTablet", "load - zoom=fit; resize 768 1024 1",
                768.0 / 682, 682, 910, false},  // 1024 × 682 / 768 = 909.3
        ZoomRow{"FittedToTheFormsShape", "load - zoom=fit; resize 1364 952 1",
                2, 682, 476, false},
        ZoomRow{"FittedOnADenseScreen", "load - zoom=fit; resize 1364 952 2", 2,
                682, 476, false},
        ZoomRow{"FittedSmallerInASmallWindow",
                "load - zoom=fit; resize 341 238 1", 0.5, 682, 476, false},
        ZoomRow{"AFactorInASmallWindow", "load - zoom=3; resize 800 600 1", 3,
                682, 476, false},
        ZoomRow{"FullScreenFitsAtAnyFactor",
                "load - zoom=3; resize 1920 1080 1; screen 1", 1080.0 / 476,
                847, 476, true},
        ZoomRow{"LeavingFullScreenGivesTheFactorBack",
                "load - zoom=3; screen 1; resize 1920 1080 1; screen 0", 3, 682,
                476, false},
        ZoomRow{"TheMenuFits", "load -; resize 1364 952 1; choose zoomFit", 2,
                682, 476, false},
        ZoomRow{"TheMenuGivesTheOwnSizeBack",
                "load - zoom=fit; resize 1364 952 1; choose zoomOne", 1, 1364,
                952, false},
        ZoomRow{"ZFits", "load -; resize 1364 952 1; key 0 0 Command1 Z", 2,
                682, 476, false},
        ZoomRow{"ZInABoxIsTyped", "load -; resize 1364 952 1; key 0 0 Text1 z",
                1, 1364, 952, false},
        ZoomRow{"F11AsksForTheScreen", "load -; key 0 0 - F11", 1, 682, 476,
                true},
        ZoomRow{"EscLeavesIt",
                "load -; key 0 0 - F11; screen 1; key 0 0 - Escape", 1, 682,
                476, false},
        ZoomRow{"NoFullScreenToBeHad", "load -; screen -1; key 0 0 - F11", 1,
                682, 476, false},
        ZoomRow{"TheDesktopsProjectorStart",
                "load ja zoom=fit; resize 1920 1080 1", 1080.0 / 476, 847, 476,
                false}),
    wave::testing::RowName());

// At any scale a press lands on the same place of the picture: the
// window's point divided by the scale.
TEST(ZoomTest, APressLandsOnTheSamePlaceAtAnyScale) {
  // Fifty random points and scales come from a fixed seed. The zoomed model's window is exactly
  // the form's size times z, so fitting makes its zoom z. A press at the scaled point must then
  // place P at the same form pixel, to a thousandth, with the same readout.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> x(100, 600), y(100, 400);
  constexpr double kScales[] = {0.5, 1.25, 2, 2.5, 3, 4};
  for (int i = 0; i < 50; ++i) {
    const double px = x(random), py = y(random), z = kScales[random() % 6];
    Model own, zoomed;
    Play(own.model, "load -; click Command3");
    Play(zoomed.model, "load -; click Command3; resize " +
                           std::to_string(682 * z) + " " +
                           std::to_string(476 * z) + " 1; choose zoomFit");
    const FormView& a = Play(
        own.model, "press " + std::to_string(px) + " " + std::to_string(py));
    const FormView& b = Play(zoomed.model, "press " + std::to_string(px * z) +
                                               " " + std::to_string(py * z));
    ASSERT_EQ(b.zoom, z);
    ASSERT_TRUE(b.probe.shown);
    EXPECT_NEAR(b.probe.xPx, a.probe.xPx, 1e-3);
    EXPECT_NEAR(b.probe.yPx, a.probe.yPx, 1e-3);
    EXPECT_EQ(b.probe.readout, a.probe.readout);
  }
}

// A new scale draws the same instant again; the link keeps the zoom.
TEST(ZoomTest, ANewScaleRedrawsTheInstantAndTheLinkKeepsIt) {
  // Without a zoom choice the link has no zoom key. Choosing fit before the first step draws
  // nothing. After a step, a resize redraws at the same front radius and flags both the picture
  // and the zoom, and the link carries &zoom=fit until the own size is chosen again.
  Model m;
  Play(m.model, "load -; resize 1364 952 1");
  EXPECT_EQ(m.model.view().setup.find("zoom"), std::string::npos);
  Play(m.model, "choose zoomFit");
  EXPECT_FALSE(m.model.scene().drawn()) << "no frame before the first";
  Play(m.model, "click Command3");
  const std::int64_t front = m.model.scene().FrontRadius;
  const FormView& after = Play(m.model, "resize 1920 1080 1");
  EXPECT_TRUE(after.Changed(FormView::kPicture | FormView::kZoom));
  EXPECT_EQ(m.model.scene().FrontRadius, front);
  EXPECT_NE(after.setup.find("&zoom=fit"), std::string::npos) << after.setup;
  Play(m.model, "choose zoomOne");
  EXPECT_EQ(m.model.view().setup.find("zoom"), std::string::npos);
}

// zoom is the link's reading: 0 for fit, a factor, or nullopt.
struct ZoomLinkRow {
  const char* name;
  const char* fragment;
  std::optional<double> zoom;
};

class ZoomLinkTest : public ::testing::TestWithParam<ZoomLinkRow> {};

// In a 1364 × 952 window, fitting gives 1364 / 682 = 2, no zoom key gives 1, and a factor is used
// as read.
TEST_P(ZoomLinkTest, OnlyFitOrAFactorFromOneToFourIsRead) {
  EXPECT_EQ(ReadSetupLink(GetParam().fragment).zoom, GetParam().zoom);
  Model m;
  Play(m.model,
       std::string("load - ") + GetParam().fragment + "; resize 1364 952 1");
  EXPECT_NEAR(m.model.view().zoom,
              !GetParam().zoom        ? 1.0
              : *GetParam().zoom == 0 ? 2.0
                                      : *GetParam().zoom,
              1e-12);
}

// Factors from 1 to 4 inclusive are read; anything else is passed over, even a value just outside,
// fit with text after it, or a blank.
INSTANTIATE_TEST_SUITE_P(
    Rows, ZoomLinkTest,
    ::testing::Values(ZoomLinkRow{"Fit", "zoom=fit", 0.0},
                      ZoomLinkRow{"AFactor", "zoom=2.5", 2.5},
                      ZoomLinkRow{"TheLeast", "zoom=1", 1.0},
                      ZoomLinkRow{"TheGreatest", "zoom=4", 4.0},
                      ZoomLinkRow{"Zero", "zoom=0", std::nullopt},
                      ZoomLinkRow{"Negative", "zoom=-2", std::nullopt},
                      ZoomLinkRow{"NotANumber", "zoom=NaN", std::nullopt},
                      ZoomLinkRow{"Infinite", "zoom=inf", std::nullopt},
                      ZoomLinkRow{"Huge", "zoom=1e308", std::nullopt},
                      ZoomLinkRow{"JustOver", "zoom=4.0001", std::nullopt},
                      ZoomLinkRow{"JustUnder", "zoom=0.999", std::nullopt},
                      ZoomLinkRow{"Text", "zoom=big", std::nullopt},
                      ZoomLinkRow{"FitWithMore", "zoom=fit2", std::nullopt},
                      ZoomLinkRow{"Markup", "zoom=%3Cscript%3E2", std::nullopt},
                      ZoomLinkRow{"Empty", "zoom=", std::nullopt}),
    wave::testing::RowName());

struct FigureLinkRow {
  const char* name;
  const char* fragment;
  Figure figure;  // shown after the load
};

class FigureLinkTest : public ::testing::TestWithParam<FigureLinkRow> {};

// The link chooses the figure; the menu changes it and the link follows.
TEST_P(FigureLinkTest, OnlyTheFiguresNamesAreRead) {
  // Only the exact lowercase name "textbook" chooses that figure, and an unknown second figure is
  // passed over, keeping the first. The link carries figure=textbook only while the textbook
  // figure is shown, and the menu's switch changes both.
  Model m;
  Play(m.model, std::string("load - ") + GetParam().fragment);
  EXPECT_EQ(m.model.scene().Look, GetParam().figure);
  const bool textbook = GetParam().figure == Figure::kTextbook;
  EXPECT_EQ(m.model.view().setup.find("figure=textbook") != std::string::npos,
            textbook)
      << m.model.view().setup;
  Play(m.model, textbook ? "choose figureStandard" : "choose figureTextbook");
  EXPECT_NE(m.model.scene().Look, GetParam().figure);
  EXPECT_EQ(m.model.view().setup.find("figure=textbook") != std::string::npos,
            !textbook);
}

// asked is the kPrint bit of the last event; sheet and inputs are what the print must get. A row
// giving {} as its sheet expects the sheet as it stands by default.
struct PrintRow {
  const char* name;
  const char* script;
  bool asked;  // the last event asked to print
  SheetSetup sheet;
  SheetInputs inputs;
};

class PrintTest : public ::testing::TestWithParam<PrintRow> {};

// The menu's sheet, paper and scale go to the print with the boxes as they
// stand; the menu shows which are chosen.
TEST_P(PrintTest, PrintsTheSheetChosenOfTheBoxesAsTyped) {
  // The model's edition is the one the print's inputs name, so the six-button row runs in that
  // edition.
  Model m(GetParam().inputs.edition);
  const FormView v = Play(m.model, GetParam().script);
  ASSERT_EQ(v.Changed(FormView::kPrint), GetParam().asked);
  const SheetSetup& want = GetParam().sheet;
  if (GetParam().asked) {
    EXPECT_EQ(v.sheet.version, want.version);
    EXPECT_EQ(v.sheet.paper, want.paper);
    EXPECT_EQ(v.sheet.cmPerUnit, want.cmPerUnit);
    const SheetInputs& in = GetParam().inputs;
    EXPECT_EQ(v.sheetInputs.edition, in.edition);
    EXPECT_EQ(v.sheetInputs.wavelength, in.wavelength);
    EXPECT_EQ(v.sheetInputs.distance, in.distance);
    EXPECT_EQ(v.sheetInputs.markerSize, in.markerSize);
    EXPECT_EQ(v.sheetInputs.antiphase, in.antiphase);
  }
  int checked = 0;
  for (const FormView::MenuItem& item : v.menu) {
    const SheetSetup& s = want;
    // Sheet items are told apart by an id from kSheetQuestion to kScaleTwo, so these menu choices
    // must stay together in that order.
    const bool sheetItem = item.id >= MenuChoice::kSheetQuestion &&
                           item.id <= MenuChoice::kScaleTwo;
    if (!sheetItem || !item.checked) continue;
    ++checked;
    const std::string name = item.name;
    // Each checked item must be the chosen version, paper or scale. B4, A3 and B5 go by their own
    // names and any other paper by A4's; scales 2 and 0.5 go by theirs and any other scale by
    // one's.
    EXPECT_TRUE(name == (s.version == SheetVersion::kAnswer
                             ? "sheetAnswer"
                             : "sheetQuestion") ||
                name == (s.paper == Paper::kB4   ? "paperB4"
                         : s.paper == Paper::kA3 ? "paperA3"
                         : s.paper == Paper::kB5 ? "paperB5"
                                                 : "paperA4") ||
                name == (s.cmPerUnit == 2     ? "scaleTwo"
                         : s.cmPerUnit == 0.5 ? "scaleHalf"
                                              : "scaleOne"))
        << name;
  }
  EXPECT_EQ(checked, 3) << "one sheet, one paper, one scale";
  EXPECT_EQ(v.menuDescription.find("A4"), std::string::npos)
      << "the sheet goes without saying";
}

// Ctrl with P prints whether the focus is in a box or nowhere. The boxes go as typed, "0.5e1" and
// "x" unread, together with the phase, and choosing the answer sheet and then the question again
// leaves the question.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrintTest,
    ::testing::Values(
        PrintRow{"ByDefault",
                 "load -; choose print",
                 true,
                 {},
                 {Edition::Full, "2", "6", "100", false}},
        PrintRow{"CtrlP",
                 "load -; key 0 1 Text1 p",
                 true,
                 {},
                 {Edition::Full, "2", "6", "100", false}},
        PrintRow{"AnswerOnB4AtTwo",
                 "load -; choose sheetAnswer; choose paperB4; choose scaleTwo; "
                 "choose print",
                 true,
                 {Paper::kB4, 2, SheetVersion::kAnswer},
                 {Edition::Full, "2", "6", "100", false}},
        PrintRow{"ChoosingIsNotPrinting",
                 "load -; choose paperA3; choose scaleHalf",
                 false,
                 {Paper::kA3, 0.5, SheetVersion::kQuestion},
                 {}},
        PrintRow{"TheBoxesAsTypedAndThePhase",
                 "load -; type Text1 0.5e1; type Text2 x; click Command7; "
                 "choose sheetAnswer; choose sheetQuestion; choose print",
                 true,
                 {},
                 {Edition::Full, "0.5e1", "x", "100", true}},
        PrintRow{"SixEdition",
                 "load -; choose paperB5; key 0 1 - P",
                 true,
                 {Paper::kB5, 1, SheetVersion::kQuestion},
                 {Edition::Six, "2", "6", "100", false}}),
    wave::testing::RowName());

INSTANTIATE_TEST_SUITE_P(
    Rows, FigureLinkTest,
    ::testing::Values(
        FigureLinkRow{"Textbook", "figure=textbook", Figure::kTextbook},
        FigureLinkRow{"Standard", "figure=standard", Figure::kStandard},
        FigureLinkRow{"None", "wavelength=3", Figure::kStandard},
        FigureLinkRow{"Capitals", "figure=TEXTBOOK", Figure::kStandard},
        FigureLinkRow{"Markup", "figure=%3Cscript%3Etextbook",
                      Figure::kStandard},
        FigureLinkRow{"Empty", "figure=", Figure::kStandard},
        FigureLinkRow{"AnUnknownSecondPassedOver", "figure=textbook&figure=1",
                      Figure::kTextbook}),
    wave::testing::RowName());

// A window of 300 × 200 at ratio 2 still gets a frame of the form's 682 × 2 device pixels. A NaN
// ratio gives a frame 1366 device pixels wide for a 1366-wide window, as at ratio 1. A smaller
// window afterwards keeps the 1366 × 650 already drawn.
TEST(FormModelTest, TheFrameIsNeverSmallerThanTheWindowNorShrinks) {
  Model m;
  Play(m.model, "resize 300 200 2");
  EXPECT_EQ(m.model.frame().deviceWidth(), 682 * 2);
  Play(m.model, "resize 1366 650 nan");
  EXPECT_EQ(m.model.frame().deviceWidth(), 1366);
  Play(m.model, "resize 700 500 1");
  EXPECT_EQ(m.model.frame().deviceWidth(), 1366) << "what was drawn stays";
  EXPECT_EQ(m.model.frame().deviceHeight(), 650);
}

// Guarded runs the given work and turns a thrown exception into a failure: the exception's message
// between two fixed lines, the clock stopped, and every later event changing nothing. The front
// therefore stays at 1000 as loaded, and the description stays clean text.
TEST(FormModelTest, AFailureStopsTheClockAndEndsEveryEvent) {
  Model m;
  Play(m.model, "load -");
  const FormView& v =
      m.model.Guarded([] { throw std::runtime_error("壊れた"); });
  EXPECT_TRUE(v.Changed(FormView::kFailure));
  EXPECT_EQ(v.failure,
            "実行時エラーが発生しました。\n壊れた\nプログラムを終了します。");
  EXPECT_EQ(v.intervalMs, 0);
  EXPECT_EQ(Play(m.model, "tick; click Command3").changed, 0u);
  EXPECT_EQ(m.model.scene().FrontRadius, 1000);
  EXPECT_TRUE(wave::testing::IsCleanText(m.model.Description()));
}

// The words a learner meets in English, each where a fault would show: a
// caption, a state, a description with numbers, P's readout in phase and
// in opposite phase, the speed, the menu, the failure.
struct EnglishRow {
  // read picks the words under test from the model or the last view; english is what they must
  // say.
  const char* name;
  const char* script;  // after "load - lang=en"
  std::function<std::string(FormModel&, const FormView&)> read;
  const char* english;
};

// Returns the first switch shown for the control, or null when there is none; the rows dereference
// the result without a check.
const FormView::Switch* SwitchOf(const FormView& v, ControlId id) {
  for (const FormView::Switch& s : v.switches) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

class EnglishTest : public ::testing::TestWithParam<EnglishRow> {};

TEST_P(EnglishTest, ReadsAsAnEnglishLessonDoes) {
  Model m;
  Play(m.model, "load - lang=en");
  const FormView v = Play(m.model, GetParam().script);
  EXPECT_EQ(GetParam().read(m.model, v), GetParam().english);
}

// P midway between the sources, 2.5 wavelengths from each.
constexpr const char* kMidway =
    "click Command3; press 366.6666667 400; release";

// With P midway, at 366.67 by 400 pixels, each source is 2.5 wavelengths away and the waves have
// not yet arrived. On the line between the sources with opposite phase, 1.5 wavelengths from each,
// seven steps let both waves arrive, and the readout calls it destructive.
INSTANTIATE_TEST_SUITE_P(
    Words, EnglishTest,
    ::testing::Values(
        EnglishRow{"ACaption", "",
                   [](FormModel& m, const FormView&) {
                     return m.view().words.controls[1].caption;
                   },
                   "Antinodal"},
        EnglishRow{"AState", "click Command1",
                   [](FormModel&, const FormView& v) {
                     return SwitchOf(v, ControlId::kCommand1)->description;
                   },
                   "Show or hide the antinodal lines. Now shown"},
        EnglishRow{"ThePhaseLabel", "click Command7",
                   [](FormModel&, const FormView& v) { return v.phaseCaption; },
                   "Opposite"},
        EnglishRow{
            "TheDescription", "click Command3",
            [](FormModel& m, const FormView&) { return m.Description(); },
            "Wavelength 2, distance between the sources 6 (3 "
            "wavelengths), in phase. Antinodal lines hidden. Nodal "
            "lines hidden. Crest meets crest at 0 points, trough "
            "meets trough at 0."},
        EnglishRow{
            "TheReadoutInPhase", kMidway,
            [](FormModel&, const FormView& v) { return v.probe.readout; },
            "AP = 2.50λ  BP = 2.50λ  |AP − BP| = 0.00λ → once both "
            "arrive, constructive (antinodal line m = 0)\nThe waves "
            "from A and B have not reached P yet"},
        EnglishRow{"TheReadoutInOppositePhase",
                   // on the line between the sources, once both arrived
                   "click Command7; press 366.6666667 266.6666667; release; "
                   "click Command3; click Command3; click Command3; click "
                   "Command3; click Command3; click Command3; click Command3",
                   [](FormModel& m, const FormView&) {
                     return m.view().probe.readout;
                   },
                   "AP = 1.50λ  BP = 1.50λ  |AP − BP| = 0.00λ → destructive "
                   "(nodal line m = 0)"},
        EnglishRow{"TheSpeed", "speed 300",
                   [](FormModel&, const FormView& v) {
                     return v.speedWords + " / " + v.speedDescription;
                   },
                   "300 ms / Change how fast the waves move; further right is "
                   "faster. Now one frame every 300 ms"},
        EnglishRow{"TheMenu", "",
                   [](FormModel& m, const FormView&) {
                     return m.view().menu[1].group + ": " +
                            m.view().menu[1].caption + ". " +
                            m.view().menuDescription;
                   },
                   "View: Surface. Opens the menu: the water view, the "
                   "figure, the sound and graph at P, the lines' orders, the "
                   "size, full screen, the picture, printing a worksheet and "
                   "the language. Now "
                   "Lines and rings only"},
        EnglishRow{"AFailure", "",
                   [](FormModel& m, const FormView&) {
                     return m
                         .Guarded([] { throw std::runtime_error("broken"); })
                         .failure;
                   },
                   "A run-time error occurred.\nbroken\nThe program will "
                   "close."}),
    testing::RowName());

// The menu switches the words both ways: Japanese comes back word for word,
// the change is told, and the link keeps the language once chosen.
TEST(FormModelTest, TheMenuSwitchesTheLanguageAndBack) {
  // One model goes to English and back. The change flags words, announce, states and menu, the
  // readout switches language, and the Japanese description returns word for word. The default
  // language is not written into the link, but either language is once it has been chosen. A
  // second model shows a load's language list, de,en-GB, choosing English.
  Model english, japanese;
  Play(japanese.model,
       "load -; click Command3; press 366.6666667 400; release");
  const std::string before = japanese.model.Description();
  const FormView loaded = japanese.model.view();
  EXPECT_EQ(loaded.setup.find("lang="), std::string::npos)
      << "the default is not written";
  const FormView to = Play(japanese.model, "choose language-en");
  EXPECT_TRUE(to.Changed(FormView::kWords | FormView::kAnnounce |
                         FormView::kStates | FormView::kMenu));
  EXPECT_EQ(to.words.language, "en");
  EXPECT_NE(to.setup.find("lang=en"), std::string::npos);
  EXPECT_EQ(to.probe.readout.rfind("AP = 2.50λ  BP", 0), 0u);
  const FormView back = Play(japanese.model, "choose language-ja");
  EXPECT_EQ(japanese.model.Description(), before);
  EXPECT_EQ(back.words.language, "ja");
  EXPECT_EQ(back.words.controls[1].caption, "腹線");
  EXPECT_NE(back.setup.find("lang=ja"), std::string::npos);
  // The browser's or the desktop's languages choose where no link does.
  EXPECT_EQ(Play(english.model, "load de,en-GB").words.language, "en");
}

}  // namespace
}  // namespace wave::window
