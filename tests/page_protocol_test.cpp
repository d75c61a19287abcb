// SPDX-License-Identifier: GPL-3.0-or-later
// What the page and the model say to each other: the table whole, each
// event line read as written, and nonsense read as nothing.
#include "web/page_protocol.h"

#include <gtest/gtest.h>

#include <string>

#include "full/controls.h"
#include "six/controls.h"
#include "tests/row_name.h"
#include "tests/valid_text.h"

namespace wave::web {
namespace {

window::FormModel Model(Edition edition) {
  return window::FormModel(
      edition, edition == Edition::Full ? full::kForm1 : six::kForm1,
      window::FormModel::Picture::In(FrameRasteriser::PixelOrder::kRgba8, 1));
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos;
       ++at) {
    ++n;
  }
  return n;
}

TEST(PageProtocolTest, TheTableGoesToThePageWholeInFocusOrder) {
  for (const auto& [edition, count] :
       {std::pair{Edition::Full, 18 + 27}, std::pair{Edition::Six, 16 + 27}}) {
    auto model = Model(edition);
    const std::string json = ControlsJson(model);
    EXPECT_EQ(Count(json, "\"name\":"), count)
        << "and the menu's items, the languages' among them";
    EXPECT_TRUE(wave::testing::IsCleanText(json));
    // Command1 is the first control to take the focus; Text3 the last.
    EXPECT_LT(json.find("\"Command1\""), json.find("\"Command2\""));
    EXPECT_GT(json.find("\"Text3\""), json.find("\"HScroll1\""));
    EXPECT_NE(json.find("\"name\":\"Label1\",\"left\":184,\"top\":8,"),
              std::string::npos);
    EXPECT_NE(json.find("\"kind\":\"label\",\"caption\":\"波長\""),
              std::string::npos);
    EXPECT_NE(json.find("\"labelFor\":\"Text1\""), std::string::npos);
  }
}

struct LineRow {
  const char* name;
  const char* line;
  const char* answer;  // a part the answer holds, or "" for an empty answer
};

class DispatchTest : public ::testing::TestWithParam<LineRow> {};

TEST_P(DispatchTest, AnswersWithWhatChanged) {
  auto model = Model(Edition::Full);
  Dispatch(model, "load -");
  Dispatch(model, "click Command3");  // the first frame
  const std::string answer = Dispatch(model, GetParam().line);
  if (*GetParam().answer == '\0') {
    EXPECT_EQ(answer, "{}");
  } else {
    EXPECT_NE(answer.find(GetParam().answer), std::string::npos) << answer;
  }
  EXPECT_FALSE(model.failed());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DispatchTest,
    ::testing::Values(
        LineRow{"AStep", "click Command3", "\"picture\":true"},
        LineRow{"ASwitchIsAnnounced", "click Command1", "\"announce\":true"},
        LineRow{"TheClockStops", "click Command6", "\"interval\":0"},
        LineRow{"KeyPFromTheBody", "key 0 0 - p", "\"keyTaken\":true"},
        LineRow{"KeyPInABox", "key 0 0 Text1 p", "{\"keyboard\":true}"},
        LineRow{"TheScreenAskedFor", "choose fullScreen",
                "\"fullScreen\":true"},
        LineRow{"APressDrawsPAboveTheControls", "press 100 50",
                "\"overlay\":[1]"},
        LineRow{"AFingerWaits", "press 100 50 touch", "\"hold\":[600,1]"},
        LineRow{"ABoxLeft", "leave Text2", "\"boxLeft\":\"Text2\""},
        LineRow{"TheMenuAsked", "menu 30 40", "\"openMenu\":[30,40]"},
        LineRow{"ATextWithBlanks", "type Text3 1 2", "dots=1+2"},
        LineRow{"ATextGoesIntoTheLink", "type Text2 8",
                "wavelength=2&distance=8"},
        LineRow{"NoSuchControl", "click Command9", ""},
        LineRow{"NoNumber", "press x 3", ""},
        LineRow{"NoSuchEvent", "explode", ""}, LineRow{"Nothing", "", ""}),
    wave::testing::RowName());

// At a scale every place and size of the page is the window's: twice the
// form's at twice its size (Label1 stands at 184, 8 and Text1's font is
// 19 pixels at the form's own size).
TEST(DispatchTest, AtAScaleThePlacesAreTheWindows) {
  auto model = Model(Edition::Full);
  Dispatch(model, "load - zoom=fit");
  const std::string answer = Dispatch(model, "resize 1364 952 1");
  for (const char* part :
       {"\"zoom\":2", "\"size\":[1364,952]",
        "{\"name\":\"Label1\",\"left\":368,\"top\":16,",
        "{\"name\":\"Text1\",\"left\":464,\"top\":16,\"width\":82,"
        "\"height\":50,\"fontPx\":38}"}) {
    EXPECT_NE(answer.find(part), std::string::npos) << part << " in " << answer;
  }
  // A caption fitted smaller in its box keeps its fit at the scale: the
  // place sent with the scale carries the words' size.
  auto english = Model(Edition::Full);
  Dispatch(english, "load - zoom=fit&lang=en");
  const std::string scaled = Dispatch(english, "resize 1364 952 1");
  const std::string label = "{\"name\":\"Label6\",";
  const std::size_t at = scaled.rfind(label);  // the place, after the words
  ASSERT_NE(at, std::string::npos) << scaled;
  const std::size_t font = scaled.find("\"fontPx\":", at);
  const double px = std::stod(scaled.substr(font + 9));
  double fitted = 0;
  for (const auto& w : english.view().words.controls) {
    if (w.id == form::ControlId::kLabel6) fitted = w.fontPx;
  }
  double table = 0;
  form::ForEachRow(english.layout(), [&](const form::ControlRow& row) {
    if (row.id == form::ControlId::kLabel6) {
      table = form::LookOf(row.font).points * 96 / 72;
    }
  });
  EXPECT_LT(fitted, table) << "Speed is set smaller than the table's size";
  EXPECT_DOUBLE_EQ(px, 2 * fitted);
  // Points come and go in the window's pixels.
  EXPECT_NE(Dispatch(model, "menu 30 40").find("\"openMenu\":[30,40]"),
            std::string::npos);
}

// Fitting moves and sizes the words, never empties them: in the earlier
// edition Label7 names the dots' size, not the phase.
TEST(DispatchTest, AtAScaleNoCaptionGoesEmpty) {
  for (const Edition edition : {Edition::Full, Edition::Six}) {
    auto model = Model(edition);
    const std::string answer = Dispatch(model, "load - zoom=fit") +
                               Dispatch(model, "resize 1364 952 1");
    form::ForEachRow(model.layout(), [&](const form::ControlRow& row) {
      if (row.kind != form::ControlKind::Label) return;
      const std::string name = "{\"name\":\"" + std::string(row.name) + "\"";
      for (std::size_t at = 0;
           (at = answer.find(name, at)) != std::string::npos; ++at) {
        const std::string change = answer.substr(at, answer.find('}', at) - at);
        EXPECT_EQ(change.find("\"caption\":\"\""), std::string::npos) << change;
      }
    });
  }
}

}  // namespace
}  // namespace wave::web
