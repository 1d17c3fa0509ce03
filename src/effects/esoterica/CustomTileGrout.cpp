// Custom Tile's grout bit set: bricks aligned to the picture's origin, a line motif, or an image
// (clone source, paper, a mask) against the threshold; widened to the thickness and painted.
#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/core/EffectsHooks.h"
#include "effects/core/RowBuffer.h"
#include "effects/esoterica/CustomTile.h"
#include "effects/esoterica/CustomTileSettings.h"
#include "effects/esoterica/TilePatterns.h"
#include "picture/model/Picture.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/records/UserMask.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace effects {

namespace {

// Values of ct_using above this one name a mask: 11 asks get_indexed_mask for index 1. The value
// 10 itself names nothing, and ct_resolve_source turns it into bricks.
constexpr short kFirstMaskSource = 10;

long RowBytes(long width) { return (width + 7) / 8; }

// The highest bit of a byte is its leftmost pixel: x = 10 goes to byte 1 with mask 0x20.
// ct_is_bit_set and ct_set_bit keep the same order.
void SetBit(uint8_t* row, long x) { row[x >> 3] |= uint8_t(0x80u >> (x & 7)); }

// Joints are placed by picture row and column, not by distance from the rectangle's corner, so the
// preview's grown rectangle and the final run put them at the same pixels.
void Bricks(const Rect& rect, uint8_t* bits, long bytes) {
  const int bw0 = std::max(ct_round(ct_brick_width), 2);
  const int bw = std::min(bw0, 100), half = bw0 >= 101 ? 50 : bw / 2;
  const int bh = std::min(std::max(ct_round(ct_brick_height), 2), 100);
  const long w = rect.right - rect.left;
  for (int y = rect.top; y < rect.bottom; ++y) {
    uint8_t* row = bits + long(y - rect.top) * bytes;
    // The first row of a course is all joint: with bh = 10 rows 0, 10 and 20 are filled.
    if (y % bh == 0) {
      for (long x = 0; x < w; ++x) SetBit(row, x);
      continue;
    }
    // Courses alternate over 2 * bh rows. With bh = 10, bw = 20 and half = 10, rows 1 to 9 have
    // upright joints at columns 0, 20, 40 and rows 11 to 19 at 10, 30, 50.
    const int offset = y % (2 * bh) < bh ? 0 : half;
    for (int x = rect.left; x < rect.right; ++x)
      if ((x + offset) % bw == 0) SetBit(row, x - rect.left);
  }
}

// The caller owns the motif and hands it to destroy_vshape. Bricks and the image sources have no
// motif and give null.
VShape* BuildMotif(Alpha_src src) {
  switch (src) {
    case kGroutHexagons:
      return build_hex_vshape();
    case kGroutSquares:
      return build_square_vshape();
    case kGroutTiling4612:
      return build_12_6_4_vshape();
    case kGroutTiling4612Split:
      return build_12s_6_4_vshape();
    case kGroutCrosses:
      return build_cross_vshape();
    case kGroutTriangles:
      return build_triangle_vshape();
    default:
      return nullptr;
  }
}

// The mask ct_using names, or null.
mask_entry* SourceMask() {
  return ct_using > kFirstMaskSource ? get_indexed_mask(ct_using - kFirstMaskSource, false) : nullptr;
}

// One row's image values (0 .. 255) of the image sources, at the source picture's row y.
void ImageRow(picture* source, Alpha_src src, short y, short left, short w, uint32_t* pixels, uint32_t* other,
              uint8_t* out) {
  EffectsHooks& host = effects_hooks();
  // Grain, clone source and masks lie in canvas coordinates.
  const short dv = source && !source->is_document ? source->origin_v : 0;
  const short dh = source && !source->is_document ? source->origin_h : 0;
  switch (src) {
    case kGroutFromClone:
      // White goes in first, so a pixel that clone_get leaves alone has luminance 255, the value
      // that is last to fall below the threshold.
      std::fill_n(other, w, 0xFFFFFFFFu);
      host.clone_get(short(y + dv), short(left + dh), w, other);
      std::fill_n(pixels, w, 0u);
      set_alpha_based_on_lum(pixels, w, other);
      for (short i = 0; i < w; ++i) out[i] = uint8_t(pixels[i] >> 24);
      return;
    case kGroutFromPaper:
      // Without a grain_get hook the row stays at 255, as white paper would read.
      std::fill_n(out, w, uint8_t(255));
      if (host.grain_get) host.grain_get(short(y + dv), short(left + dh), w, out);
      return;
    default: {
      mask_entry* e = SourceMask();
      // A floater, or an entry without mask data, falls through to the alpha of the source
      // picture. That read takes the picture's own coordinates, so the canvas offset is not added
      // there.
      if (e && e->mask && e->type != kMaskFloater) {
        get_mask_span_packed(e->mask, short(y + dv), short(left + dh), w, out);
      } else {
        source->color_db->pb_get(y, left, w, pixels);
        for (short i = 0; i < w; ++i) out[i] = uint8_t(pixels[i] >> 24);
      }
      return;
    }
  }
}

// Ors `row` shifted by k bits (towards higher columns when positive) into `out`.
void OrShifted(const uint8_t* row, uint8_t* out, long bytes, int k) {
  // The shift splits into whole bytes and leftover bits. For k = 10 whole is 1 and part is 2, so
  // output byte 5 takes byte 4 moved right by two, with the low two bits of byte 3 at its top.
  // Bits pushed past either end of the row are dropped.
  const long whole = (k >= 0 ? k : -k) / 8;
  const int part = (k >= 0 ? k : -k) % 8;
  for (long i = 0; i < bytes; ++i) {
    unsigned v = 0;
    if (k >= 0) {
      const long s = i - whole;
      if (s >= 0) v |= unsigned(row[s]) >> part;
      if (part && s - 1 >= 0) v |= unsigned(row[s - 1]) << (8 - part);
    } else {
      const long s = i + whole;
      if (s < bytes) v |= unsigned(row[s]) << part;
      if (part && s + 1 < bytes) v |= unsigned(row[s + 1]) >> (8 - part);
    }
    out[i] |= uint8_t(v);
  }
}

}  // namespace

// Maps the setting to a source, and repairs it: a number outside the fixed list whose mask cannot
// be found is written back as 1, so the shared setting itself changes to bricks.
Alpha_src ct_resolve_source() {
  static constexpr Alpha_src kFixed[] = {kGroutBricks,          kGroutHexagons,  kGroutSquares,
                                         kGroutTriangles,       kGroutCrosses,   kGroutTiling4612,
                                         kGroutTiling4612Split, kGroutFromClone, kGroutFromPaper};
  // Settings 1 to 9 index the table from zero, so 4 gives kGroutTriangles.
  if (ct_using >= 1 && ct_using <= 9) return kFixed[ct_using - 1];
  if (ct_using > kFirstMaskSource && SourceMask()) return kGroutFromMask;
  ct_using = 1;
  return kGroutBricks;
}

// Replaces alpha and keeps the colour bits of `pixels`. Green counts twice and the sum is divided
// by four: white gives (255 + 510 + 255) >> 2 = 255, pure green 510 >> 2 = 127.
void set_alpha_based_on_lum(uint32_t* pixels, long count, const uint32_t* colours) {
  for (long i = 0; i < count; ++i) {
    const uint32_t c = colours[i];
    const uint32_t lum = (((c >> 16) & 0xFF) + 2 * ((c >> 8) & 0xFF) + (c & 0xFF)) >> 2;
    pixels[i] = (pixels[i] & 0x00FFFFFFu) | lum << 24;
  }
}

void set_alpha_from_bytes(uint32_t* pixels, long count, const uint8_t* bytes) {
  for (long i = 0; i < count; ++i) pixels[i] = (pixels[i] & 0x00FFFFFFu) | uint32_t(bytes[i]) << 24;
}

// Widens set bits to a size by size square in two passes, along the rows and then down the
// columns, which costs far less than stamping a square per bit. False means the working copy could
// not be allocated, and the bits are then untouched.
bool grow_bit_image_square(uint8_t* bits, long rows, long bytes_per_row, short size) {
  if (size <= 1 || rows <= 0 || bytes_per_row <= 0) return true;
  // An even size cannot be centred, so the extra pixel goes right and down: size 4 covers -1 to 2,
  // size 5 covers -2 to 2.
  const int lo = -(size - 1) / 2, hi = size / 2;
  std::vector<uint8_t> copy;
  try {
    copy.assign(bits, bits + rows * bytes_per_row);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (long r = 0; r < rows; ++r) {
    uint8_t* out = bits + r * bytes_per_row;
    const uint8_t* row = copy.data() + r * bytes_per_row;
    for (int k = lo; k <= hi; ++k)
      if (k) OrShifted(row, out, bytes_per_row, k);
  }
  // The second pass has to start from the widened rows, and from a copy of them: reading `bits`
  // while oring into it would spread a line again from rows it had just reached.
  std::memcpy(copy.data(), bits, size_t(rows * bytes_per_row));
  for (long r = 0; r < rows; ++r)
    for (int k = lo; k <= hi; ++k) {
      if (!k || r + k < 0 || r + k >= rows) continue;
      uint8_t* out = bits + (r + k) * bytes_per_row;
      const uint8_t* row = copy.data() + r * bytes_per_row;
      for (long i = 0; i < bytes_per_row; ++i) out[i] |= row[i];
    }
  return true;
}

// Whole rows go from source to dest, so dest receives the tile pixels as well as the painted
// joints. Only the colour of a joint pixel is replaced, its alpha stays. `row` is scratch space
// for at least `width` pixels.
void bitset_to_grout(picture* source, picture* dest, const uint8_t* bits, long bytes_per_row,
                     const Rect& rect, short width, short height, uint32_t* row, Point point) {
  const uint32_t grout = ct_grout_color & 0x00FFFFFFu;
  for (short i = 0; i < height; ++i) {
    source->color_db->pb_get(rect.top + i, rect.left, width, row);
    const uint8_t* b = bits + long(i) * bytes_per_row;
    for (short x = 0; x < width; ++x)
      if (ct_is_bit_set(b, x)) row[x] = (row[x] & 0xFF000000u) | grout;
    pic_put_obey_frisket(dest, short(point.v + i), point.h, width, row, nullptr);
  }
}

// Expects a zeroed set, as ct_new_bitset gives, because bits are only ever added here. A null dest
// paints into the source itself, and a null point means the rectangle's own corner.
void ct_draw_bitset(picture* source, const Rect& rect, picture* dest, const Point* point, uint8_t* bits,
                    Alpha_src src) {
  if (!source || !bits) return;
  const short w = short(rect.right - rect.left), h = short(rect.bottom - rect.top);
  if (w <= 0 || h <= 0) return;
  const long bytes = RowBytes(w);
  RowBuffer pixels{size_t(w)}, other{size_t(w)};
  if (!pixels || !other) return;
  // Must come before the motif is drawn, since fill_bitset_with_vector_pattern is handed no width
  // or height.
  set_bit_drawing_size(w, h);
  switch (src) {
    case kGroutBricks:
      Bricks(rect, bits, bytes);
      break;
    case kGroutFromClone:
    case kGroutFromPaper:
    case kGroutFromMask: {
      // Without a usable clone source no bit is set, so the whole rectangle counts as tile.
      if (src == kGroutFromClone && !(effects_hooks().has_clone_source &&
                                      effects_hooks().has_clone_source() && effects_hooks().clone_get))
        break;
      std::vector<uint8_t> values(static_cast<size_t>(w));
      for (short i = 0; i < h; ++i) {
        ImageRow(source, src, short(rect.top + i), rect.left, w, pixels.data(), other.data(), values.data());
        uint8_t* row = bits + long(i) * bytes;
        // Dark values become grout: with a threshold of 128 a value of 127 sets the bit and 128
        // does not.
        for (short x = 0; x < w; ++x)
          if (values[size_t(x)] < custom_tile_mask_threshold) SetBit(row, x);
      }
      break;
    }
    default: {
      VShape* motif = BuildMotif(src);
      if (motif) fill_bitset_with_vector_pattern(motif, bits, bytes);
      destroy_vshape(motif);
    }
  }
  // The setting is 16.16, so 2.5 (0x28000) rounds to 3. At 1 or less the lines stay as drawn.
  const short t = short(ct_round(ct_thickness));
  if (t > 1) grow_bit_image_square(bits, h, bytes, t);
  // With the grout colour off the joints are not painted, but the finished bits still go back to
  // the caller for the tiles and the smoothing.
  if (ct_use_grout)
    bitset_to_grout(source, dest ? dest : source, bits, bytes, rect, w, h, pixels.data(),
                    point ? *point : Point{rect.top, rect.left});
}

bool ct_is_bit_set(const uint8_t* row, int i) { return (row[i >> 3] & (0x80u >> (i & 7))) != 0; }

void ct_set_bit(uint8_t* row, int i) { row[i >> 3] |= uint8_t(0x80u >> (i & 7)); }

// One bit a pixel with rows padded to whole bytes, so a width of 10 takes 2 bytes. Null means an
// empty rectangle, no allocator or no memory. The caller frees the block, as Bits does with
// std::free.
uint8_t* ct_new_bitset(const Rect& rect) {
  const long w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return nullptr;
  if (!row_allocator) return nullptr;
  const size_t n = size_t(RowBytes(w) * h);
  auto* bits = static_cast<uint8_t*>(row_allocator(n));
  if (bits) std::memset(bits, 0, n);
  return bits;
}

}  // namespace effects
