// A mask channel's 8-bit plane turned by three shears, the scheme whole layers turn with: every
// value travels as the top byte of a word so that the shifted lines blend it with the fill at
// their ends exactly as a layer's mask byte blends with its background.
#include "selection/masks/MaskRotate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "picture/records/UserMask.h"
#include "transform/Skew.h"
#include "transform/ThreeShear.h"

namespace {

constexpr int kLargestMaskSide = 16382;

uint32_t word(uint8_t v) { return uint32_t(v) << 24; }
uint8_t value(uint32_t w) { return uint8_t(w >> 24); }

}  // namespace

bool rotate_user_mask(user_mask& mask, double angle, Rect& rect, uint8_t fill) {
  IPictureDatabase* store = mask.database;
  int const W = rect.right - rect.left, H = rect.bottom - rect.top;
  if (!store || W <= 0 || H <= 0) return false;
  ThreeShear g;
  if (!three_shear(angle, W, H, g)) return false;
  bool const half_turn = g.half_turn;
  double const S = g.S, T = g.T;
  int const W1 = g.W1, W3 = g.W3, H3 = g.H3;
  if (W1 > kLargestMaskSide || W3 > kLargestMaskSide || H3 > kLargestMaskSide || W3 < 1 || H3 < 1)
    return false;

  std::vector<uint8_t> first, second, bytes;
  std::vector<uint32_t> in, out;
  try {
    first.assign(size_t(W1) * size_t(H), fill);
    second.assign(size_t(W1) * size_t(H3), fill);
    bytes.assign(size_t(std::max({W, H3, W3})), fill);
    in.assign(size_t(std::max({W, H, W1})) + 1, word(fill));  // one word to spare past a run
    out.assign(size_t(std::max({H3, W1, W3})) + 1, word(fill));
  } catch (std::bad_alloc const&) {
    return false;
  }
  picture_database turned;
  if (!picture_database::new_database(turned, nullptr, packed_mask_width(short(W3)), short(H3),
                                      uint32_t(fill) * 0x01010101u, kTileDataColour, false, 0, 0) ||
      !turned.valid())
    return false;

  uint32_t const bg = word(fill);
  // Pass 1: the rows sideways.
  double offset = g.first_offset(H);
  for (int y = 0; y < H; ++y) {
    store->pb_get_mask_packed(half_turn ? H - 1 - y : y, 0, W, bytes.data(), false);
    for (int x = 0; x < W; ++x) in[size_t(x)] = word(bytes[size_t(half_turn ? W - 1 - x : x)]);
    in[size_t(W)] = bg;
    skew(in.data(), int16_t(W), int16_t(W1), offset, out.data(), bg, false);
    for (int x = 0; x < W1; ++x) first[size_t(y) * size_t(W1) + size_t(x)] = value(out[size_t(x)]);
    offset += T;
  }
  // Pass 2: the columns up or down.
  offset = g.second_offset(W, H);
  for (int x = 0; x < W1; ++x) {
    for (int y = 0; y < H; ++y) in[size_t(y)] = word(first[size_t(y) * size_t(W1) + size_t(x)]);
    in[size_t(H)] = bg;
    skew(in.data(), int16_t(H), int16_t(H3), offset, out.data(), bg, false);
    for (int y = 0; y < H3; ++y) second[size_t(y) * size_t(W1) + size_t(x)] = value(out[size_t(y)]);
    offset -= S;
  }
  // Pass 3: the rows sideways again, into the new plane.
  offset = g.third_offset(W);
  for (int y = 0; y < H3; ++y) {
    for (int x = 0; x < W1; ++x) in[size_t(x)] = word(second[size_t(y) * size_t(W1) + size_t(x)]);
    in[size_t(W1)] = bg;
    skew(in.data(), int16_t(W1), int16_t(W3), offset, out.data(), bg, false);
    for (int x = 0; x < W3; ++x) bytes[size_t(x)] = value(out[size_t(x)]);
    turned->pb_put_mask_packed(y, 0, W3, bytes.data());
    offset += T;
  }
  mask.database.dispose();
  mask.database = turned;
  int const cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  rect.top = short(cy - H3 / 2);
  rect.left = short(cx - W3 / 2);
  rect.bottom = short(rect.top + H3);
  rect.right = short(rect.left + W3);
  return true;
}
