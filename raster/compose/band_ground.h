// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/pixels/pixels.h"

namespace wave {

// What a band may start from besides a fill or a copy: rows its owner lays
// afresh (the water under the rings), asked for band by band.
class BandGround {
 public:
  virtual ~BandGround() = default;
  // Lays rows [top, bottom) of `out`; called from any worker, each band's
  // rows once.
  virtual void Lay(const PixelBuffer& out, int top, int bottom) = 0;
};

}  // namespace wave
