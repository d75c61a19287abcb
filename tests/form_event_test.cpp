// SPDX-License-Identifier: GPL-3.0-or-later
// The one reading of an event line, for the page, the replay and the tests:
// each verb as the page writes it, and nonsense read as nothing.
#include "window/form_event.h"

#include <gtest/gtest.h>

#include "full/controls.h"
#include "six/controls.h"
#include "tests/row_name.h"

namespace wave::window {
namespace {

using Kind = FormEvent::Kind;
using form::ControlId;

// One line as the page writes it and the event it must read as. Fields past the kind have
// defaults, so a row spells out only as far as the last field it sets; for a row read as nothing,
// only the kind is looked at.
struct EventRow {
  const char* name;
  const char* line;
  Kind kind;
  ControlId control = ControlId::kCommand1;
  const char* text = "";
  double x = 0, y = 0;
  int value = 0;
};

class ParseEventTest : public ::testing::TestWithParam<EventRow> {};

// Every row is read against the full edition's layout, so control names resolve there; a kNone
// result returns before the other fields, which is why rejected rows give only the kind.
TEST_P(ParseEventTest, ReadsTheLineAsThePageWroteIt) {
  const EventRow& row = GetParam();
  const FormEvent e = ParseEvent(row.line, full::kForm1);
  EXPECT_EQ(e.kind, row.kind);
  if (row.kind == Kind::kNone) return;
  EXPECT_EQ(e.control, row.control);
  EXPECT_EQ(e.text, row.text);
  EXPECT_EQ(e.x, row.x);
  EXPECT_EQ(e.y, row.y);
  EXPECT_EQ(e.value, row.value);
}

// The worked rows: after "type Text3" the text is the rest of the line past one space, " 1 2 ";
// "speed 1e300" is held at 1000000000; "resize 900 700 2" puts 900 and 700 in x and y; "resize x
// 700" still reads, leaving x at 0 for the model to judge; a load's fragment becomes the text. A
// missing, trailing-letter, NaN or infinite number, an unknown name or verb, and an empty line all
// read as nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParseEventTest,
    ::testing::Values(
        EventRow{"Tick", "tick", Kind::kTick},
        EventRow{"ClickByName", "click Command7", Kind::kClick,
                 ControlId::kCommand7},
        EventRow{"TypeKeepsItsBlanks", "type Text3  1 2 ", Kind::kType,
                 ControlId::kText3, " 1 2 "},
        EventRow{"TypeNothing", "type Text1", Kind::kType, ControlId::kText1},
        EventRow{"Leave", "leave Text2", Kind::kLeave, ControlId::kText2},
        EventRow{"Speed", "speed 350", Kind::kSpeed, {}, "", 0, 0, 350},
        EventRow{"SpeedAbsurdIsBounded",
                 "speed 1e300",
                 Kind::kSpeed,
                 {},
                 "",
                 0,
                 0,
                 1000000000},
        EventRow{"Press", "press 10.5 -3", Kind::kPress, {}, "", 10.5, -3},
        EventRow{"Drag", "drag 1 2", Kind::kDrag, {}, "", 1, 2},
        EventRow{"Hold", "hold 7", Kind::kHold, {}, "", 0, 0, 7},
        EventRow{"Menu", "menu 30 40", Kind::kMenu, {}, "", 30, 40},
        EventRow{"Resize", "resize 900 700 2", Kind::kResize, {}, "", 900, 700},
        EventRow{"ResizeNonsenseLeftToTheModel",
                 "resize x 700",
                 Kind::kResize,
                 {},
                 "",
                 0,
                 700},
        EventRow{"LoadLanguagesAndFragment",
                 "load en-US,ja a=1&b=2",
                 Kind::kLoad,
                 {},
                 "a=1&b=2"},
        EventRow{"NoSuchControl", "click Command9", Kind::kNone},
        EventRow{"ControlOfTheOtherEdition", "click Label9", Kind::kNone},
        EventRow{"NoNumber", "press x 3", Kind::kNone},
        EventRow{"NotANumber", "press nan 3", Kind::kNone},
        EventRow{"Infinite", "drag inf 3", Kind::kNone},
        EventRow{"TrailingLetters", "hold 3x", Kind::kNone},
        EventRow{"MissingField", "press 3", Kind::kNone},
        EventRow{"NoSuchChoice", "choose <script>", Kind::kNone},
        EventRow{"NoSuchEvent", "explode", Kind::kNone},
        EventRow{"Nothing", "", Kind::kNone}),
    wave::testing::RowName());

// A key line is two flags, shift and then any other modifier, the focused control's name or "-"
// for none, then the key's name; here shift is held, the focus is on HScroll1 and the key is
// ArrowLeft.
TEST(ParseEventTest, KeysTouchChoicesAndLanguages) {
  const FormEvent key = ParseEvent("key 1 0 HScroll1 ArrowLeft", full::kForm1);
  EXPECT_EQ(key.kind, Kind::kKey);
  EXPECT_TRUE(key.key.shift);
  EXPECT_FALSE(key.key.otherModifier);
  EXPECT_EQ(key.key.focus, ControlId::kHScroll1);
  EXPECT_EQ(key.key.key, Key::kLeft);
  // The space key's name is a blank: the rest of the line.
  const FormEvent space = ParseEvent("key 0 1 - ", full::kForm1);
  EXPECT_EQ(space.kind, Kind::kKey);
  EXPECT_FALSE(space.key.focus.has_value());
  EXPECT_EQ(space.key.key, Key::kOther);
  EXPECT_TRUE(space.key.otherModifier);
  // A trailing "touch" after a press's two numbers marks the press as a finger's; without it the
  // press is a mouse's.
  EXPECT_TRUE(ParseEvent("press 1 2 touch", full::kForm1).touch);
  EXPECT_FALSE(ParseEvent("press 1 2", full::kForm1).touch);
  EXPECT_EQ(ParseEvent("choose probeGraph", full::kForm1).choice,
            MenuChoice::kGraph);
  EXPECT_EQ(ParseEvent("choose language-en", full::kForm1).choice,
            LanguageChoice(1));
  // A "-" in place of the language list reads as no languages; otherwise the list is split at its
  // commas.
  EXPECT_EQ(ParseEvent("load - ", full::kForm1).languages.size(), 0u);
  EXPECT_EQ(ParseEvent("load de,en-GB x", full::kForm1).languages,
            (std::vector<std::string>{"de", "en-GB"}));
  // The six-button edition has no Command7.
  EXPECT_EQ(ParseEvent("click Command7", six::kForm1).kind, Kind::kNone);
}

}  // namespace
}  // namespace wave::window
