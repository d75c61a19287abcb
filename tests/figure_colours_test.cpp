// SPDX-License-Identifier: GPL-3.0-or-later
// The textbook figure's colours, told apart by every eye: each pair at a
// CIEDE2000 difference of 20 or more for normal vision and as protanopes,
// deuteranopes and tritanopes see them (Machado, Oliveira and Fernandes
// 2009, severity 1: 3 × 3 matrices on linear RGB). The difference formula
// is checked first against Sharma, Wu and Dalal's published pairs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "scene/wave_colours.h"
#include "tests/row_name.h"

namespace wave {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
struct Lab {
  double L, a, b;
};

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// sRGB as an eye with `vision` sees it, in CIELAB (D65).
Lab Seen(Color color, const Matrix* vision) {
  std::array<double, 3> rgb{Linear(RedOf(color)), Linear(GreenOf(color)),
                            Linear(BlueOf(color))};
  if (vision != nullptr) {
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) out[i] += (*vision)[i][j] * rgb[j];
      out[i] = std::clamp(out[i], 0.0, 1.0);
    }
    rgb = out;
  }
  const double X = 0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2];
  const double Y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
  const double Z = 0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2];
  const auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  const double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// CIEDE2000, as Sharma, Wu and Dalal (2005) write it out.
double Difference(Lab p, Lab q) {
  const auto pow7 = [](double v) { return std::pow(v, 7); };
  const double cBar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
  const double g = 0.5 * (1 - std::sqrt(pow7(cBar) / (pow7(cBar) + pow7(25))));
  const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
  const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
  const auto hue = [](double b, double a) {
    if (b == 0 && a == 0) return 0.0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
  double dh = 0;
  if (c1 * c2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dL = q.L - p.L, dC = c2 - c1;
  const double dH = 2 * std::sqrt(c1 * c2) * std::sin(Radians(dh / 2));
  const double lBar = (p.L + q.L) / 2, cBarP = (c1 + c2) / 2;
  double hBar = h1 + h2;
  if (c1 * c2 != 0) {
    if (std::fabs(h1 - h2) <= 180) {
      hBar = (h1 + h2) / 2;
    } else {
      hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
  }
  const double t = 1 - 0.17 * std::cos(Radians(hBar - 30)) +
                   0.24 * std::cos(Radians(2 * hBar)) +
                   0.32 * std::cos(Radians(3 * hBar + 6)) -
                   0.20 * std::cos(Radians(4 * hBar - 63));
  const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
  const double rC = 2 * std::sqrt(pow7(cBarP) / (pow7(cBarP) + pow7(25)));
  const double sL = 1 + 0.015 * (lBar - 50) * (lBar - 50) /
                            std::sqrt(20 + (lBar - 50) * (lBar - 50));
  const double sC = 1 + 0.045 * cBarP, sH = 1 + 0.015 * cBarP * t;
  const double rT = -std::sin(Radians(2 * dTheta)) * rC;
  return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) +
                   std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

struct SharmaRow {
  const char* name;
  Lab p, q;
  double expected;
};

// Rows of the paper's table 1, chosen where its terms differ most.
const SharmaRow kSharma[] = {
    {"blue_hue", {50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
    {"achromatic_against_chromatic", {50, 0, 0}, {50, -1, 2}, 2.3669},
    {"hue_across_zero", {50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
    {"large_difference", {50, 2.5, 0}, {73, 25, -18}, 27.1492},
    {"dark_pair", {2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

class SharmaTest : public ::testing::TestWithParam<SharmaRow> {};

TEST_P(SharmaTest, DifferenceIsThePublishedOne) {
  EXPECT_NEAR(Difference(GetParam().p, GetParam().q), GetParam().expected,
              1e-4);
}

INSTANTIATE_TEST_SUITE_P(Rows, SharmaTest, ::testing::ValuesIn(kSharma),
                         testing::RowName());

// Machado, Oliveira and Fernandes (2009), severity 1.0.
constexpr Matrix kProtan{{{0.152286, 1.052583, -0.204868},
                          {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan{{{0.367322, 0.860646, -0.227968},
                          {0.280085, 0.672501, 0.047413},
                          {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan{{{1.255528, -0.076749, -0.178779},
                          {-0.078411, 0.930809, 0.147602},
                          {0.004733, 0.691367, 0.303900}}};

struct Vision {
  const char* name;
  const Matrix* matrix;
};
const Vision kVisions[] = {{"normal", nullptr},
                           {"protanopia", &kProtan},
                           {"deuteranopia", &kDeutan},
                           {"tritanopia", &kTritan}};

struct Named {
  const char* name;
  Color color;
};
// Every colour the textbook's figure draws that must be told from the
// others: the ground, A, B, the ink (antinodal lines, ●, ○'s outline, the
// sources) and the nodal lines.
const Named kTextbook[] = {{"ground", TextbookColours::kGround},
                           {"A", TextbookColours::kA},
                           {"B", TextbookColours::kB},
                           {"ink", TextbookColours::kInk},
                           {"nodal", TextbookColours::kNodal}};

class FigureColoursTest : public ::testing::TestWithParam<Vision> {};

TEST_P(FigureColoursTest, TextbookPairsDifferByTwentyOrMore) {
  const Vision& vision = GetParam();
  for (std::size_t i = 0; i < std::size(kTextbook); ++i) {
    for (std::size_t j = i + 1; j < std::size(kTextbook); ++j) {
      const double d = Difference(Seen(kTextbook[i].color, vision.matrix),
                                  Seen(kTextbook[j].color, vision.matrix));
      EXPECT_GE(d, 20) << kTextbook[i].name << " and " << kTextbook[j].name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, FigureColoursTest, ::testing::ValuesIn(kVisions),
                         testing::RowName());

// The program's own figure fails a protanope where the guide says (cyan
// troughs on the grey ground, near 6): the simulation is the one meant.
TEST(FigureColoursTest, StandardTroughsFadeForAProtanope) {
  const double d = Difference(Seen(WaveColours::kTroughA, &kProtan),
                              Seen(TextbookColours::kGround, &kProtan));
  EXPECT_NEAR(d, 6.1, 0.2);
  EXPECT_GT(Difference(Seen(WaveColours::kTroughA, nullptr),
                       Seen(TextbookColours::kGround, nullptr)),
            20);
}

}  // namespace
}  // namespace wave
