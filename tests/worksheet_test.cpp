// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/worksheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace wave {
namespace {

// Laid out by hand: landscape, 10 mm margins and a 22 mm heading; a unit
// is 500 twips, so 1 cm a unit is 50 twips a millimetre; the picture's
// centre is the sources' midpoint, 4000 + 250·d twips across, 4000 down.
struct LayoutRow {
  const char* name;
  Paper paper;
  double cm, separation;
  double width, height, pictureWidth, pictureHeight, twipsPerMm, originX,
      originY;
};
const LayoutRow kLayouts[] = {
    {"a4_1cm", Paper::kA4, 1, 6, 297, 210, 277, 168, 50, 5500 - 138.5 * 50,
     4000 - 84 * 50},
    {"a4_half_cm", Paper::kA4, 0.5, 6, 297, 210, 277, 168, 100,
     5500 - 138.5 * 100, 4000 - 84 * 100},
    {"b5_2cm", Paper::kB5, 2, 3, 257, 182, 237, 140, 25, 4750 - 118.5 * 25,
     4000 - 70 * 25},
    {"b4", Paper::kB4, 1, 6, 364, 257, 344, 215, 50, 5500 - 172 * 50,
     4000 - 107.5 * 50},
    {"a3", Paper::kA3, 1, 6, 420, 297, 400, 255, 50, 5500 - 200 * 50,
     4000 - 127.5 * 50},
    // Any other scale is 1 cm; a distance it cannot centre on centres A.
    {"scale_3_is_1", Paper::kA4, 3, 6, 297, 210, 277, 168, 50,
     5500 - 138.5 * 50, 4000 - 84 * 50},
    {"scale_nan_is_1", Paper::kA4, std::numeric_limits<double>::quiet_NaN(), 6,
     297, 210, 277, 168, 50, 5500 - 138.5 * 50, 4000 - 84 * 50},
    {"infinite_distance", Paper::kA4, 1,
     std::numeric_limits<double>::infinity(), 297, 210, 277, 168, 50,
     4000 - 138.5 * 50, 4000 - 84 * 50},
};

class SheetLayoutTest : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(SheetLayoutTest, LiesAsWorkedOutByHand) {
  const LayoutRow& r = GetParam();
  const SheetLayout l = LayOutSheet({r.paper, r.cm}, r.separation);
  EXPECT_EQ(l.widthMm, r.width);
  EXPECT_EQ(l.heightMm, r.height);
  EXPECT_EQ(l.picture.width, r.pictureWidth);
  EXPECT_EQ(l.picture.height, r.pictureHeight);
  EXPECT_DOUBLE_EQ(l.twipsPerMm, r.twipsPerMm);
  EXPECT_DOUBLE_EQ(l.originX, r.originX);
  EXPECT_DOUBLE_EQ(l.originY, r.originY);
  EXPECT_LE(l.heading.top + l.heading.height, l.picture.top);
}

INSTANTIATE_TEST_SUITE_P(Rows, SheetLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return info.param.name; });

std::uint32_t Grey(std::uint32_t argb) { return argb & 0xFF; }

// Centres of the dark runs along a row at least `wide` pixels long: on the
// row of the sources, where every front crosses at right angles, a pen's
// width across, these are the sources' marks.
std::vector<double> WideMarks(const SheetPicture& p, int y, double wide) {
  std::vector<double> marks;
  int from = -1;
  for (int x = 0; x <= p.width; ++x) {
    const bool dark =
        x < p.width && Grey(p.pixels[static_cast<std::size_t>(y) * p.width +
                                     static_cast<std::size_t>(x)]) < 128;
    if (dark && from < 0) from = x;
    if (!dark && from >= 0) {
      if (x - from >= wide) marks.push_back((from + x - 1) / 2.0);
      from = -1;
    }
  }
  return marks;
}

// At distance 5.5 and wavelength 2 no front of one source crosses the row
// where a front of the other does: the sources' marks alone are wide, d
// centimetres apart, and centred.
TEST(SheetPictureTest, SourcesLieTheDistanceTypedApartInCentimetres) {
  struct Row {
    double cm;
    double dpi;
  };
  for (const Row row : {Row{1, 150}, Row{2, 200}, Row{0.5, 300}}) {
    const SheetSetup setup{Paper::kA4, row.cm, SheetVersion::kQuestion};
    const SheetInputs inputs{Edition::Full, "2", "5.5", "100", false};
    const SheetPicture p =
        DrawSheetPicture(setup, LayOutSheet(setup, 5.5), row.dpi, inputs);
    const double pxPerMm = row.dpi / 25.4;
    const std::vector<double> marks = WideMarks(p, p.height / 2, 2 * pxPerMm);
    ASSERT_EQ(marks.size(), 2u) << "scale " << row.cm;
    EXPECT_NEAR((marks[1] - marks[0]) / pxPerMm, 55 * row.cm, 0.55 * row.cm)
        << "scale " << row.cm;
    EXPECT_NEAR((marks[0] + marks[1]) / 2, p.width / 2.0, 2);
    EXPECT_NEAR(p.width / pxPerMm, 277, 0.5);
  }
}

// Black, white and greys only, so that a copier keeps what the printer
// printed; the answer adds the lines: in phase, the central antinodal line
// runs down the middle.
TEST(SheetPictureTest, GreysOnlyAndTheAnswerAddsTheLines) {
  const SheetSetup question{Paper::kB5, 1, SheetVersion::kQuestion};
  SheetSetup answer = question;
  answer.version = SheetVersion::kAnswer;
  const SheetInputs inputs{Edition::Full, "2", "6", "100", false};
  for (const SheetSetup& s : {question, answer}) {
    const SheetPicture p = DrawSheetPicture(s, LayOutSheet(s, 6), 96, inputs);
    for (const std::uint32_t argb : p.pixels) {
      ASSERT_EQ((argb >> 16) & 0xFF, argb & 0xFF);
      ASSERT_EQ((argb >> 8) & 0xFF, argb & 0xFF);
    }
    int darkRows = 0;
    for (int y = 0; y < p.height; ++y) {
      const auto row = static_cast<std::size_t>(y) * p.width;
      int darkest = 255;
      for (int x = p.width / 2 - 1; x <= p.width / 2; ++x) {
        darkest = std::min<int>(darkest, Grey(p.pixels[row + x]));
      }
      darkRows += darkest < 64;
    }
    if (s.version == SheetVersion::kAnswer) {
      EXPECT_GT(darkRows, p.height * 9 / 10);
    } else {
      EXPECT_LT(darkRows, p.height / 4);
    }
  }
}

// Whatever the boxes hold, a sheet is drawn (hostile texts draw what the
// window would: the marks at least).
TEST(SheetPictureTest, AnyTextsDrawASheet) {
  const SheetSetup setup{Paper::kA4, 1, SheetVersion::kAnswer};
  for (const char* text : {"abc", "0", "-2", "1e308", "nan", "<b>", ""}) {
    const SheetInputs inputs{Edition::Six, text, text, text, true};
    const SheetPicture p = DrawSheetPicture(
        setup, LayOutSheet(setup, std::strtod(text, nullptr)), 50, inputs);
    EXPECT_EQ(p.pixels.size(), static_cast<std::size_t>(p.width) * p.height)
        << text;
  }
}

// The answer's orders: each label says the order of the line it stands on,
// worked out again from the path difference where it stands; inside the
// picture and apart. The question has none.
TEST(SheetPictureTest, TheAnswerSaysEachLinesOrderWhereItLeaves) {
  struct Row {
    const char* wavelength;
    double d, cm;
    bool antiphase;
    std::size_t atLeast;
  };
  for (const Row row :
       {Row{"2", 5.5, 1, false, 7}, Row{"1.5", 6, 1, true, 8},
        Row{"1", 4, 2, false, 7}, Row{"0.8", 9, 0.5, true, 20}}) {
    SheetSetup setup{Paper::kA4, row.cm, SheetVersion::kAnswer};
    const SheetLayout layout = LayOutSheet(setup, row.d);
    const SheetInputs inputs{Edition::Full, row.wavelength,
                             std::to_string(row.d), "100", row.antiphase};
    const SheetPicture p = DrawSheetPicture(setup, layout, 40, inputs);
    EXPECT_GE(p.orders.size(), row.atLeast) << row.wavelength;
    const double lambda = std::stod(row.wavelength);
    const MmBox& pic = layout.picture;
    for (std::size_t i = 0; i < p.orders.size(); ++i) {
      const window::LineLabel& l = p.orders[i];
      const window::PixelBox& b = l.box;
      EXPECT_GE(b.left, pic.left);
      EXPECT_GE(b.top, pic.top);
      EXPECT_LE(b.left + b.width, pic.left + pic.width);
      EXPECT_LE(b.top + b.height, pic.top + pic.height);
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(b.Meets(p.orders[j].box, 0)) << l.text;
      }
      // Units from A, which lies 8 units right of the form's corner.
      const auto units = [&](double mm, double origin, double from) {
        return (origin + (mm)*layout.twipsPerMm) / 500 - from;
      };
      const double x =
          units(b.left + b.width / 2 - pic.left, layout.originX, 8);
      const double y = units(b.top + b.height / 2 - pic.top, layout.originY, 8);
      const double difference =
          std::fabs(std::hypot(x, y) - std::hypot(x - row.d, y)) / lambda;
      const int m = std::stoi(l.text.substr(l.text.find('=') + 1));
      const bool whole = l.antinodal != row.antiphase;
      EXPECT_NEAR(difference, m + (whole ? 0 : 0.5), 0.2) << l.text;
    }
    setup.version = SheetVersion::kQuestion;
    EXPECT_TRUE(DrawSheetPicture(setup, layout, 40, inputs).orders.empty());
  }
}

TEST(SheetHeadingTest, SaysTheSetUpTheScaleAndLeavesAName) {
  const SheetSetup setup{Paper::kA4, 0.5, SheetVersion::kAnswer};
  const auto lines = SheetHeading(setup, {Edition::Full, "2", "6", "100", true},
                                  text::Catalog::Source());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("解答"), std::string::npos);
  EXPECT_NE(lines[1].find("逆位相"), std::string::npos);
  EXPECT_NE(lines[1].find("0.5 cm"), std::string::npos);
  EXPECT_NE(lines[2].find("名前"), std::string::npos);
  // The six-button edition has no opposite phase.
  const auto six = SheetHeading(setup, {Edition::Six, "2", "6", "100", true},
                                text::Catalog::Source());
  EXPECT_NE(six[1].find("同位相"), std::string::npos);
}

}  // namespace
}  // namespace wave
