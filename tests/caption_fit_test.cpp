// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for fitting captions, with a measure worked by hand: a
// caption is as wide as its letters times the size.
#include "controls/caption_fit.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tests/row_name.h"

namespace wave::form {
namespace {

struct FitRow {
  const char* name;
  std::vector<std::string_view> captions;
  double room, start, smallest, step;
  double size;
};

class CaptionFitTest : public ::testing::TestWithParam<FitRow> {};

TEST_P(CaptionFitTest, TakesTheLargestSizeAtWhichAllFit) {
  const FitRow& row = GetParam();
  const auto width = [](std::string_view text, double size) {
    return static_cast<double>(text.size()) * size;
  };
  EXPECT_DOUBLE_EQ(FittingSize(row.captions, row.room, row.start, row.smallest,
                               row.step, width),
                   row.size);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CaptionFitTest,
    ::testing::Values(
        FitRow{"AllFitAtTheStart", {"ab", "abc"}, 36, 12, 5, 1, 12},
        FitRow{"TheLongestDecides", {"ab", "abcd"}, 36, 12, 5, 1, 9},
        FitRow{"ExactlyAsWideFits", {"abc"}, 30, 12, 5, 0.5, 10},
        FitRow{"StepsAreWhole", {"abc"}, 31, 12, 5, 4, 8},
        FitRow{"NeverBelowTheSmallest", {"abcdefghij"}, 10, 12, 5, 1, 5},
        FitRow{
            "AStepPastTheSmallestStopsThere", {"abcdefghij"}, 10, 12, 5, 4, 5},
        FitRow{"NoCaptionsKeepTheStart", {}, 0, 12, 5, 1, 12}),
    wave::testing::RowName());

}  // namespace
}  // namespace wave::form
