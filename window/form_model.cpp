// SPDX-License-Identifier: GPL-3.0-or-later
// The form model's door: every event through one dispatch inside the
// failure boundary, the buttons, the clock, the boxes and the bar. The
// other rooms: form_zoom (the size on the screen), form_link (the load and
// the link),
// form_menu, form_words, form_probe (P, the long press, the tone),
// form_overlay (what lies over the frame), form_announce.
#include "window/form_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "window/form_parts.h"

namespace wave::window {
namespace {

using form::ControlRow;
using form::ForEachRow;
using form::SpeedRange;

// A point of the window's at the form's scale.
PixelPoint InForm(const FormEvent& e, double zoom) {
  // Window pixels are divided by the zoom. At zoom 2, x 300 becomes 150 in the form.
  return {e.x / zoom, e.y / zoom};
}

}  // namespace

// A dots-per-inch value that is zero, negative or not finite falls back to 96. scene_ is handed
// *frame_, so frame_ must already be built when scene_ is.
FormModel::FormModel(Edition edition, const form::FormLayout& layout,
                     const Picture& picture)
    : layout_(layout),
      mapping_{picture.dotsPerInch > 0 && std::isfinite(picture.dotsPerInch)
                   ? picture.dotsPerInch
                   : 96,
               1},
      frame_(std::make_unique<FrameRasteriser>(
          LayoutSize(), mapping_.twipsPerPixel(), picture.background,
          picture.workers, picture.order)),
      scene_(edition, *frame_, *this),
      clientWidthPx_(frame_->size().width),
      clientHeightPx_(frame_->size().height),
      windowWidthPx_(clientWidthPx_),
      windowHeightPx_(clientHeightPx_),
      textWidth_(picture.textWidth ? picture.textWidth
                                   : TextWidth(EstimatedTextWidth)),
      buttonFontPx_(picture.buttonFontPx),
      buttonFramePx_(picture.buttonFramePx) {
  qrCode_ = picture.qrCode;
  // The layout's captions seed the boxes. kLabelB's left edge places label 5, and kLabel7 becomes
  // the phase label only in the Full edition.
  ForEachRow(layout_, [this, edition](const ControlRow& row) {
    const int box = BoxIndex(row.id);
    if (box >= 0) texts_[box] = row.caption;
    if (row.id == ControlId::kLabelB) {
      view_.label5LeftTwips = static_cast<float>(row.left);
    }
    if (row.id == ControlId::kLabel7 && edition == Edition::Full) {
      view_.phaseLabel = true;
      view_.phaseCaption = row.caption;
    }
  });
  view_.intervalMs = form::kStoredTimerIntervalMs;
  SetLanguage(*words_);
  SetSpeed(SpeedRange::kStartMs);
  view_.probe.radiusPx = ProbeControl::kRingRadiusPx;
  UpdateSwitches();
  UpdateMenu();
  // The flags raised while setting up are cleared, so nothing counts as changed before the first
  // event.
  view_.changed = 0;
}

FormModel::~FormModel() = default;

// A control that is not a box gets a static empty string, so the returned reference stays valid.
const std::string& FormModel::text(ControlId box) const {
  static const std::string kNone;
  const int index = BoxIndex(box);
  return index < 0 ? kNone : texts_[index];
}

const FormView& FormModel::Handle(const FormEvent& event) {
  // The event and the overlay update both run inside Guarded, and view_ is returned afterwards.
  return Guarded([&] {
    Dispatch(event);
    UpdateOverlay();
  });
}

void FormModel::Dispatch(const FormEvent& e) {
  using Kind = FormEvent::Kind;
  switch (e.kind) {
    case Kind::kLoad:
      return Load(e);
    case Kind::kTick:
      return Tick();
    case Kind::kClick:
      return Click(e.control);
    case Kind::kType:
      return Type(e.control, e.text);
    case Kind::kLeave:
      // Leaving counts only for the boxes, and it marks the box that was left.
      if (BoxIndex(e.control) >= 0) {
        view_.boxLeft = e.control;
        view_.changed |= FormView::kBoxStart;
      }
      return;
    case Kind::kSpeed:
      return MoveSpeed(e.value);
    case Kind::kResize:
      return Resize(e.x, e.y, e.ratio);
    case Kind::kPress:
      return Press(InForm(e, view_.zoom), e.touch);
    case Kind::kDrag:
      return Drag(InForm(e, view_.zoom));
    case Kind::kRelease:
      return Release();
    case Kind::kCancel:
      return Cancel();
    case Kind::kHold:
      return Hold(e.value);
    case Kind::kMenu:
      return OpenMenu(InForm(e, view_.zoom));
    case Kind::kKey:
      return KeyDown(e.key);
    case Kind::kChoose:
      return Choose(e.choice);
    case Kind::kSound:
      return SoundAvailable(e.value == 1);
    case Kind::kScreen:
      return ScreenChanged(e.value);
    case Kind::kSite:
      // The page's own address; a control character would only garble it.
      if (e.text.size() <= 2000 &&
          std::none_of(e.text.begin(), e.text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 32;
          })) {
        site_ = e.text;
      }
      return;
    case Kind::kNone:
      return;
  }
}

void FormModel::Begin() {
  view_.changed = 0;
  view_.keyTaken = false;
}

void FormModel::Fail(std::string_view what) {
  // Failing stops the clock by setting its interval to 0 and raises the failure flag with the
  // clock flag.
  failed_ = true;
  view_.failure = words_->Format(text::Msg::kFailure, {{"what", what}});
  view_.intervalMs = 0;
  view_.changed |= FormView::kFailure | FormView::kClock;
}

void FormModel::SetInterval(int ms) {
  view_.intervalMs = ms;
  view_.changed |= FormView::kClock;
}

void FormModel::Click(ControlId id) {
  // `drew` tells Settle whether the picture changed. Run/stop touches only the clock, the phase
  // switch draws only in the Full edition, and other controls draw nothing.
  bool drew = true;
  switch (id) {
    case ControlId::kAntinodalSwitch:
      scene_.ToggleAntinodal();
      break;
    case ControlId::kNodalSwitch:
      scene_.ToggleNodal();
      break;
    case ControlId::kStep:
      scene_.StepFrame();
      break;
    case ControlId::kCrossingsSwitch:
      scene_.ToggleCrossings();
      break;
    case ControlId::kReset:
      scene_.ResetScene();
      break;
    case ControlId::kRunStop:
      // Run/stop alternates the interval between 0 (stopped) and the bar's speed.
      SetInterval(view_.intervalMs == 0 ? view_.speedMs : 0);
      drew = false;
      break;
    case ControlId::kPhaseSwitch:
      drew = scene_.edition() == Edition::Full;
      if (drew) scene_.TogglePhase();
      break;
    default:
      drew = false;
      break;
  }
  Settle(drew);
}

// A late tick, after the clock stopped, does nothing.
void FormModel::Tick() {
  if (view_.intervalMs == 0) return;
  // Each tick re-arms the clock at the current speed, so a move of the bar takes effect from the
  // next tick.
  SetInterval(view_.speedMs);
  scene_.StepFrame();
  Settle(true);
}

// What a box holds now; read by the next frame.
void FormModel::Type(ControlId box, std::string text) {
  const int index = BoxIndex(box);
  // A control that is not a box, or an unchanged text, does nothing, not even a link update.
  if (index < 0 || texts_[index] == text) return;
  texts_[index] = std::move(text);
  UpdateSetup();
}

void FormModel::MoveSpeed(int intervalMs) {
  // The speed is clamped to the bar's range, and a speed equal to the current one changes nothing.
  const int ms =
      std::clamp(intervalMs, SpeedRange::kMinimumMs, SpeedRange::kMaximumMs);
  if (ms == view_.speedMs) return;
  SetSpeed(ms);
  UpdateSetup();
}

void FormModel::Settle(bool sceneRan) {
  // The switches and the menu are brought up to date before the snapshot, so a change is announced
  // once when the settings differ. The graph, labels and tone follow, and the link comes last so
  // that it holds the settled state.
  if (sceneRan) view_.changed |= FormView::kPicture | FormView::kDescription;
  UpdateSwitches();
  UpdateMenu();
  Settings now = CurrentSettings();
  if (announced_ != now) {
    announced_ = std::move(now);
    view_.changed |= FormView::kDescription | FormView::kAnnounce;
  }
  if (probe_.at()) UpdateProbe();
  UpdateGraph();
  UpdateLabels();
  UpdateTone();
  UpdateSetup();
}

}  // namespace wave::window
