#include "picture/Sampling.h"

#include "picture/SamplingDetail.h"
#include "raster/PictureDatabase.h"

namespace {

// Channels 0 and 2 (even) or 1 and 3 (odd) of a pixel, 32 bits apart, so that one multiply weighs
// both without the products meeting.
uint64_t even_channels(uint32_t v) { return (v & 0xFFu) | uint64_t(v & 0xFF0000u) << 16; }
uint64_t odd_channels(uint32_t v) { return ((v >> 8) & 0xFFu) | uint64_t(v & 0xFF000000u) << 8; }

// a + ((b - a) * w >> 15) for both channels at once, written as (a * (2^15 - w) + b * w) >> 15, which
// is the same floor with nothing negative.
uint64_t lerp_pair(uint64_t a, uint64_t b, uint32_t w) {
  return ((a * (0x8000u - w) + b * w) >> 15) & 0x000000FF000000FFull;
}

// interpolate_neighborhood of the square, bit for bit, two channels per multiply.
uint32_t blend_square(const uint32_t px[4], uint32_t fx, uint32_t fy) {
  const uint64_t even = lerp_pair(lerp_pair(even_channels(px[0]), even_channels(px[2]), fy),
                                  lerp_pair(even_channels(px[1]), even_channels(px[3]), fy), fx);
  const uint64_t odd = lerp_pair(lerp_pair(odd_channels(px[0]), odd_channels(px[2]), fy),
                                 lerp_pair(odd_channels(px[1]), odd_channels(px[3]), fy), fx);
  return uint32_t(even) | uint32_t(odd) << 8 | uint32_t(even >> 32) << 16 | uint32_t(odd >> 32) << 24;
}

}  // namespace

bool pb_get_tmap_points(picture* p, PictureLayerType plane, const long* x, const long* y, int count,
                        uint32_t* out) {
  if (!p || p->width < 1 || p->height < 1 || !p->plane_valid(plane)) return false;
  IPictureDatabase* db = p->plane(plane);
  // Where gather_neighborhood takes its own short cut, so may we: a plain picture, no bounds.
  const bool plain = !(p->wrap_enabled && p->wrap_mode >= 1 && p->wrap_mode <= 3) && p->width > 1 &&
                     p->height > 1;
  const int64_t right = int64_t(p->width) << 16, bottom = int64_t(p->height) << 16;
  // The memory of the tile the last square came from. Any other read may load tiles and push it out
  // of memory, so it is forgotten then.
  const uint32_t* data = nullptr;
  int dataX = 0, dataY = 0;  // its top-left pixel
  for (int i = 0; i < count; ++i) {
    uint32_t px[4], fracX = 0, fracY = 0;
    bool read = false;
    if (plain) {
      const int64_t cx = clamp_pair(int64_t(x[i]) - 0x8000, 0, right);
      const int64_t cy = clamp_pair(int64_t(y[i]) - 0x8000, 0, bottom);
      const int ix = static_cast<int>(cx >> 16), iy = static_cast<int>(cy >> 16);
      int inX = ix - dataX, inY = iy - dataY;
      if (!data || unsigned(inX) >= unsigned(kTileSide) || unsigned(inY) >= unsigned(kTileSide)) {
        const int tx = ix / kTileSide, ty = iy / kTileSide;
        inX = ix - tx * kTileSide;
        inY = iy - ty * kTileSide;
        if (inX < kTileSide - 1 && inY < kTileSide - 1) {
          ITile* tile = db->GetLoadTile(short(ty), short(tx), false, nullptr);
          data = tile ? tile->GetData() : nullptr;
          dataX = tx * kTileSide;
          dataY = ty * kTileSide;
        }
      }
      if (inX < kTileSide - 1 && inY < kTileSide - 1) {
        if (data) {
          const uint32_t* upper = data + inY * kTileSide + inX;
          px[0] = upper[0];
          px[1] = upper[1];
          px[2] = upper[kTileSide];
          px[3] = upper[kTileSide + 1];
          fracX = static_cast<uint32_t>(cx & 0xFFFF);
          fracY = static_cast<uint32_t>(cy & 0xFFFF);
          read = true;
        }
      }
    }
    if (!read) {
      data = nullptr;
      gather_neighborhood(p, plane, x[i], y[i], nullptr, 0, px, fracX, fracY);
    }
    out[i] = blend_square(px, fracX >> 1, fracY >> 1);
  }
  return true;
}
