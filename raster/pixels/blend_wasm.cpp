// SPDX-License-Identifier: GPL-3.0-or-later
// Blending four pixels at a time with WebAssembly's 128-bit lanes: the
// same operations as the SSE2 file's, lane for lane.
#include <wasm_simd128.h>

#include <cstring>

#include "raster/pixels/span_lanes.h"

namespace wave::lanes {
namespace {

void BlendSpanFour(std::uint32_t* row, int count, const std::uint8_t* levels,
                   std::uint32_t colour) {
  int i = 0;
  const v128_t full = wasm_i16x8_splat(255);
  const v128_t all = wasm_i16x8_splat(256);
  const v128_t src = wasm_u16x8_extend_low_u8x16(
      wasm_i32x4_splat(static_cast<std::int32_t>(colour)));
  // Never past the span: a store reaching into pixels a later span reads
  // holds that read back.
  for (; i + 4 <= count; i += 4) {
    std::int32_t four;
    std::memcpy(&four, levels + i, 4);
    v128_t a = wasm_u16x8_extend_low_u8x16(wasm_i32x4_make(four, 0, 0, 0));
    a = wasm_i16x8_sub(a, wasm_i16x8_eq(a, full));  // 255 is 256
    a = wasm_i16x8_shuffle(a, a, 0, 8, 1, 9, 2, 10, 3, 11);
    const v128_t dst = wasm_v128_load(row + i);
    const auto mix = [&](v128_t d, v128_t alpha) {
      return wasm_u16x8_shr(
          wasm_i16x8_add(wasm_i16x8_mul(src, alpha),
                         wasm_i16x8_mul(d, wasm_i16x8_sub(all, alpha))),
          8);
    };
    const v128_t lo = mix(wasm_u16x8_extend_low_u8x16(dst),
                          wasm_i32x4_shuffle(a, a, 0, 4, 1, 5));
    const v128_t hi = mix(wasm_u16x8_extend_high_u8x16(dst),
                          wasm_i32x4_shuffle(a, a, 2, 6, 3, 7));
    wasm_v128_store(row + i, wasm_u8x16_narrow_i16x8(lo, hi));
  }
  BlendSpanPlain(row, i, count, levels, colour);
}

}  // namespace

void LaySpansFour(const PixelBuffer& buffer, const CoverageRuns& coverage,
                  std::uint32_t colour, int dx, int dy, SpanRange spans) {
  ForEachSpan(
      buffer, coverage, dx, dy, spans,
      [colour](std::uint32_t* row, int count, const std::uint8_t* levels) {
        BlendSpanFour(row, count, levels, colour);
      });
}

void LaySpansEight(const PixelBuffer& buffer, const CoverageRuns& coverage,
                   std::uint32_t colour, int dx, int dy, SpanRange spans) {
  LaySpansFour(buffer, coverage, colour, dx, dy, spans);
}

bool HasEight() { return false; }

}  // namespace wave::lanes
