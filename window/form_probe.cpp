// SPDX-License-Identifier: GPL-3.0-or-later
// The point P: pointer and keys, a finger's long press, its readout, the
// waves at P for the graph and the tone.
#include <algorithm>
#include <cmath>

#include "scene/path_probe.h"
#include "scene/probe_waves.h"
#include "scene/wave_geometry.h"
#include "window/form_model.h"
#include "window/form_parts.h"
#include "window/overlays.h"

namespace wave::window {

using form::SpeedRange;

// A finger's press waits: held still, it opens the menu instead (Hold).
void FormModel::Press(PixelPoint at, bool touch) {
  hold_.reset();
  if (qr_) return ShowQr(false);  // the click that closes it, nothing more
  if (touch) {
    hold_ = PendingHold{probe_.at(), at};
    ++view_.holdSerial;
    view_.holdMs = kHoldMs;
    view_.changed |= FormView::kHold;
  }
  ProbeMoved(probe_.Press({mapping_.ToTwips(at.x), mapping_.ToTwips(at.y)}));
}

void FormModel::Drag(PixelPoint at) {
  if (hold_ &&
      std::hypot(at.x - hold_->at.x, at.y - hold_->at.y) > kHoldSlackPx) {
    hold_.reset();
  }
  ProbeMoved(probe_.Drag({mapping_.ToTwips(at.x), mapping_.ToTwips(at.y)}));
}

void FormModel::Release() {
  hold_.reset();
  ProbeMoved(probe_.Release());
}

void FormModel::Cancel() {
  hold_.reset();
  probe_.Cancel();
}

// Only the wait of the press still held counts: an older one is stale.
void FormModel::Hold(int serial) {
  if (!hold_ || serial != view_.holdSerial) return;
  OpenMenu(hold_->at);
}

void FormModel::KeyDown(const KeyPress& key) {
  if (!view_.keyboard) {
    view_.keyboard = true;
    view_.changed |= FormView::kKeyboard;
  }
  if (qr_ && key.key == Key::kEscape) {
    ShowQr(false);
    view_.keyTaken = true;
    return;
  }
  if (ZoomKey(key)) {
    view_.keyTaken = true;
    return;
  }
  // The speed bar's page keys step by its large step, slower downwards.
  if (key.focus == ControlId::kSpeedBar && !key.otherModifier &&
      (key.key == Key::kPageUp || key.key == Key::kPageDown)) {
    const int step = key.key == Key::kPageUp ? -SpeedRange::kLargeStepMs
                                             : SpeedRange::kLargeStepMs;
    MoveSpeed(view_.speedMs + step);
    view_.keyTaken = true;
    return;
  }
  // Ctrl+P (Cmd+P) prints the worksheet, not the page with its buttons.
  if (key.key == Key::kP && key.otherModifier) {
    Print();
    view_.keyTaken = true;
    return;
  }
  if (key.key == Key::kS && !key.otherModifier && !IsTextBox(key.focus)) {
    Toggle(MenuChoice::kTone);
    view_.keyTaken = true;
    return;
  }
  bool taken = false;
  ProbeMoved(probe_.Key(key, KeyPlace(), taken));
  view_.keyTaken = taken;
}

// Between the sources, or the client area's middle when that is not in it.
TwipPoint FormModel::KeyPlace() const {
  const double mid = WaveGeometry::MidpointX(scene_.Separation);
  const double midPx = mapping_.ToLogical(mid);
  if (midPx >= 0 && midPx < clientWidthPx_) {
    return {mid, WaveGeometry::kSourceY};
  }
  return {mapping_.ToTwips(clientWidthPx_ / 2),
          mapping_.ToTwips(clientHeightPx_ / 2)};
}

// Each move is told, not each tick: the description holds the readout
// while P is there.
void FormModel::ProbeMoved(bool moved) {
  if (!moved) return;
  UpdateProbe();
  UpdateGraph();
  UpdateTone();
  UpdateSetup();
  view_.changed |=
      FormView::kProbe | FormView::kDescription | FormView::kAnnounce;
}

// P's readout, measured and placed under P (over it at the bottom).
void FormModel::UpdateProbe() {
  FormView::Probe next = view_.probe;
  next.shown = probe_.at().has_value();
  if (next.shown) {
    const TwipPoint at = *probe_.at();
    next.xPx = mapping_.ToLogical(at.x);
    next.yPx = mapping_.ToLogical(at.y);
    next.readout = DescribeProbe(ReadProbe(scene_, at.x, at.y), *words_);
    const PixelBox size =
        Readout::Size(Lines(next.readout), view_.words.face, measure_);
    // With the graph, the two are placed as one block, so that neither is
    // pushed onto the other at an edge.
    const double graph = graph_ ? kGraphGapPx + kGraphHeightPx : 0;
    const auto [left, top] = ProbeControl::ReadoutPlace(
        next.xPx, next.yPx, std::max(size.width, graph_ ? kGraphWidthPx : 0),
        size.height + graph, clientWidthPx_, clientHeightPx_);
    next.readoutBox = {left, top >= next.yPx ? top : top + graph, size.width,
                       size.height};
  } else {
    next.readout.clear();
  }
  const FormView::Probe& was = view_.probe;
  if (next.shown == was.shown && next.xPx == was.xPx && next.yPx == was.yPx &&
      next.readout == was.readout && next.readoutBox == was.readoutBox) {
    return;
  }
  view_.probe = std::move(next);
  view_.changed |= FormView::kProbe;
}

// Beside the readout, on the side away from P: under it when it lies under
// P, over it when over; inside the client area.
void FormModel::UpdateGraph() {
  FormView::Graph next;
  next.shown = graph_ && view_.probe.shown;
  if (next.shown) {
    const TwipPoint at = *probe_.at();
    const ProbeWaves::Traces t =
        ProbeWaves(scene_, at.x, at.y).Trace(kGraphPoints, kGraphPeriods);
    next.a = t.a;
    next.b = t.b;
    next.sum = t.sum;
    const FormView::Probe& p = view_.probe;
    const PixelBox& r = p.readoutBox;
    const bool under = r.top >= p.yPx;
    const double top = under ? r.top + r.height + kGraphGapPx
                             : r.top - kGraphGapPx - kGraphHeightPx;
    next.box = {
        std::clamp(r.left, 0.0, std::max(0.0, clientWidthPx_ - kGraphWidthPx)),
        std::clamp(top, 0.0, std::max(0.0, clientHeightPx_ - kGraphHeightPx)),
        kGraphWidthPx, kGraphHeightPx};
  }
  const FormView::Graph& was = view_.graph;
  if (next.shown == was.shown && next.box == was.box && next.a == was.a &&
      next.b == was.b && next.sum == was.sum) {
    return;
  }
  view_.graph = std::move(next);
  view_.changed |= FormView::kGraph;
}

// The tone at P: how loud, the swing of the water at P over its greatest.
void FormModel::UpdateTone() {
  FormView::Tone next;
  next.on = tone_;
  if (tone_ && probe_.at()) {
    next.level = ProbeWaves(scene_, probe_.at()->x, probe_.at()->y).Swing() / 2;
  }
  if (next.on == view_.tone.on && next.level == view_.tone.level) return;
  view_.tone = next;
  view_.changed |= FormView::kTone;
}

}  // namespace wave::window
