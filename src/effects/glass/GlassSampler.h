// The line sampler of glass distortion: two consecutive map rows give every pixel of a row a
// displacement vector (down the map's slope, along one direction with the map value as length,
// or at an angle the map value picks), and the pixel becomes the mean of samples taken along it.
// Also the measure of a map row that normalizes the strength by the map's mean slope.
#pragma once

#include <array>
#include <cstdint>

class picture;
struct user_mask;

enum GlassMapMode : short { kGlassSlope = 1, kGlassDirection = 2, kGlassAngle = 3 };
enum GlassQuality : short { kGlassNearest = 1, kGlassBilinear = 2 };

// What the samples are and where they go.
enum class GlassTargetKind : uint8_t {
  Colour,        // red, green and blue; the top byte stays
  Mask,          // the selected mask channel's value, into the low byte
  Transparency,  // the layer's own transparency, into the top byte
  Moving,        // all four bytes: the transparency moves with the colour
};

struct GlassTarget {
  picture* pic = nullptr;
  picture* canvas_pic = nullptr;  // sampled instead of `pic` when `behind`
  user_mask* mask = nullptr;      // Mask kind
  GlassTargetKind kind = GlassTargetKind::Colour;
  bool behind = false;
  short offset_h = 0, offset_v = 0;  // the layer's place on the canvas, for `behind`
};

// The direction tables: for the fixed direction its sine and cosine (16.16); for the angle mode
// 256 entries of 100 x sine and cosine (16.16) over a full turn, and the direction in table steps.
struct GlassTables {
  int32_t sinang = 0, cosang = 0;
  std::array<int32_t, 256> sintab{}, costab{};
  int32_t angunit = 0;
};
// `direction` in 16.16 radians; only what `map` needs is filled.
GlassTables make_glass_tables(short map, int32_t direction);

// Fills out[0 .. width - 1] for the row whose first pixel is at (x, y) (16.16). `cur` and `prev`
// hold width + 1 map values; `soften` > 0 says the values carry the softening's factor 64.
void gl_line(const GlassTarget& t, int32_t x, int32_t y, const int16_t* cur, const int16_t* prev,
             uint32_t* out, int width, int32_t scale, short nsamples, short map, short quality,
             const GlassTables& tables, int32_t soften);

// The row's part of the mean slope: the slope's length (mode 1), the value (2) or value >> 6 (3).
float gl_account_line(const int16_t* cur, const int16_t* prev, int width, short map);
