// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/frame/line_batcher.h"

namespace wave {

// The slow path of Add: it runs when the colour or pen changes, when no batch is open, or when the
// pen is broken and the segment has to be cut into dashes.
void LineBatcher::AddAnew(Point from, Point to, Color color, std::uint32_t rgb,
                          const Pen& pen, int width, int height, double dpr) {
  if (!open_.open || open_.color != color || open_.width != pen.width ||
      open_.style != pen.style) {
    // The open batch is queued before the new one begins, so lines still lie in the order they
    // were called.
    End();
    open_.color = color;
    open_.rgb = rgb;
    open_.width = pen.width;
    open_.style = pen.style;
    dashes_ = Dashes(pen.Solid() ? kSolid : pen.style, pen.Width());
    // With nothing pending, every batch queued so far has run, so storage is reused from the first
    // batch.
    if (!queue_.pending()) queued_ = 0;  // none is pointed at
    // A new batch is allocated only when every existing one is still waiting in the queue.
    if (queued_ == batches_.size()) {
      batches_.push_back(std::make_unique<SegmentBatch>());
    }
    Batch().Clear();
    Batch().Fit(width, height);
    open_.open = true;
  } else if (from.x != open_.end.x || from.y != open_.end.y) {
    // A segment that starts away from where the last one ended restarts the pattern, so dashes do
    // not carry across a gap.
    dashes_.Restart();
  }
  open_.end = to;
  // The width is at least one logical pixel, scaled to device pixels: width 0 at dpr 2 gives 2.
  const double penWidth = pen.Width() * dpr;
  if (pen.Solid()) {
    Batch().AddSegment(from.x * dpr, from.y * dpr, to.x * dpr, to.y * dpr,
                       penWidth);
    return;
  }
  dashed_.clear();
  dashes_.Along(from, to, dashed_);
  for (const auto& [a, b] : dashed_) {
    Batch().AddSegment(a.x * dpr, a.y * dpr, b.x * dpr, b.y * dpr, penWidth);
  }
}

void LineBatcher::Close() {
  open_.open = false;
  if (Batch().empty()) return;
  // A kept batch is covered into a new mask and that mask is queued, so the batch is cleared for
  // reuse and queued_ stays put.
  if (keep_ != nullptr) {
    queue_.Land();  // the workers cover it
    Batch().Prepare();
    LineLayer::Mask& kept = keep_->emplace_back();
    kept.rgb = open_.rgb;
    Batch().CoverInto(kept.coverage, pool_);
    Batch().Clear();
    queue_.Lay(kept.coverage, kept.rgb);
    return;
  }
  // The batch itself waits in the queue, so queued_ moves the next fill to other storage.
  queue_.LaySegments(Batch(), open_.rgb);
  ++queued_;
}

}  // namespace wave
