// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/frame/frame_rasteriser.h"

namespace wave::testing {

// Every device pixel of the last frame flushed, row by row.
inline std::vector<std::uint32_t> Picture(const FrameRasteriser& f) {
  return {f.pixels(),
          f.pixels() +
              static_cast<std::ptrdiff_t>(f.deviceWidth()) * f.deviceHeight()};
}

}  // namespace wave::testing
