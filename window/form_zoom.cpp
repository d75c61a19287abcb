// SPDX-License-Identifier: GPL-3.0-or-later
// The form's size on the screen: the window's client area, the scale the
// whole form is shown at (its own size, a factor, or fitted), full screen.
#include <algorithm>
#include <cmath>

#include "window/form_model.h"
#include "window/form_parts.h"
#include "window/setup_link.h"

namespace wave::window {

// The client area in the window's logical pixels, which a resize reports.
void FormModel::Resize(double widthPx, double heightPx,
                       double devicePixelRatio) {
  if (!(devicePixelRatio > 0) || !std::isfinite(devicePixelRatio)) {
    devicePixelRatio = 1;
  }
  const auto side = [](double wanted, double fallback) {
    return std::isfinite(wanted) && wanted > 0
               ? std::min(wanted, kLargestSidePx)
               : fallback;
  };
  windowWidthPx_ = side(widthPx, windowWidthPx_);
  windowHeightPx_ = side(heightPx, windowHeightPx_);
  Relayout(std::clamp(devicePixelRatio, 0.25, 8.0));
}

// Fitted, the form's client area fills the window's as far as its
// proportions allow; the rest of the window, to the right or below, shows
// more of the picture, as a larger window does at the form's own size.
double FormModel::FittedZoom(double widthPx, double heightPx) const {
  const double fit =
      std::min(widthPx / mapping_.ToLogical(layout_.clientWidthTwips),
               heightPx / mapping_.ToLogical(layout_.clientHeightTwips));
  return std::clamp(fit, kLeastFit, kGreatestFit);
}

double FormModel::Zoom() const {
  return fullScreen_ || zoom_ == SetupLink::kFit
             ? FittedZoom(windowWidthPx_, windowHeightPx_)
             : zoom_;
}

// The frame covers the window in the form's pixels, each drawn as zoom ×
// the screen's device pixels: the picture at the screen's own resolution,
// pens and dots scaled with it. At one scale the frame never shrinks (what
// was drawn stays); at another the instant is drawn again.
void FormModel::Relayout(double devicePixelRatio) {
  const double zoom = Zoom();
  const bool rescaled =
      zoom != view_.zoom || devicePixelRatio != mapping_.devicePixelRatio;
  mapping_.devicePixelRatio = devicePixelRatio;
  clientWidthPx_ = windowWidthPx_ / zoom;
  clientHeightPx_ = windowHeightPx_ / zoom;
  const FrameRasteriser::Size now = frame_->size();
  const FrameRasteriser::Size least = LayoutSize();
  // A hair under a whole pixel is that pixel.
  const auto cover = [](double px) {
    return static_cast<int>(std::ceil(px - 1e-6));
  };
  const FrameRasteriser::Size wanted{
      std::max({cover(clientWidthPx_), least.width, rescaled ? 0 : now.width}),
      std::max(
          {cover(clientHeightPx_), least.height, rescaled ? 0 : now.height}),
      devicePixelRatio * zoom};
  if (wanted.width != now.width || wanted.height != now.height ||
      wanted.devicePixelRatio != now.devicePixelRatio) {
    frame_->Resize(wanted);
    view_.changed |= FormView::kSize | FormView::kPicture;
  }
  const PixelPoint area{std::max(windowWidthPx_, least.width * zoom),
                        std::max(windowHeightPx_, least.height * zoom)};
  if (area != view_.area) {
    view_.area = area;
    view_.changed |= FormView::kSize;
  }
  // Within the form's client area the picture is the form's own; a pixel
  // more or less is rounding.
  const double shownWidth = mapping_.ToTwips(clientWidthPx_);
  const double shownHeight = mapping_.ToTwips(clientHeightPx_);
  const double slack = mapping_.twipsPerPixel();
  const bool beyond = shownWidth > layout_.clientWidthTwips + slack ||
                      shownHeight > layout_.clientHeightTwips + slack;
  scene_.ShowBeyondForm(
      beyond ? std::optional<VisibleArea>({0, 0, shownWidth, shownHeight})
             : std::nullopt);
  bool drew = false;
  if (zoom != view_.zoom) {
    view_.zoom = zoom;
    view_.changed |= FormView::kZoom | FormView::kOverlay;
  }
  if (rescaled && scene_.drawn()) {
    scene_.RedrawFrame();
    drew = true;
  }
  Settle(drew);
}

FrameRasteriser::Size FormModel::LayoutSize() const {
  return {std::max(1, mapping_.ToPixels(layout_.clientWidthTwips)),
          std::max(1, mapping_.ToPixels(layout_.clientHeightTwips)), 1};
}

void FormModel::ChooseZoom(double zoom) {
  zoom_ = zoom;
  Relayout(mapping_.devicePixelRatio);
  UpdateSetup();
}

void FormModel::AskFullScreen(bool full) {
  if (!fullScreenAvailable_) return;
  view_.fullScreen = full;
  view_.changed |= FormView::kFullScreen;
}

// What the front end reports once the screen has changed (Esc in a
// browser leaves full screen without asking).
void FormModel::ScreenChanged(int state) {
  fullScreenAvailable_ = state >= 0;
  fullScreen_ = state > 0;
  view_.fullScreen = fullScreen_;
  view_.menu.clear();  // shown afresh: an item may be available no more
  Relayout(mapping_.devicePixelRatio);
}

// F11 fills the screen or leaves it, as Esc leaves it; Z fits the form or
// gives it its own size, but not in a box, which keeps what is typed.
bool FormModel::ZoomKey(const KeyPress& key) {
  if (key.otherModifier) return false;
  if (key.key == Key::kF11 || (key.key == Key::kEscape && fullScreen_)) {
    AskFullScreen(key.key == Key::kF11 && !fullScreen_);
    return fullScreenAvailable_;
  }
  if (key.key == Key::kZ && !IsTextBox(key.focus)) {
    ChooseZoom(zoom_ == SetupLink::kFit ? 1 : SetupLink::kFit);
    return true;
  }
  return false;
}

}  // namespace wave::window
