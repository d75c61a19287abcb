// SPDX-License-Identifier: GPL-3.0-or-later
// The water four pixels at a time with WebAssembly's 128-bit lanes: the
// same operations as the SSE2 file's, lane for lane.
#include <wasm_simd128.h>

#include "raster/pixels/water_field.h"
#include "raster/pixels/water_lanes.h"

namespace wave::lanes {
namespace {

// Four-float lane operations for the shared PhaseRowWith and AmplitudeRowWith templates.
// Comparisons yield lanes of all ones or all zeros, and these are used as masks.
struct Four {
  using F = v128_t;
  using M = v128_t;
  static constexpr int kWidth = 4;
  static void Store(float* to, F v) { wasm_v128_store(to, v); }
  static F Set(float v) { return wasm_f32x4_splat(v); }
  static F Add(F a, F b) { return wasm_f32x4_add(a, b); }
  static F Sub(F a, F b) { return wasm_f32x4_sub(a, b); }
  static F Mul(F a, F b) { return wasm_f32x4_mul(a, b); }
  static F Sqrt(F a) { return wasm_f32x4_sqrt(a); }
  static F Abs(F a) { return wasm_f32x4_abs(a); }
  static M Le(F a, F b) { return wasm_f32x4_le(a, b); }
  static M Lt(F a, F b) { return wasm_f32x4_lt(a, b); }
  static M Gt(F a, F b) { return wasm_f32x4_gt(a, b); }
  // bitselect takes a's bits where m is set and b's elsewhere, so the result is a wherever the
  // comparison held.
  static F Select(M m, F a, F b) { return wasm_v128_bitselect(a, b, m); }
  static F Trunc(F a) { return wasm_f32x4_trunc(a); }
  // Pixel centres of four columns: x = 10 gives 10.5, 11.5, 12.5, 13.5.
  static F Columns(int x) {
    return wasm_f32x4_add(
        wasm_f32x4_convert_i32x4(
            wasm_i32x4_add(wasm_i32x4_splat(x), wasm_i32x4_make(0, 1, 2, 3))),
        wasm_f32x4_splat(0.5f));
  }
};

}  // namespace

void PhaseRowFour(const WaterField& f, bool b, int y, int x0, int count,
                  std::int8_t* out) {
  // The row work lies in the shared template, with Four's operations filling it in.
  PhaseRowWith<Four>(f, b, y, x0, count, out);
}
void PhaseRowEight(const WaterField& f, bool b, int y, int x0, int count,
                   std::int8_t* out) {
  // There is no eight-lane form here, so the eight-pixel entry runs the four-lane path.
  PhaseRowFour(f, b, y, x0, count, out);
}

void AmplitudeRowFour(const WaterField& f, int y, int width,
                      std::uint8_t* out) {
  AmplitudeRowWith<Four>(f, y, width, out);
}
void AmplitudeRowEight(const WaterField& f, int y, int width,
                       std::uint8_t* out) {
  AmplitudeRowFour(f, y, width, out);
}

// Eight pixels a turn: each pixel's A pair and B pair against the four
// multipliers in one dot product of 16-bit lanes.
void MixSurfaceFour(const std::int8_t* pairsA, const std::int8_t* pairsB,
                    int count, const SurfaceMix& mix,
                    const std::uint32_t* colours, std::uint32_t* out) {
  // The multipliers repeat per pixel, so the dot product of a pixel's 16-bit pair gives k0·cos +
  // k1·sin in one 32-bit lane; kB does the same for B's pair with k2 and k3.
  const v128_t kA = wasm_i16x8_make(mix.k[0], mix.k[1], mix.k[0], mix.k[1],
                                    mix.k[0], mix.k[1], mix.k[0], mix.k[1]);
  const v128_t kB = wasm_i16x8_make(mix.k[2], mix.k[3], mix.k[2], mix.k[3],
                                    mix.k[2], mix.k[3], mix.k[2], mix.k[3]);
  // Adding 128 before the shift by 8 rounds to nearest, and middle centres the level: a sum of
  // 25600 gives 100, so level 228; a sum of 0 gives 128.
  const v128_t round = wasm_i32x4_splat(128), middle = wasm_i32x4_splat(128);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    // Each 16-byte load holds eight pixels' pairs, two bytes per pixel for each source.
    const v128_t a = wasm_v128_load(pairsA + i * kPairBytes);
    const v128_t b = wasm_v128_load(pairsB + i * kPairBytes);
    const auto levels = [&](v128_t a16, v128_t b16) {
      const v128_t sum = wasm_i32x4_add(wasm_i32x4_dot_i16x8(a16, kA),
                                        wasm_i32x4_dot_i16x8(b16, kB));
      return wasm_i32x4_add(wasm_i32x4_shr(wasm_i32x4_add(sum, round), 8),
                            middle);
    };
    // The signed bytes are widened to 16 bits: the low half covers pixels 0–3, the high half
    // pixels 4–7.
    const v128_t low =
        levels(wasm_i16x8_extend_low_i8x16(a), wasm_i16x8_extend_low_i8x16(b));
    const v128_t high = levels(wasm_i16x8_extend_high_i8x16(a),
                               wasm_i16x8_extend_high_i8x16(b));
    // Saturating narrowing clamps to 0..255.
    const v128_t packed = wasm_i16x8_narrow_i32x4(low, high);
    // The narrowing clamps each level to 0..255 in bytes 0–7, so a level of 300 reads 255 and −5
    // reads 0.
    const v128_t bytes = wasm_u8x16_narrow_i16x8(packed, packed);
    std::uint32_t* to = out + i;
    // Each pixel's level, 0..255, indexes colours.
    to[0] = colours[wasm_u8x16_extract_lane(bytes, 0)];
    to[1] = colours[wasm_u8x16_extract_lane(bytes, 1)];
    to[2] = colours[wasm_u8x16_extract_lane(bytes, 2)];
    to[3] = colours[wasm_u8x16_extract_lane(bytes, 3)];
    to[4] = colours[wasm_u8x16_extract_lane(bytes, 4)];
    to[5] = colours[wasm_u8x16_extract_lane(bytes, 5)];
    to[6] = colours[wasm_u8x16_extract_lane(bytes, 6)];
    to[7] = colours[wasm_u8x16_extract_lane(bytes, 7)];
  }
  // The last count mod 8 pixels go through the plain path from the same offsets: count 13 gives 8
  // pixels here and 5 plain.
  MixSurfacePlain(pairsA + i * kPairBytes, pairsB + i * kPairBytes, count - i,
                  mix, colours, out + i);
}
void MixSurfaceEight(const std::int8_t* pairsA, const std::int8_t* pairsB,
                     int count, const SurfaceMix& mix,
                     const std::uint32_t* colours, std::uint32_t* out) {
  MixSurfaceFour(pairsA, pairsB, count, mix, colours, out);
}

}  // namespace wave::lanes
