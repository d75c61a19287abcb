// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/pixels/pixels.h"

namespace wave {

class WorkerPool;

// What a compositor that lays a frame in bands asks of each kind of shape
// it queues (tiny-skia's Blitter, seen from the other side): its part on a
// band's rows, from any worker and each band once, or the whole of it at
// once. The compositor knows no kind of shape but through this.
class BandShape {
 public:
  // What a band hands each shape: its rows [top, bottom), what later
  // shapes hide wholly (which a ring need not lay), and where a kept
  // coverage's spans stand, moved on as its rows are laid.
  struct Band {
    int top = 0, bottom = 0;
    const CellMask* hidden = nullptr;
    const WholeCells* whole = nullptr;
    std::size_t* cursor = nullptr;
  };
  virtual void LayRows(const PixelBuffer& out, std::uint32_t rgb,
                       const Band& band) const = 0;
  virtual void LayAll(const PixelBuffer& out, std::uint32_t rgb,
                      WorkerPool& pool) const = 0;

 protected:
  ~BandShape() = default;
};

}  // namespace wave
