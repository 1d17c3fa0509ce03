// The line sampler of glass distortion: two consecutive map rows give every pixel of a row a
// displacement vector (down the map's slope, along one direction with the map value as length,
// or at an angle the map value picks), and the pixel becomes the mean of samples taken along it.
// Also the measure of a map row that normalizes the strength by the map's mean slope.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// Rows of the sampled picture kept while a run reads them, so that a bilinear colour sample reads
// its four pixels from here instead of looking up the picture's tiles for each one. The rows live
// in a ring of slots by row number; the picture must not change while it is attached.
class GlassRowCache {
 public:
  // False (nothing attached) for a picture read otherwise: one that wraps, of another plane
  // kind, a single pixel wide or high, or when the slots cannot be had.
  bool attach(picture* pic);
  picture* source() const { return pic_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Row `y` (0 .. height - 1) as the picture holds it; null when it could not be read.
  const uint32_t* row(int y) {
    const std::size_t slot = std::size_t(y) & (kSlots - 1);
    if (tags_[slot] != y) return load(y, slot);
    return data_.data() + slot * std::size_t(width_);
  }

 private:
  static constexpr std::size_t kSlots = 128;
  const uint32_t* load(int y, std::size_t slot);
  picture* pic_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> data_;
  std::array<int, kSlots> tags_{};
};

struct GlassTarget {
  picture* pic = nullptr;
  picture* canvas_pic = nullptr;  // sampled instead of `pic` when `behind`
  user_mask* mask = nullptr;      // Mask kind
  GlassTargetKind kind = GlassTargetKind::Colour;
  bool behind = false;
  short offset_h = 0, offset_v = 0;  // the layer's place on the canvas, for `behind`
  GlassRowCache* rows = nullptr;     // the sampled picture's rows, when attached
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
