// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/line_orders.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "scene/wave_geometry.h"

namespace wave::window {
namespace {

// Scene geometry is in units; this factor turns it into twips.
constexpr double kUnit = WaveGeometry::kTwipsPerUnit;
constexpr double kMarginPx = 3;
constexpr double kGapPx = 2;
// A label crowded at the bottom may be lifted by at most this many rows along its line.
constexpr int kRowsUp = 2;

// ExitOf fills xPx and yPx in twips from the area's corner. PlaceLineOrders converts them to
// logical pixels only afterwards.
struct Candidate {
  std::int64_t m;
  bool antinodal;
  double xPx, yPx;  // where the line leaves
  enum class Side { kBottom, kLeft, kRight, kEnd } side;
  double A, B;  // the branch, in units about the midpoint
  int sign;
};

// Where the lower half of one branch of the hyperbola x²/A² − y²/B² = 1
// (units about the midpoint, `sign` its side) leaves the client area.
// `xM` and `y0` the midpoint, from the area's corner.
bool ExitOf(double A, double B, int sign, double xM, double y0, double widthTw,
            double heightTw, double reach, Candidate& c) {
  // A branch whose vertex lies outside the area's width gets no label.
  const double vertex = xM + sign * kUnit * A;
  if (!(vertex >= 0 && vertex <= widthTw)) return false;
  // This is the distance, in units, from the midpoint to the side the branch opens toward.
  const double toSide = (sign > 0 ? widthTw - xM : xM) / kUnit;
  double u = std::min(reach, toSide);
  Candidate::Side side = toSide < reach ? (sign > 0 ? Candidate::Side::kRight
                                                    : Candidate::Side::kLeft)
                                        : Candidate::Side::kEnd;
  // With A = 0 the central line runs straight down from the midpoint to the bottom.
  if (A == 0) {
    u = 0;
    side = Candidate::Side::kBottom;
  } else if (B > 0) {
    // Solving the hyperbola at depth Y below the sources gives x = A·√(1 + (Y/B)²), and down is
    // Y·A/B. For example, A = 1, B = 1 and a depth of 3 units give toBottom = √10 ≈ 3.16. The
    // bottom wins only when it is reached within u.
    const double down = (heightTw - y0) / kUnit * (A / B);
    const double toBottom = std::sqrt(A * A + down * down);
    if (toBottom <= u) {
      u = toBottom;
      side = Candidate::Side::kBottom;
    }
  }
  // When B is not positive, the branch is degenerate and is taken to run level with the sources at
  // y0.
  const double y =
      A == 0  ? heightTw
      : B > 0 ? y0 + kUnit * (B / A) * std::sqrt(std::max(0.0, u * u - A * A))
              : y0;
  c.xPx = xM + sign * kUnit * u;
  c.yPx = std::min(y, heightTw);
  c.side = side;
  // Non-finite results, for example from B near zero, reject the candidate.
  return std::isfinite(c.xPx) && std::isfinite(c.yPx);
}

PixelBox BoxAt(const Candidate& c, const std::string& text, double widthPx,
               double heightPx) {
  // Digits and the sign in a proportional face: about 0.6 em each.
  const double w = 0.6 * kLabelFontPx * static_cast<double>(text.size()) + 6;
  const double h = kLabelFontPx + 4;
  PixelBox b{c.xPx - w / 2, c.yPx - h / 2, w, h};
  switch (c.side) {
    case Candidate::Side::kBottom:
      b.top = heightPx - kMarginPx - h;
      break;
    case Candidate::Side::kRight:
      b.left = widthPx - kMarginPx - w;
      break;
    case Candidate::Side::kLeft:
      b.left = kMarginPx;
      break;
    case Candidate::Side::kEnd:
      b.top = c.yPx + kGapPx;  // just below the line's last point
      break;
  }
  // Every side is clamped at the end, so a box placed by side or line end still keeps kMarginPx
  // from the client area's edges.
  b.left = std::clamp(b.left, kMarginPx, widthPx - kMarginPx - w);
  b.top = std::clamp(b.top, kMarginPx, heightPx - kMarginPx - h);
  return b;
}

}  // namespace

// Each box is grown by the gap, and the comparisons are strict. Boxes exactly gap apart do not
// meet; closer ones do.
bool PixelBox::Meets(const PixelBox& o, double gap) const {
  return left < o.left + o.width + gap && o.left < left + width + gap &&
         top < o.top + o.height + gap && o.top < top + height + gap;
}

std::vector<LineLabel> PlaceLineOrders(const WaveScene& scene,
                                       const ScreenMapping& mapping,
                                       double clientWidthPx,
                                       double clientHeightPx,
                                       const std::vector<PixelBox>& avoid,
                                       const OrderReach& reach) {
  std::vector<LineLabel> placed;
  const double lambda = scene.Wavelength;
  const double d = scene.Separation;
  // A wavelength or separation that is zero, negative or NaN gives no labels.
  if (!(lambda > 0) || !(d > 0) || !std::isfinite(d)) return placed;
  // The midpoint and the source height are shifted so that they count from the area's corner.
  const double xM = WaveGeometry::MidpointX(d) - reach.originX;
  const double y0 = WaveGeometry::kSourceY - reach.originY;
  const double widthTw = mapping.ToTwips(clientWidthPx);
  const double heightTw = mapping.ToTwips(clientHeightPx);
  std::vector<Candidate> candidates;
  // The antinodal family is gathered before the nodal one. The scene supplies each family's
  // members in order, which the early break below relies on.
  for (const bool antinodal : {true, false}) {
    for (const double a : scene.LineMembers(antinodal ? SceneSwitch::kAntinodal
                                                      : SceneSwitch::kNodal)) {
      // A is half the path difference. For example, a = 1 with λ = 2 units gives A = 1.
      const double A = a * lambda / 2;
      // The line farthest in is beyond the area: so are the rest.
      if (kUnit * A > std::max(xM, widthTw - xM)) break;
      // The foci are the sources, d/2 from the midpoint, so B² = (d/2)² − A². For example, d = 4
      // and A = 1 give B = √3. B is clamped to 0 once A reaches d/2.
      const double B = std::sqrt(std::max(0.0, d * d / 4 - A * A));
      for (const int sign : {-1, 1}) {
        if (A == 0 && sign < 0) continue;  // the central line is one
        // Nodal members are half-integers, and the floor gives their order: a = 1.5 gives m = 1.
        Candidate c{static_cast<std::int64_t>(std::floor(a)),
                    antinodal,
                    0,
                    0,
                    Candidate::Side::kBottom,
                    A,
                    B,
                    sign};
        if (ExitOf(A, B, sign, xM, y0, widthTw, heightTw, reach.units, c)) {
          c.xPx = mapping.ToLogical(c.xPx);
          c.yPx = mapping.ToLogical(c.yPx);
          candidates.push_back(c);
        }
      }
    }
  }
  // Lower orders come first, and within an order the antinodal line comes first, since false sorts
  // before true. Stability keeps the left branch before the right.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& p, const Candidate& q) {
                     return std::tuple(p.m, !p.antinodal) <
                            std::tuple(q.m, !q.antinodal);
                   });
  // A box is free only if it fits the width with both margins, and meets neither a control box nor
  // a label already placed.
  const auto free = [&](const PixelBox& box) {
    const auto meets = [&](const PixelBox& b) { return box.Meets(b, kGapPx); };
    return box.width + 2 * kMarginPx <= clientWidthPx &&
           std::none_of(avoid.begin(), avoid.end(), meets) &&
           std::none_of(placed.begin(), placed.end(),
                        [&](const LineLabel& l) { return meets(l.box); });
  };
  for (const Candidate& c : candidates) {
    LineLabel label{"m = " + std::to_string(c.m), c.antinodal, {}};
    label.box = BoxAt(c, label.text, clientWidthPx, clientHeightPx);
    // Crowded at the bottom: a row or two up the same line, on it.
    for (int row = 1; !free(label.box) && row <= kRowsUp; ++row) {
      if (c.side != Candidate::Side::kBottom || c.B <= 0) break;
      PixelBox up = label.box;
      up.top -= row * (up.height + kGapPx);
      const double y = mapping.ToTwips(up.top + up.height / 2);
      // The box centre's depth below the sources, in units of B, gives v. The branch there is at u
      // = A·√(1 + v²), so the box is recentred on the line.
      const double v = (y - y0) / (kUnit * c.B);
      // A centre at or above the sources is not on the lower half of the branch.
      if (v <= 0) break;
      const double u = c.A * std::sqrt(1 + v * v);
      if (u > reach.units) break;
      up.left = mapping.ToLogical(xM + c.sign * kUnit * u) - up.width / 2;
      if (up.left < kMarginPx || up.left + up.width > clientWidthPx - kMarginPx)
        break;
      if (free(up)) label.box = up;
    }
    // A label that found no free place is dropped.
    if (free(label.box)) placed.push_back(std::move(label));
  }
  return placed;
}

}  // namespace wave::window
