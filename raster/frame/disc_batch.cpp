// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/frame/disc_batch.h"

#include <numbers>

namespace wave {

// A colour change from the last disc counts a turn; area is summed as reach squared, with π
// applied once in Take: radius 3 with a pen 2 wide adds 16.
void DiscBatch::Add(const Disc& disc) {
  if (!discs_.empty() && discs_.back().color != disc.color) ++turns_;
  discs_.push_back(disc);
  const double reach = disc.radius + disc.pen.Width() / 2.0;
  area_ += reach * reach;
}

void DiscBatch::Clear() {
  discs_.clear();
  area_ = 0;
  turns_ = 0;
}

const std::vector<DiscBatch::Disc>& DiscBatch::Take(double imageArea,
                                                    Way& way) {
  // Swapping reuses the storage handed over last time for the next batch.
  taken_.clear();
  taken_.swap(discs_);
  const double area = area_ * std::numbers::pi;
  area_ = 0;
  // Piling needs runs longer than kRunLength on average: 100 discs with 20 turns pass (80 < 100),
  // but 100 discs with 25 turns fail.
  const bool runs = turns_ * kRunLength < taken_.size();
  turns_ = 0;
  const double meanArea = area / static_cast<double>(taken_.size());
  if (runs && ((area > kPiledOverdraw * imageArea &&
                meanArea > std::numbers::pi * kPiledRadius * kPiledRadius) ||
               area > kDeepOverdraw * imageArea)) {
    way = Way::kPiled;
  } else if (taken_.size() >= kOccludedDots && area > imageArea) {
    way = Way::kShowing;
  } else {
    way = Way::kEach;
  }
  return taken_;
}

}  // namespace wave
