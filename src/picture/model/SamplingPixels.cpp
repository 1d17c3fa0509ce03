// Whole-pixel reads and writes of a plane, and the bilinear forms of the colour plane.

#include <cstring>

#include "picture/model/Sampling.h"
#include "picture/model/SamplingDetail.h"

namespace {

// Every read and the write below pass this gate first. A picture with no columns or rows has no
// pixel for wrap_coord to land on, so it counts as unreadable even if the plane exists.
bool plane_readable(picture* p, PictureLayerType plane) {
  return p && p->width >= 1 && p->height >= 1 && p->plane_valid(plane);
}

// x and y are by-value copies, so folding them here never reaches the caller. RIP_pb_get takes the
// row before the column.
uint32_t raw_pixel(picture* p, PictureLayerType plane, short x, short y) {
  if (!plane_readable(p, plane)) return 0;
  wrap_coord(p, x, y);
  uint32_t value = 0;
  RIP_pb_get(p->plane(plane), y, x, 1, &value);
  return value;
}

int32_t channel(uint32_t v, int shift) { return static_cast<int32_t>((v >> shift) & 0xFF); }
// The shift floors and w ends at 32767, so b is approached but not reached when it is larger: a =
// 0, b = 255, w = 32767 gives 254. Falling values also round down: a = 255, b = 0, w = 1 gives
// 254. The widest product used here, 65535 * 32767 for 16-bit halves, still fits in int32_t.
int32_t lerp15(int32_t a, int32_t b, int32_t w) { return a + (((b - a) * w) >> 15); }

// The four pixels and their weights, as every bilinear form of the colour plane reads them.
struct Quad {
  uint32_t px[4];  // top left, top right, bottom left, bottom right
  // Full 16-bit fractions. blend_double uses them whole, while the integer blends take fx() and
  // fy(), which drop the lowest bit to stay within 0..32767.
  uint32_t fracX, fracY;
  int32_t fx() const { return static_cast<int32_t>(fracX >> 1); }
  int32_t fy() const { return static_cast<int32_t>(fracY >> 1); }
};

// With null bounds and shift 0 the whole picture is sampled. On false q is left unset, so callers
// must return before touching it.
bool read_quad(picture* p, long x, long y, Quad& q) {
  return gather_neighborhood(p, kColourPlane, x, y, nullptr, 0, q.px, q.fracX, q.fracY);
}

// Both shifts are inclusive: 0 to 16 blends the three low bytes and leaves the top byte 0, 24 to
// 24 blends the top byte alone. Columns are blended down first, then across; each step floors, so
// swapping the order could change the low bit.
uint32_t blend_channels(const Quad& q, int firstShift, int lastShift) {
  uint32_t result = 0;
  for (int s = firstShift; s <= lastShift; s += 8) {
    const int32_t left = lerp15(channel(q.px[0], s), channel(q.px[2], s), q.fy());
    const int32_t right = lerp15(channel(q.px[1], s), channel(q.px[3], s), q.fy());
    result |= static_cast<uint32_t>(lerp15(left, right, q.fx()) & 0xFF) << s;
  }
  return result;
}

// Two 16-bit halves, each blended modulo 2^16.
uint32_t blend_halves(const Quad& q) {
  uint32_t result = 0;
  for (int s : {0, 16}) {
    auto half = [s](uint32_t v) { return static_cast<int32_t>((v >> s) & 0xFFFF); };
    const int32_t left = lerp15(half(q.px[0]), half(q.px[2]), q.fy());
    const int32_t right = lerp15(half(q.px[1]), half(q.px[3]), q.fy());
    // The cast to unsigned comes before the shift, because the upper half moved up by 16 can reach
    // the sign bit of an int32_t.
    result |= (static_cast<uint32_t>(lerp15(left, right, q.fx())) & 0xFFFF) << s;
  }
  return result;
}

// Three 10-bit dye fields.
uint32_t blend_dyes(const Quad& q) {
  uint32_t result = 0;
  for (int s : {0, 10, 20}) {
    auto field = [s](uint32_t v) { return static_cast<int32_t>((v >> s) & 0x3FF); };
    const int32_t left = lerp15(field(q.px[0]), field(q.px[2]), q.fy());
    const int32_t right = lerp15(field(q.px[1]), field(q.px[3]), q.fy());
    result |= (static_cast<uint32_t>(lerp15(left, right, q.fx())) & 0x3FF) << s;
  }
  return result;
}

// Reads each pixel's 32 bits as a T, through memcpy because the bits are stored as uint32_t.
// Working in double keeps the fractions whole: 10 and 20 side by side with fracX 0x8000 give
// exactly 15.0.
template <typename T>
double blend_double(const Quad& q) {
  double v[4];
  for (int i = 0; i < 4; ++i) {
    T value;
    std::memcpy(&value, &q.px[i], sizeof value);
    v[i] = static_cast<double>(value);
  }
  const double fx = q.fracX / 65536.0, fy = q.fracY / 65536.0;
  const double left = v[0] + (v[2] - v[0]) * fy, right = v[1] + (v[3] - v[1]) * fy;
  return left + (right - left) * fx;
}

// Channel x 16 blends: vertical with 11-bit and horizontal with 15-bit shifts.
int32_t vertical16(int32_t top, int32_t bottom, int32_t fy, bool rounded) {
  // Shifting a 15-bit weight by 11 instead of 15 leaves the result times 16: top 10, bottom 20, fy
  // 16384 gives 160 + 80 = 240, which is 15 * 16. The 1024 is half of the 2^11 divisor.
  return top * 16 + (((bottom - top) * fy + (rounded ? 1024 : 0)) >> 11);
}
// Its inputs already carry the factor 16 from vertical16, so the full shift by 15 keeps that
// scale.
int32_t horizontal16(int32_t left, int32_t right, int32_t fx, bool rounded) {
  return left + (((right - left) * fx + (rounded ? 16384 : 0)) >> 15);
}

bool is_clear(uint32_t v, uint32_t transparent) { return (v >> 24) == transparent; }

// One column of two pixels: its colour channel (x16 when `precise`), or none when both are clear.
int32_t column_channel(uint32_t top, uint32_t bottom, uint32_t transparent, int shift, int32_t fy,
                       bool precise) {
  // A lone clear pixel is left out whatever fy says, so its hidden colour cannot bleed in: 200
  // above a clear pixel gives 200, or 3200 when precise. Two clear pixels still run through the
  // blend, and aware_colour discards that number.
  const bool topClear = is_clear(top, transparent), bottomClear = is_clear(bottom, transparent);
  if (topClear && !bottomClear) return channel(bottom, shift) * (precise ? 16 : 1);
  if (bottomClear && !topClear) return channel(top, shift) * (precise ? 16 : 1);
  return precise ? vertical16(channel(top, shift), channel(bottom, shift), fy, true)
                 : lerp15(channel(top, shift), channel(bottom, shift), fy);
}

// Fills out[0..2] with the colour (x16 when `precise`) blended without transparent pixels.
void aware_colour(const Quad& q, uint32_t transparent, bool precise, int32_t out[3]) {
  // Clearness is settled per column, once for all three channels. A wholly clear column hands the
  // result to the other one without weighing by fx; if both are clear the colour is 0.
  const bool leftClear = is_clear(q.px[0], transparent) && is_clear(q.px[2], transparent);
  const bool rightClear = is_clear(q.px[1], transparent) && is_clear(q.px[3], transparent);
  const int shifts[3] = {16, 8, 0};
  for (int i = 0; i < 3; ++i) {
    const int32_t left = column_channel(q.px[0], q.px[2], transparent, shifts[i], q.fy(), precise);
    const int32_t right = column_channel(q.px[1], q.px[3], transparent, shifts[i], q.fy(), precise);
    if (leftClear && rightClear) out[i] = 0;
    else if (leftClear) out[i] = right;
    else if (rightClear) out[i] = left;
    else out[i] = precise ? horizontal16(left, right, q.fx(), true) : lerp15(left, right, q.fx());
  }
}

}  // namespace

uint32_t transparent_mask_value(const picture* p) {
  const auto* asLayer = dynamic_cast<const layer*>(p);
  // The inverted reading needs both the floating flag and an object that really is a layer; any
  // other picture, or null, gives 255.
  return p && p->floating && asLayer && asLayer->mask_inverted ? 0u : 255u;
}

uint32_t load_pixel_layer(picture* p, PictureLayerType plane, short x, short y) {
  const uint32_t value = raw_pixel(p, plane, x, y);
  // A 0 from raw_pixel may mean an empty wet value or no plane at all. Asking plane_readable again
  // keeps the second case at 0.
  return plane == kWetPlane && value == 0 && plane_readable(p, plane) ? 0xFFFFFFFFu : value;
}

uint32_t load_pixel(picture* p, short x, short y) { return load_pixel_layer(p, kColourPlane, x, y); }

uint32_t load_pixel_layer_plugin(picture* p, PictureLayerType plane, short x, short y) {
  return raw_pixel(p, plane, x, y);
}

void save_pixel_layer(picture* p, PictureLayerType plane, short x, short y, uint32_t value) {
  if (!plane_readable(p, plane)) return;
  wrap_coord(p, x, y);
  // Tiles are addressed row first. wrap_coord has already brought x and y inside the picture, so
  // the quotient and remainder are not negative. This write passes true where the sampling reads
  // pass false.
  ITile* tile = p->plane(plane)->GetLoadTile(short(y / kTileSide), short(x / kTileSide), true, nullptr);
  if (!tile || !tile->GetData()) return;
  tile->GetData()[(y % kTileSide) * kTileSide + (x % kTileSide)] = value;
}

uint32_t pb_get_tmap(picture* p, long x, long y) {
  Quad q;
  if (!read_quad(p, x, y, q)) return 0;
  // The tile type decides how the 32 bits are packed. Blending a float or a 10-bit dye field byte
  // by byte would lose carries between bytes and give a meaningless value.
  switch (static_cast<int>(p->plane(kColourPlane)->GetType())) {
    case 1:
      return blend_halves(q);
    case kTileDataInt:
      return static_cast<uint32_t>(static_cast<int32_t>(blend_double<int32_t>(q) + 0.5));
    case kTileDataFloat: {
      const float value = static_cast<float>(blend_double<float>(q));
      uint32_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      return bits;
    }
    case kTileDataWatercolour:
      return blend_dyes(q);
    default:
      return blend_channels(q, 0, 16);
  }
}

uint32_t pb_get_tmap_alpha_transparent(picture* p, long x, long y) {
  Quad q;
  if (!read_quad(p, x, y, q)) return 0;
  int32_t colour[3];
  aware_colour(q, transparent_mask_value(p), false, colour);
  // Alpha is the plain blend of all four pixels, clear ones included, so the edge of a mask still
  // fades while the colour beside it stays undiluted.
  return blend_channels(q, 24, 24) | (uint32_t(colour[0] & 0xFF) << 16) | (uint32_t(colour[1] & 0xFF) << 8) |
         uint32_t(colour[2] & 0xFF);
}

void pb_get_tmap_color(picture* p, long x, long y, short* out) {
  Quad q;
  // When there is no plane to read, out keeps what the caller put there.
  if (!read_quad(p, x, y, q)) return;
  const int shifts[3] = {16, 8, 0};
  for (int i = 0; i < 3; ++i) {
    // Without rounding the top of the range falls just short: 0 over 255 at fy 32767 gives 4079,
    // where the rounded form gives 4080.
    const int32_t left = vertical16(channel(q.px[0], shifts[i]), channel(q.px[2], shifts[i]), q.fy(), false);
    const int32_t right = vertical16(channel(q.px[1], shifts[i]), channel(q.px[3], shifts[i]), q.fy(), false);
    out[i] = static_cast<short>(horizontal16(left, right, q.fx(), false));
  }
}

void pb_get_tmap_color_alpha(picture* p, long x, long y, short* out) {
  Quad q;
  if (!read_quad(p, x, y, q)) return;
  // Shift 24 comes last so that alpha lands in out[3].
  const int shifts[4] = {16, 8, 0, 24};
  for (int i = 0; i < 4; ++i) {
    const int32_t left = vertical16(channel(q.px[0], shifts[i]), channel(q.px[2], shifts[i]), q.fy(), true);
    const int32_t right = vertical16(channel(q.px[1], shifts[i]), channel(q.px[3], shifts[i]), q.fy(), true);
    out[i] = static_cast<short>(horizontal16(left, right, q.fx(), true));
  }
}

void pb_get_tmap_color_alpha_transparent(picture* p, long x, long y, short* out) {
  const auto* asLayer = dynamic_cast<const layer*>(p);
  // A null picture also takes this branch, where the failed read leaves out untouched.
  if (!(p && p->floating && asLayer && asLayer->use_mask)) return pb_get_tmap_color_alpha(p, x, y, out);
  Quad q;
  if (!read_quad(p, x, y, q)) return;
  int32_t colour[3];
  aware_colour(q, transparent_mask_value(p), true, colour);
  // Alpha is blended exactly as in pb_get_tmap_color_alpha; only the colour skips clear pixels.
  const int32_t left = vertical16(channel(q.px[0], 24), channel(q.px[2], 24), q.fy(), true);
  const int32_t right = vertical16(channel(q.px[1], 24), channel(q.px[3], 24), q.fy(), true);
  for (int i = 0; i < 3; ++i) out[i] = static_cast<short>(colour[i]);
  out[3] = static_cast<short>(horizontal16(left, right, q.fx(), true));
}
