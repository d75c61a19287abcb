// SPDX-License-Identifier: GPL-3.0-or-later
// What lies over the frame, as the front ends' painters draw it: the
// lines' orders under the controls; P, its readout and graph over them.
#include "window/form_model.h"
#include "window/overlays.h"

namespace wave::window {

using form::ControlRow;
using form::ForEachRow;

// Placed clear of every control and the menu's button.
void FormModel::UpdateLabels() {
  std::vector<LineLabel> labels;
  if (orders_) {
    std::vector<PixelBox> controls;
    ForEachRow(layout_, [&](const ControlRow& row) {
      const double left = row.id == ControlId::kLabelB
                              ? view_.label5LeftTwips
                              : static_cast<double>(row.left);
      controls.push_back({mapping_.ToLogical(left), mapping_.ToLogical(row.top),
                          mapping_.ToLogical(row.width),
                          mapping_.ToLogical(row.height)});
    });
    const MenuPlace& m = kMenuPlace;
    controls.push_back({mapping_.ToLogical(m.left), mapping_.ToLogical(m.top),
                        mapping_.ToLogical(m.width),
                        mapping_.ToLogical(m.height)});
    if (const auto key = KeyBox()) controls.push_back(*key);
    labels = PlaceLineOrders(scene_, mapping_, clientWidthPx_, clientHeightPx_,
                             controls);
  }
  if (labels == view_.labels) return;
  view_.labels = std::move(labels);
  view_.changed |= FormView::kLabels;
}

// At the bottom left of the client area, below the column of buttons.
std::optional<PixelBox> FormModel::KeyBox() const {
  if (!key_) return std::nullopt;
  PixelBox box = FigureKey::Size(KeyRows(scene_.Look, *words_),
                                 view_.words.face, measure_);
  box.left = FigureKey::kMarginPx;
  box.top = clientHeightPx_ - box.height - FigureKey::kMarginPx;
  return box;
}

void FormModel::UpdateOverlay() {
  if (!view_.Changed(FormView::kProbe | FormView::kGraph | FormView::kLabels |
                     FormView::kWords | FormView::kShare)) {
    return;
  }
  const std::string_view face = view_.words.face;
  Overlay next;
  AddLineOrders(next.below, view_.labels, face);
  if (const auto key = KeyBox()) {
    AddKey(next.below, KeyRows(scene_.Look, *words_), *key, face);
  }
  const FormView::Probe& p = view_.probe;
  if (p.shown) {
    AddProbeMark(next.above, {p.xPx, p.yPx}, p.radiusPx);
    AddReadout(next.above, Lines(p.readout), p.readoutBox, face);
  }
  const FormView::Graph& g = view_.graph;
  if (g.shown) {
    AddGraph(next.above, g.box, {g.a, g.b, g.sum, scene_.Look},
             {face, view_.words.graphNow}, measure_);
  }
  if (qr_) AddQr(next.above);
  Bound(next.below, face, measure_);
  Bound(next.above, face, measure_);
  // Each layer repainted only when it changed: a tick moves the graph,
  // seldom the lines' orders.
  if (next.below != view_.overlay.below) {
    view_.changed |= FormView::kOverlayBelow;
    view_.overlay.below = std::move(next.below);
  }
  if (next.above != view_.overlay.above) {
    view_.changed |= FormView::kOverlayAbove;
    view_.overlay.above = std::move(next.above);
  }
}

void FormModel::ShowQr(bool shown) {
  if (shown == qr_) return;
  qr_ = shown;
  view_.changed |=
      FormView::kShare | FormView::kDescription | FormView::kAnnounce;
  Settle(false);
}

// What the card says: the address with the lesson's set-up, and its code
// (when `code` asks for it);
// where no other device can open it, why and what to do instead.
std::string FormModel::QrWords(QrCode* code) const {
  if (site_.empty() || !qrCode_)
    return std::string(words_->Text(text::Msg::kQrNoSite));
  if (site_.starts_with("file:"))
    return std::string(words_->Text(text::Msg::kQrFromDisk));
  const std::string address = site_ + "#" + view_.setup;
  if (code == nullptr) return address;  // said, not drawn: no need of it
  *code = qrCode_(address);
  return code->size > 0 ? address
                        : std::string(words_->Text(text::Msg::kQrTooLong));
}

// Over the middle of what is shown.
void FormModel::AddQr(DisplayList& above) const {
  const PixelBox area{0, 0, windowWidthPx_ / view_.zoom,
                      windowHeightPx_ / view_.zoom};
  QrCode code;
  std::string words = QrWords(&code);
  words += "\n";
  words += words_->Text(text::Msg::kQrClose);
  const std::string_view face = view_.words.face;
  const double room = area.width * 0.8;
  AddQrCard(above, code, BrokenLines(words, room, face, measure_), area, face);
}

}  // namespace wave::window
