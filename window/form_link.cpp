// SPDX-License-Identifier: GPL-3.0-or-later
// The load handler and the set-up a link carries.
#include <algorithm>
#include <cmath>
#include <utility>

#include "window/form_model.h"
#include "window/setup_link.h"

namespace wave::window {

using form::SpeedRange;

// The link's language is used only if a catalog knows it, otherwise the browser's list picks one.
// languageChosen_ records which happened, and UpdateSetup writes the language back into the link
// only in the first case.
void FormModel::Load(const FormEvent& e) {
  const SetupLink link = ReadSetupLink(e.text);
  const text::Catalog* chosen =
      link.lang ? text::Catalog::Find(*link.lang) : nullptr;
  languageChosen_ = chosen != nullptr;
  SetLanguage(chosen != nullptr ? *chosen : text::Catalog::Choose(e.languages));
  // Boxes 0, 1 and 2 take the link's wavelength, distance and dots. A field the link lacks leaves
  // the layout's caption.
  for (const auto& [box, value] :
       {std::pair{0, &link.wavelength}, std::pair{1, &link.distance},
        std::pair{2, &link.dots}}) {
    if (*value) {
      texts_[box] = **value;
      view_.changed |= FormView::kTexts;
    }
  }
  // A speed from the link is clamped and rounded before use.
  if (link.speedMs) {
    SetSpeed(SpeedFromLink(*link.speedMs));
  }
  // The link's switches, water and figure are applied after InitScene, onto the initialised scene.
  scene_.InitScene();
  SetInterval(view_.speedMs);
  for (const auto& [which, on] :
       {std::pair{SceneSwitch::kAntinodal, link.antinodal},
        std::pair{SceneSwitch::kNodal, link.nodal},
        std::pair{SceneSwitch::kCrossings, link.crossings},
        std::pair{SceneSwitch::kAntiphase, link.antiphase}}) {
    if (on) scene_.SetSwitch(which, *on);
  }
  if (link.surface) {
    // The link's integer is cast straight to WaterView.
    scene_.Water = static_cast<WaterView>(*link.surface);
  }
  if (link.textbook) {
    scene_.Look = *link.textbook ? Figure::kTextbook : Figure::kStandard;
  }
  if (link.zoom) {
    // The layout is redone at once for the new zoom with the current device ratio.
    zoom_ = *link.zoom;
    Relayout(mapping_.devicePixelRatio);
  }
  if (e.value == 1) AskFullScreen(true);
  for (const auto& [on, field] :
       {std::pair{&graph_, link.graph}, std::pair{&orders_, link.orders},
        std::pair{&key_, link.key}}) {
    if (field) *on = *field;
  }
  // P where the frame shows it; elsewhere it would stand out of sight.
  if (link.probe) {
    const TwipPoint at{link.probe->x, link.probe->y};
    // P is kept only within 0 to the frame's width and height in twips.
    if (at.x >= 0 && at.y >= 0 &&
        at.x <= mapping_.ToTwips(frame_->size().width) &&
        at.y <= mapping_.ToTwips(frame_->size().height)) {
      probe_.Restore(at);
    }
  }
  // Stopped: the first frame at once, as a step would draw it.
  if (link.run && !*link.run) {
    SetInterval(0);
    scene_.StepFrame();
  }
  // This is set before Settle, because UpdateSetup returns early until it is true. Until then no
  // link is written.
  loaded_ = true;
  if (probe_.at()) ProbeMoved(true);
  Settle(true);
  // The first view is shown whole.
  view_.changed |= FormView::kSpeed | FormView::kStates | FormView::kLabel5 |
                   FormView::kMenu | FormView::kWords;
  if (scene_.edition() == Edition::Full) view_.changed |= FormView::kPhase;
}

// The value is clamped to the bar's range, then lround rounds half away from zero. 12.5 gives 13
// when that is in range, and values below the range give kMinimumMs.
int FormModel::SpeedFromLink(double ms) const {
  return static_cast<int>(std::lround(std::clamp(
      ms, double{SpeedRange::kMinimumMs}, double{SpeedRange::kMaximumMs})));
}

void FormModel::UpdateSetup() {
  if (!loaded_) return;
  SetupLink link;
  link.wavelength = texts_[0];
  link.distance = texts_[1];
  link.dots = texts_[2];
  // A switch counts as on only when it holds exactly 1.
  link.antinodal = scene_.ShowAntinodal == 1;
  link.nodal = scene_.ShowNodal == 1;
  link.crossings = scene_.ShowCrossings == 1;
  // The link carries antiphase only in the Full edition.
  if (scene_.edition() == Edition::Full) link.antiphase = scene_.Antiphase == 1;
  link.speedMs = view_.speedMs;
  link.surface = static_cast<int>(scene_.Water);
  // The language, a zoom other than 1 and the textbook figure are written only when set, so the
  // default state leaves them out of the link.
  if (languageChosen_) link.lang = std::string(words_->tag());
  if (zoom_ != 1) link.zoom = zoom_;
  if (scene_.Look == Figure::kTextbook) link.textbook = true;
  if (probe_.at()) {
    // Whole twips: a pixel is fifteen of them.
    link.probe = SetupLink::Point{std::round(probe_.at()->x),
                                  std::round(probe_.at()->y)};
  }
  link.graph = graph_;
  link.orders = orders_;
  link.key = key_;
  // The link's run state comes from the clock's interval: zero means stopped.
  link.run = view_.intervalMs != 0;
  std::string setup = WriteSetupLink(link);
  // An unchanged link raises no flag, so the front end is not told again.
  if (setup == view_.setup) return;
  view_.setup = std::move(setup);
  view_.changed |= FormView::kSetup;
  if (qr_) view_.changed |= FormView::kShare;  // its address with it
}

}  // namespace wave::window
