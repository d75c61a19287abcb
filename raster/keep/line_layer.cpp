// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/keep/line_layer.h"

#include <algorithm>

namespace wave {

LineLayer::Reuse LineLayer::Close(int width, int height) {
  open_ = false;
  keepMasks_ = false;
  if (moving_) return CloseMoving(width, height);
  // Every kept call matched and none differed, and there was something to match: lines, or settled
  // water alone.
  const bool repeated = calls_.empty() && matched_ == keptCalls_.size() &&
                        (matched_ > 0 || keptUnder_.has_value());
  if (repeated && under_ == keptUnder_ && width == kept_.width() &&
      height == kept_.height()) {
    if (kept_.complete()) return Reuse::kWhole;
    // A layer kept in part needs the calls back in calls_ to lay them on its missing rows.
    Diverge();  // the calls, to lay again
    return Reuse::kInPart;
  }
  // The calls matched but the water or size changed, so the matched prefix returns to calls_ to be
  // drawn.
  if (calls_.empty() && matched_ > 0) Diverge();
  return Reuse::kNone;
}

LineLayer::Reuse LineLayer::CloseMoving(int width, int height) {
  const bool repeated = calls_.empty() && matched_ > 0 &&
                        matched_ == keptCalls_.size() && width == masksWidth_ &&
                        height == masksHeight_;
  if (repeated && !masks_.empty()) return Reuse::kMasks;
  if (calls_.empty() && matched_ > 0) Diverge();
  masks_.clear();
  masksWidth_ = width;
  masksHeight_ = height;
  // Seen twice: likely to stay while the water moves on.
  keepMasks_ = repeated;
  // This frame's calls become the ones the next frame is matched against.
  keptCalls_ = calls_;
  return Reuse::kNone;
}

void LineLayer::Keep(const PixelBuffer& out, std::uint32_t background) {
  kept_.Keep(out, background);
  // The image now serves, so masks of an earlier moving frame are dropped.
  masks_.clear();
  keptCalls_ = calls_;
  keptUnder_ = under_;
}

void LineLayer::Forget() {
  keptCalls_.clear();
  masks_.clear();
  masksWidth_ = masksHeight_ = 0;
  keptUnder_.reset();
  kept_.Clear();
}

}  // namespace wave
