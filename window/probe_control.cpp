// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/probe_control.h"

#include <algorithm>
#include <cmath>

namespace wave::window {

// Only the three text boxes count; an empty focus (the picture has it) compares unequal to each,
// so it is never a box.
bool IsTextBox(const std::optional<form::ControlId>& focus) {
  using form::ControlId;
  return focus == ControlId::kWavelengthBox ||
         focus == ControlId::kDistanceBox || focus == ControlId::kDotSizeBox;
}

double ProbeControl::PixelsBetween(TwipPoint a, TwipPoint b) const {
  // Straight-line distance between the two points, turned from twips into logical pixels by the
  // mapping so that the hit test works at any screen scale.
  return mapping_.ToLogical(std::hypot(a.x - b.x, a.y - b.y));
}

bool ProbeControl::Press(TwipPoint twips) {
  pressing_ = true;
  pressedAt_ = twips;
  // A hit lies within 8 + 3 = 11 logical pixels of P; with no P placed, no press can hit it.
  pressedOnProbe_ =
      at_ && PixelsBetween(*at_, twips) <= kRingRadiusPx + kHitSlackPx;
  // A press on P changes nothing yet: the following Drag or Release decides whether it moves or
  // removes P.
  if (pressedOnProbe_) return false;
  at_ = twips;
  return true;
}

bool ProbeControl::Drag(TwipPoint twips) {
  if (!pressing_) return false;
  // Manhattan distance from the press, in logical pixels: a move of 2 right and 2 down counts 4,
  // which passes kDragPx of 3.
  const double moved = mapping_.ToLogical(std::fabs(twips.x - pressedAt_.x) +
                                          std::fabs(twips.y - pressedAt_.y));
  if (pressedOnProbe_ && moved < kDragPx) return false;  // not yet a drag
  // From here on this press is a drag, so the Release that ends it does not remove P; a press on
  // free picture follows every move at once.
  pressedOnProbe_ = false;
  at_ = twips;
  return true;
}

bool ProbeControl::Release() {
  const bool removes = pressing_ && pressedOnProbe_;  // a click on P
  pressing_ = false;
  pressedOnProbe_ = false;
  if (removes) at_.reset();
  return removes;
}

bool ProbeControl::Key(const KeyPress& key, TwipPoint keyPlace, bool& taken) {
  taken = false;
  // Esc is handled before the focus check, so it removes P even while a box has the focus.
  if (key.otherModifier) return false;
  if (key.key == Key::kEscape && at_) {
    at_.reset();
    taken = true;
    return true;
  }
  if (IsTextBox(key.focus)) return false;  // what is typed is the box's
  if (key.key == Key::kP) {
    at_ = keyPlace;
    taken = true;
    return true;
  }
  if (!at_ || key.focus == form::ControlId::kSpeedBar) return false;
  // 2 logical pixels a step, 20 with Shift, turned into twips; y grows downward, so Up subtracts.
  const double step = mapping_.ToTwips(kStepPx * (key.shift ? kShiftSteps : 1));
  TwipPoint to = *at_;
  switch (key.key) {
    case Key::kLeft:
      to.x -= step;
      break;
    case Key::kRight:
      to.x += step;
      break;
    case Key::kUp:
      to.y -= step;
      break;
    case Key::kDown:
      to.y += step;
      break;
    // Every other key is left to the form, and P stays where it was.
    default:
      return false;
  }
  at_ = to;
  taken = true;
  return true;
}

std::pair<double, double> ProbeControl::ReadoutPlace(double xPx, double yPx,
                                                     double widthPx,
                                                     double heightPx,
                                                     double clientWidthPx,
                                                     double clientHeightPx) {
  const double gap = kRingRadiusPx + kReadoutGapPx;
  double top = yPx + gap;
  // Below P by ring radius plus gap (12 px), else above it. With P at y 500, a 30 px readout and a
  // 520 px area: 512 + 30 > 520, so top = 500 − 12 − 30 = 458.
  if (top + heightPx > clientHeightPx) top = yPx - gap - heightPx;
  // The room is floored at 0, so a readout larger than the area sits at its left or top edge
  // instead of clamping with inverted bounds.
  const auto within = [](double v, double room) {
    return std::clamp(v, 0.0, std::max(0.0, room));
  };
  return {std::round(within(xPx - widthPx / 2, clientWidthPx - widthPx)),
          std::round(within(top, clientHeightPx - heightPx))};
}

}  // namespace wave::window
