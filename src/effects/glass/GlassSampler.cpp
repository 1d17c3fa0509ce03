/*
 * Turns two neighbouring map rows into a displacement for each pixel and replaces the pixel by the
 * mean of samples taken along it. Positions and vectors are 16.16 fixed point, widened to 64 bits
 * and saturated so that large strengths do not wrap. The common case, one bilinear colour sample
 * down the slope, runs in a loop of its own over cached rows; other cases build a vector and
 * sample point by point. Both routes must give the same pixel, so their arithmetic has to change
 * together. The sampled picture must stay unchanged until the whole run is finished.
 */
#include "effects/glass/GlassSampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/MaskReads.h"
#include "raster/math/FixedMath.h"
#include "selection/masks/MaskStore.h"

namespace {

constexpr int32_t kFullTurn = 411776;  // 2 pi in 16.16, a little over

int32_t Clamp32(int64_t v) {
  return int32_t(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
// Rounds 16.16 to the nearest whole pixel, halves upward: 1.5 gives 2 and -1.5 gives -1. The clamp
// keeps far positions from wrapping when narrowed to short.
inline short Rounded(int64_t v) { return short(std::clamp<int64_t>((v + 32768) >> 16, -32768, 32767)); }

struct Vector {
  int32_t dx = 0, dy = 0;
};

// Gives the step between samples in 16.16 pixels. Slope mode reads cur[i + 1], which is why map
// rows hold one value more than the row has pixels. An unknown mode gives a zero step, so the
// pixel samples its own place.
Vector VectorOf(short map, const int16_t* cur, const int16_t* prev, int i, int32_t scale,
                const GlassTables& tb, int32_t soften) {
  Vector v;
  switch (map) {
    case kGlassSlope:
      // Falling values push to the right: 120 followed by 100 at scale 655 gives 20 * 655 = 13100,
      // about 0.2 pixel.
      v.dx = Clamp32(int64_t(cur[i] - cur[i + 1]) * scale);
      v.dy = Clamp32(int64_t(prev[i] - cur[i]) * scale);
      break;
    case kGlassDirection: {
      // The map value is the length here. Value 10 at scale 65536 with cosang 65536 gives dx =
      // 655360, ten pixels.
      const double m = double(int64_t(cur[i]) * scale);
      v.dx = Clamp32(int64_t(std::trunc(m * tb.cosang / 65536.0)));
      v.dy = Clamp32(int64_t(std::trunc(tb.sinang * m / 65536.0)));
      break;
    }
    case kGlassAngle: {
      // Softened values carry a factor of 64, so the direction is scaled alike before the sum is
      // wrapped to a full turn. Value 200 and angunit 100 give (12800 + 6400) & 0x3fff = 2816, and
      // 2816 >> 6 = 44, the same entry as (200 + 100) & 255.
      const int k = soften > 0 ? ((cur[i] + 64 * tb.angunit) & 0x3fff) >> 6 : (cur[i] + tb.angunit) & 255;
      v.dx = Clamp32(int64_t(std::trunc(double(tb.costab[size_t(k)]) * scale / 65536.0)));
      v.dy = Clamp32(int64_t(std::trunc(double(scale) * tb.sintab[size_t(k)] / 65536.0)));
      break;
    }
    default:
      break;
  }
  return v;
}

inline int32_t Lerp15(int32_t a, int32_t b, int32_t w) { return a + (((b - a) * w) >> 15); }

// The bilinear colour read of a picture that does not wrap, from its kept rows: the pair of
// pixels kept inside the picture and the 15-bit weights exactly as the picture's own reader takes
// them. False when a row could not be read (the picture's reader then takes over).
inline bool CachedBilinear(GlassRowCache& c, long x, long y, uint32_t* out) {
  // Holds the position low enough that the pixel after it still exists. For size 10, anything from
  // 589824 up becomes 589823: index 8 with nearly full weight on pixel 9.
  auto pair = [](int64_t v, int size) {
    const int64_t hi = int64_t(size) << 16;
    v = std::max<int64_t>(v, 0);
    if (v >= hi - 0x10000) v = hi - 0x10001;
    return std::max<int64_t>(v, 0);
  };
  // Takes off the half pixel that the callers added, so a position exactly on a pixel has fraction
  // 0 and reads that pixel alone.
  const int64_t cx = pair(int64_t(x) - 0x8000, c.width()), cy = pair(int64_t(y) - 0x8000, c.height());
  const int ix = int(cx >> 16), iy = int(cy >> 16);
  const uint32_t* upper = c.row(iy);
  const uint32_t* lower = upper ? c.row(iy + 1) : nullptr;
  // The second row may have pushed the first out of its slot only when they share one, which
  // cannot happen for two neighbouring rows.
  if (!lower) return false;
  const uint32_t a = upper[ix], b = upper[ix + 1], cc = lower[ix], d = lower[ix + 1];
  const int32_t fx = int32_t((cx & 0xFFFF) >> 1), fy = int32_t((cy & 0xFFFF) >> 1);
  uint32_t result = 0;
  for (int s = 0; s <= 16; s += 8) {
    auto ch = [s](uint32_t v) { return int32_t((v >> s) & 0xFF); };
    const int32_t left = Lerp15(ch(a), ch(cc), fy), right = Lerp15(ch(b), ch(d), fy);
    result |= uint32_t(Lerp15(left, right, fx) & 0xFF) << s;
  }
  *out = result;
  return true;
}

// One sample at (x, y) (16.16) of what the target kind reads.
uint32_t Sample(const GlassTarget& t, int64_t x, int64_t y, bool bilinear) {
  picture* from = t.pic;
  // Sampling from the canvas picture needs canvas coordinates, so the layer's offset is added. A
  // mask target keeps reading through its own picture.
  if (t.behind && t.kind != GlassTargetKind::Mask && t.canvas_pic) {
    from = t.canvas_pic;
    x += int64_t(t.offset_h) << 16;
    y += int64_t(t.offset_v) << 16;
  }
  // The bilinear readers put pixel centres half a pixel in: a position on a pixel reads it alone.
  const long fx = long(Clamp32(x + 0x8000)), fy = long(Clamp32(y + 0x8000));
  // The kept rows count only if they belong to the picture chosen above; otherwise the samples
  // would come from the wrong image.
  if (bilinear && t.kind == GlassTargetKind::Colour && t.rows && t.rows->source() == from) {
    uint32_t p = 0;
    if (CachedBilinear(*t.rows, fx, fy, &p)) return p;
  }
  switch (t.kind) {
    case GlassTargetKind::Mask:
      return bilinear ? pb_get_tmap_mask(from, t.mask, fx, fy)
                      : load_pixel_mask(from, t.mask, Rounded(x), Rounded(y));
    case GlassTargetKind::Transparency:
      return bilinear ? pb_get_tmap_alpha(from, fx, fy) : load_pixel(from, Rounded(x), Rounded(y));
    case GlassTargetKind::Moving:
      if (!bilinear) return load_pixel(from, Rounded(x), Rounded(y));
      return from == t.pic ? pb_get_tmap_alpha_transparent(from, fx, fy) : pb_get_tmap_alpha(from, fx, fy);
    case GlassTargetKind::Colour:
    default:
      return bilinear ? pb_get_tmap(from, fx, fy) : load_pixel(from, Rounded(x), Rounded(y));
  }
}

}  // namespace

bool GlassRowCache::attach(picture* pic) {
  // Detached first, so each early return leaves the cache with no source and the samplers fall
  // back to the picture's own readers.
  pic_ = nullptr;
  if (!pic || pic->width < 2 || pic->height < 2 || !pic->plane_valid(kColourPlane)) return false;
  if (pic->wrap_enabled && pic->wrap_mode >= 1 && pic->wrap_mode <= 3) return false;
  if (pic->plane(kColourPlane)->GetType() != kTileDataColour) return false;
  try {
    data_.assign(kSlots * size_t(pic->width), 0);
  } catch (const std::bad_alloc&) {
    data_.clear();
    return false;
  }
  // Row numbers start at 0, so the tags must not: a tag of 0 would make row 0 look loaded while
  // its slot is still blank.
  tags_.fill(-1);
  pic_ = pic;
  width_ = pic->width;
  height_ = pic->height;
  return true;
}

// Fills a slot on a miss. Rows 128 apart share one, such as 5 and 133, so a returned pointer holds
// only until another row of the same slot is loaded or a picture is attached.
const uint32_t* GlassRowCache::load(int y, size_t slot) {
  if (!pic_ || y < 0 || y >= height_) return nullptr;
  uint32_t* into = data_.data() + slot * size_t(width_);
  if (!pic_->plane(kColourPlane)->pb_get(short(y), 0, short(width_), into)) {
    // Clearing the tag makes the next request read the row again instead of returning what is left
    // in the slot.
    tags_[slot] = -1;
    return nullptr;
  }
  tags_[slot] = y;
  return into;
}

GlassTables make_glass_tables(short map, int32_t direction) {
  GlassTables tb;
  if (map == kGlassDirection) {
    tb.sinang = FracSin(direction) >> 14;
    tb.cosang = FracCos(direction) >> 14;
  } else if (map == kGlassAngle) {
    // Expresses the direction in 256ths of a turn: 205888, half of kFullTurn, becomes 32768 and
    // then 128. The mask wraps negative and multiple turns into the table.
    tb.angunit = (int32_t(std::trunc(double(direction) / double(kFullTurn) * 65536.0)) >> 8) & 255;
    for (int k = 0; k < 256; ++k) {
      const int32_t a = int32_t((int64_t(k) * kFullTurn) >> 8);
      tb.sintab[size_t(k)] = 100 * (FracSin(a) >> 14);
      tb.costab[size_t(k)] = 100 * (FracCos(a) >> 14);
    }
  }
  return tb;
}

void gl_line(const GlassTarget& t, int32_t x, int32_t y, const int16_t* cur, const int16_t* prev,
             uint32_t* out, int width, int32_t scale, short nsamples, short map, short quality,
             const GlassTables& tables, int32_t soften) {
  if (!t.pic || !cur || !prev || !out || width <= 0) return;
  const int n = std::clamp<int>(nsamples, 1, 20);
  const bool bilinear = quality == kGlassBilinear;
  int64_t px = x;
  // The common run: one bilinear sample of the colour from kept rows, down the map's slope.
  if (n == 1 && bilinear && map == kGlassSlope && t.kind == GlassTargetKind::Colour && t.rows &&
      t.rows->source() == (t.behind && t.canvas_pic ? t.canvas_pic : t.pic)) {
    const int64_t dh = t.behind && t.canvas_pic ? int64_t(t.offset_h) << 16 : 0;
    const int64_t dv = t.behind && t.canvas_pic ? int64_t(t.offset_v) << 16 : 0;
    GlassRowCache& c = *t.rows;
    const int64_t hx = (int64_t(c.width()) << 16) - 0x10001, hy = (int64_t(c.height()) << 16) - 0x10001;
    // Neighbouring pixels mostly sample the same two rows: they are looked up again only when
    // the row changes.
    int rowAt = -1;
    const uint32_t *upper = nullptr, *lower = nullptr;
    for (int i = 0; i < width; ++i, px += 65536) {
      // Repeats the slope case of VectorOf, and the steps below repeat CachedBilinear. A change in
      // one place alone would make the result depend on the path taken.
      const int32_t vx = Clamp32(int64_t(cur[i] - cur[i + 1]) * scale);
      const int32_t vy = Clamp32(int64_t(prev[i] - cur[i]) * scale);
      const long fx = long(Clamp32(px + vx + dh + 0x8000)), fy = long(Clamp32(int64_t(y) + vy + dv + 0x8000));
      // The pair of pixels kept inside the picture, as its own reader keeps it.
      const int64_t cx =
          std::max<int64_t>(std::min<int64_t>(std::max<int64_t>(int64_t(fx) - 0x8000, 0), hx), 0);
      const int64_t cy =
          std::max<int64_t>(std::min<int64_t>(std::max<int64_t>(int64_t(fy) - 0x8000, 0), hy), 0);
      const int ix = int(cx >> 16), iy = int(cy >> 16);
      if (iy != rowAt) {
        upper = c.row(iy);
        lower = upper ? c.row(iy + 1) : nullptr;
        // After a failed read rowAt stays -1, so the next pixel tries the rows again while this
        // one goes through the picture's own reader.
        rowAt = lower ? iy : -1;
      }
      uint32_t p;
      if (lower) {
        const uint32_t a = upper[ix], b = upper[ix + 1], cc = lower[ix], d = lower[ix + 1];
        const int32_t wx = int32_t((cx & 0xFFFF) >> 1), wy = int32_t((cy & 0xFFFF) >> 1);
        p = 0;
        for (int sh = 0; sh <= 16; sh += 8) {
          auto ch = [sh](uint32_t v) { return int32_t((v >> sh) & 0xFF); };
          const int32_t left = Lerp15(ch(a), ch(cc), wy), right = Lerp15(ch(b), ch(d), wy);
          p |= uint32_t(Lerp15(left, right, wx) & 0xFF) << sh;
        }
      } else {
        p = pb_get_tmap(c.source(), fx, fy);
      }
      // `out` is input too: its top byte must already hold the picture's value, which is kept.
      out[i] = (out[i] & 0xFF000000u) | (p & 0x00FFFFFFu);
    }
    return;
  }
  for (int i = 0; i < width; ++i, px += 65536) {
    const Vector v = VectorOf(map, cur, prev, i, scale, tables, soften);
    uint32_t sum[4] = {0, 0, 0, 0};
    // Counting from 1 leaves out the undisplaced position. With n = 3 and a step of 2 pixels, the
    // samples lie 2, 4 and 6 pixels away.
    for (int s = 1; s <= n; ++s) {
      const uint32_t p = Sample(t, px + int64_t(s) * v.dx, int64_t(y) + int64_t(s) * v.dy, bilinear);
      for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
    }
    uint32_t mean[4];
    // Adding half of n rounds to nearest: a sum of 11 over 4 samples gives 13 / 4 = 3.
    for (int c = 0; c < 4; ++c) mean[c] = (sum[c] + uint32_t(n / 2)) / uint32_t(n);
    switch (t.kind) {
      case GlassTargetKind::Mask:
        out[i] = mean[3];
        break;
      case GlassTargetKind::Transparency:
        out[i] = (out[i] & 0x00FFFFFFu) | mean[3] << 24;
        break;
      case GlassTargetKind::Moving:
        out[i] = mean[3] << 24 | mean[2] << 16 | mean[1] << 8 | mean[0];
        break;
      case GlassTargetKind::Colour:
      default:
        out[i] = (out[i] & 0xFF000000u) | mean[2] << 16 | mean[1] << 8 | mean[0];
        break;
    }
  }
}

float gl_account_line(const int16_t* cur, const int16_t* prev, int width, short map) {
  float sum = 0.0f;
  if (!cur || !prev) return sum;
  for (int i = 0; i < width; ++i) {
    switch (map) {
      case kGlassSlope: {
        // The same two differences that make the vector, taken as a length: 3 across and 4 down
        // add 5.
        const int64_t a = cur[i] - cur[i + 1], b = prev[i] - cur[i];
        sum += float(std::sqrt(double(a * a + b * b)));
        break;
      }
      case kGlassDirection:
        sum += float(cur[i]);
        break;
      case kGlassAngle:
        sum += float(cur[i] >> 6);
        break;
      default:
        break;
    }
  }
  return sum;
}
