/*
 * Paints over the pixels marked in fill_values.bitset, taking target, bounds and tolerance from
 * that shared state. Each fill settles its bounds, starts the weave source, takes its row buffers,
 * saves for undo and only then writes, so a failure returns false with no pixel changed. EachRun
 * finds the runs, MakeSource supplies their colours, and each run is blended in the row buffer
 * before a single put. filloutsideselection needs only the bounds, not the bits.
 */
#include "selection/fills/MarkFills.h"

#include <algorithm>
#include <new>
#include <vector>

#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "picture/records/TransparencyWord.h"
#include "raster/colour/ColourMix.h"
#include "selection/FillSourceHooks.h"
#include "selection/fills/FloodFill.h"
#include "selection/masks/MaskStore.h"

namespace {

bool IsLayer(const picture* pic) { return pic != static_cast<picture*>(fill_values.pb_buffer); }

bool Preserving() { return fill_preserve_transparency && fill_preserve_transparency(); }

// The source for `n` pixels of target row y from column x (target coordinates throughout).
void MakeSource(const FillSource& s, short y, short x, short n, uint32_t* out) {
  // A kind whose hook is not installed falls through to the flat colour at the end. ramp_scan
  // takes x before y, the other two y before x.
  const FillSourceHooks& f = fill_source_hooks();
  if (s.with == kFillGradient && f.ramp_scan) {
    f.ramp_scan(out, x, y, n);
    return;
  }
  if (s.with == kFillClone && f.clone_get) {
    f.clone_get(y, x, n, out);
    for (short i = 0; i < n; ++i) out[i] &= 0x00FFFFFFu;
    return;
  }
  if (s.with == kFillWeave && f.weave_get) {
    f.weave_get(y, x, n, out);
    for (short i = 0; i < n; ++i) out[i] &= 0x00FFFFFFu;
    return;
  }
  std::fill(out, out + n, s.pix & 0x00FFFFFFu);
}

bool Rows(std::vector<uint32_t>& a, std::vector<uint32_t>& b, int n) {
  try {
    a.resize(size_t(n));
    b.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void SaveForUndo(picture* pic, const Rect& r, bool maskOnly) {
  canvas* doc = fill_values.pb_buffer;
  if (!doc) return;
  if (IsLayer(pic))
    save_floating_for_undo_inner(doc, static_cast<cruiser*>(pic), &r, maskOnly, kBucketUndoText);
  else save_for_undo_inner(doc, &r, maskOnly, kBucketUndoText);
}

// Rows and bits are counted from the target's origin, not from totrect's corner, so x and y index
// them directly.
const uint8_t* BitRow(int y) { return fill_values.bitset + size_t(y) * size_t(fill_values.bitrowbytes); }

// Calls run(y, x, n) for each run of marked pixels of totrect.
template <typename Run>
void EachRun(Run run) {
  // A run is never wider than totrect, so row buffers of that width suffice. Bits 0110111 from x =
  // 0 give run(y, 1, 2) and run(y, 4, 3).
  const Rect t = fill_values.totrect;
  for (short y = t.top; y < t.bottom; ++y) {
    const uint8_t* bits = BitRow(y);
    short x = t.left;
    while (x < t.right) {
      while (x < t.right && !tbit(bits, x)) ++x;
      const short start = x;
      while (x < t.right && tbit(bits, x)) ++x;
      if (x > start) run(y, start, short(x - start));
    }
  }
}

// The value the search compared for a pixel word of the target.
uint32_t SearchValue(uint32_t word) {
  // A layer's words must be translated as the search did before Diff can compare them with the
  // seed; the document's words go as they are.
  const FillValues& f = fill_values;
  if (!IsLayer(f.pb_picture)) return word;
  if (f.fill_visible_layer) {
    short a, r, g, b;
    trans_mask_decode(word, a, r, g, b);
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
  }
  if (f.search_visibility_mask) return vis_mask_xlate[word >> 24];
  return word;
}

// weighted_rgb_diff, inline for the per-pixel loop.
inline int Diff(uint32_t a, uint32_t b) {
  auto d = [](uint32_t x, uint32_t y) { return x > y ? int(x - y) : int(y - x); };
  // The top byte takes no part. Differences of 10, 20 and 31 give 61 / 3 = 20, rounded down.
  return (d((a >> 16) & 0xFF, (b >> 16) & 0xFF) + d((a >> 8) & 0xFF, (b >> 8) & 0xFF) +
          d(a & 0xFF, b & 0xFF)) /
         3;
}

// Sets pic even when it answers false. Callers take false as nothing to paint and return true, not
// as a failure.
bool Ready(picture*& pic) {
  pic = fill_values.pb_picture;
  const Rect& t = fill_values.totrect;
  return pic && fill_values.bitset && t.bottom > t.top && t.right > t.left;
}

}  // namespace

bool fillbitset(const FillSource& source) {
  fill_stopped = false;
  picture* pic = nullptr;
  if (!Ready(pic)) return true;
  FillValues& f = fill_values;
  const Rect t = f.totrect;
  const WeaveSourceScope weave(source.with, t);
  if (!weave.ok()) return false;
  std::vector<uint32_t> src, spare;
  if (!Rows(src, spare, t.right - t.left)) return false;
  mask_entry* m = f.fill_to_user_mask ? f.fill_mds : nullptr;
  if (m && m->mask) {
    canvas* doc = f.pb_buffer;
    if (doc) save_for_undo_inner(doc, &t, true, kBucketUndoText);
    short mh = 0, mv = 0;
    // A layer mask is addressed from its own corner: with full.left = 40, target column 50 becomes
    // column 10. Other masks get no shift.
    if (m->type == kMaskLayer) {
      const Rect full = static_cast<layer_mask*>(m->mask)->GetFullRect();
      mh = full.left;
      mv = full.top;
    }
    EachRun([&](short y, short x, short n) {
      MakeSource(source, y, x, n, src.data());
      for (short i = 0; i < n; ++i) {
        const uint32_t s = src[size_t(i)];
        // Weighted brightness, rounded to nearest: white gives 25550 / 100 = 255 and pure red 7700
        // / 100 = 77. It travels in the top byte above the unchanged colour.
        const uint32_t L = (((s >> 16) & 0xFF) * 30 + ((s >> 8) & 0xFF) * 59 + (s & 0xFF) * 11 + 50) / 100;
        src[size_t(i)] = L << 24 | (s & 0x00FFFFFFu);
      }
      put_mask_span(m->mask, short(y - mv), short(x - mh), n, src.data(), 3);
    });
    return true;
  }
  if (!pic->color_db.valid()) return true;
  SaveForUndo(pic, t, false);
  const bool whole = f.search_visibility_mask;
  EachRun([&](short y, short x, short n) {
    MakeSource(source, y, x, n, src.data());
    if (whole) pic->color_db->pb_put(y, x, n, src.data());
    else pic->color_db->pb_put_nomask(y, x, n, src.data());
  });
  return true;
}

void grow_bitset_area() {
  FillValues& f = fill_values;
  picture* pic = f.pb_picture;
  if (!pic || !f.bitset) return;
  const int rb = f.bitrowbytes;
  Rect L = f.rt_limit;
  L.top = std::max<short>(L.top, 0);
  L.left = std::max<short>(L.left, 0);
  L.bottom = std::min(L.bottom, pic->height);
  L.right = std::min(L.right, pic->width);
  if (L.bottom <= L.top || L.right <= L.left) return;
  std::vector<uint8_t> above, here, below, columns;
  try {
    above.assign(size_t(rb), 0);
    here.resize(size_t(rb));
    below.resize(size_t(rb));
    columns.assign(size_t(rb), 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  // Keeps the growth within the limit's columns; the AND below also clears any mark these rows
  // held outside them.
  for (int x = L.left; x < L.right; ++x) sbit(columns.data(), x);
  auto row = [&](int y) { return f.bitset + size_t(y) * size_t(rb); };
  std::copy(row(L.top), row(L.top) + rb, here.begin());
  for (int y = L.top; y < L.bottom; ++y) {
    if (y + 1 < L.bottom) std::copy(row(y + 1), row(y + 1) + rb, below.begin());
    else std::fill(below.begin(), below.end(), 0);
    uint8_t* out = row(y);
    // Works from copies of the three rows as they were, because marks already grown would spread
    // further with each row. The highest bit is the leftmost pixel: a lone 0x01 at x = 7 also sets
    // 0x02 for x = 6 and 0x80 in the next byte for x = 8. Diagonal neighbours are not marked.
    for (int i = 0; i < rb; ++i) {
      // Shifting the whole row by one pixel either way: bits cross byte boundaries.
      const uint8_t left = uint8_t(here[size_t(i)] << 1 | (i + 1 < rb ? here[size_t(i + 1)] >> 7 : 0));
      const uint8_t right = uint8_t(here[size_t(i)] >> 1 | (i > 0 ? (here[size_t(i - 1)] & 1) << 7 : 0));
      out[i] = uint8_t((here[size_t(i)] | left | right | above[size_t(i)] | below[size_t(i)]) &
                       columns[size_t(i)]);
    }
    // Rotates the buffers: this row's original becomes the one above, the next row's copy becomes
    // current.
    std::swap(above, here);
    std::swap(here, below);
  }
  // Marks in rows 10 to 19 now reach 9 to 20, while bounds 10..20 become 8..22. The min calls take
  // back any overshoot at the far edges.
  Rect& t = f.totrect;
  if (t.top > 1) t.top = short(t.top - 2);
  if (t.left > 1) t.left = short(t.left - 2);
  if (t.bottom < pic->height - 1) t.bottom = short(t.bottom + 2);
  if (t.right < pic->width - 1) t.right = short(t.right + 2);
  t.bottom = std::min(t.bottom, pic->height);
  t.right = std::min(t.right, pic->width);
}

bool feather_fillbitset(const FillSource& source, bool antialias) {
  fill_stopped = false;
  picture* pic = nullptr;
  if (!Ready(pic) || !pic->color_db.valid()) return true;
  FillValues& f = fill_values;
  // Must come before totrect is copied, since growing widens it and the buffers, undo area and rim
  // test use the copy.
  if (antialias) grow_bitset_area();
  const Rect t = f.totrect;
  const WeaveSourceScope weave(source.with, t);
  if (!weave.ok()) return false;
  std::vector<uint32_t> src, old;
  if (!Rows(src, old, t.right - t.left)) return false;
  SaveForUndo(pic, t, false);
  const int tol = f.fill_tolerance, feather = f.fill_feather;
  const bool whole = f.search_visibility_mask;
  const bool plainValues = !IsLayer(pic);
  const int rowBytes = f.bitrowbytes;
  // Whether pixels x - 1, x and x + 1 of a bit row are all marked (x inside the row's ends).
  auto three = [rowBytes](const uint8_t* row, int x) {
    // Joins two bytes so the three bits may straddle a boundary: x = 8 gives s = 7 and a shift of
    // 6, taking the last bit of byte 0 and the first two of byte 1. x must be at least 1, which is
    // why edge tests the rim first.
    const int s = x - 1, b = s >> 3;
    const unsigned w = unsigned(row[b]) << 8 | (b + 1 < rowBytes ? row[b + 1] : 0u);
    return ((w >> (13 - (s & 7))) & 7u) == 7u;
  };
  // A pixel of a run (marked) with an unmarked neighbour, or on the rectangle's rim.
  auto edge = [&](int x, int y, const uint8_t* up, const uint8_t* mid, const uint8_t* down) {
    if (!antialias) return false;
    if (y == t.top || y == t.bottom - 1 || x == t.left || x == t.right - 1) return true;
    return !(three(up, x) && three(mid, x) && three(down, x));
  };
  EachRun([&](short y, short x, short n) {
    pic->color_db->pb_get(y, x, n, old.data());
    MakeSource(source, y, x, n, src.data());
    // The rows about a rim row are never looked at.
    const uint8_t* mid = BitRow(y);
    const uint8_t* up = y > t.top ? BitRow(y - 1) : mid;
    const uint8_t* down = y + 1 < t.bottom ? BitRow(y + 1) : mid;
    for (short i = 0; i < n; ++i) {
      const uint32_t was = old[size_t(i)], s = src[size_t(i)];
      const int d = Diff(plainValues ? was : SearchValue(was), f.seed_pix);
      int w;
      // With tolerance 32 and feather 16, an inner pixel at distance 40 gets 256 - 8 * 256 / 16 =
      // 128. Feather 0 never reaches that division, as d is then within the tolerance. An edge
      // pixel, or one farther off, fades over the whole range above the tolerance: distance 144
      // gives 256 - 112 * 256 / 224 = 128.
      if (d <= tol + feather && !edge(x + i, y, up, mid, down))
        w = d <= tol ? 256 : 256 - (d - tol) * 256 / feather;
      else w = std::min(256, 256 - (d - tol) * 256 / std::max(1, 256 - tol));
      // The run is written back in one piece, so an uncovered pixel must carry its old word.
      if (w <= 0) {
        src[size_t(i)] = was;
        continue;
      }
      if (whole) {
        src[size_t(i)] = w == 256 ? s : mix_colors(was, s, uint16_t((was >> 24) * 257));
        continue;
      }
      if (w == 256) {
        src[size_t(i)] = s & 0x00FFFFFFu;  // what the mix below gives
        continue;
      }
      // Source 200 over 100 at w = 128 gives (25600 + 12800) / 256 = 150.
      auto channel = [&](int shift) {
        return uint32_t((int((s >> shift) & 0xFF) * w + int((was >> shift) & 0xFF) * (256 - w)) / 256)
               << shift;
      };
      src[size_t(i)] = channel(16) | channel(8) | channel(0);
    }
    if (whole) pic->color_db->pb_put(y, x, n, src.data());
    else pic->color_db->pb_put_nomask(y, x, n, src.data());
  });
  return true;
}

bool cel_fillbitset(const FillSource& source) {
  fill_stopped = false;
  picture* pic = nullptr;
  if (!Ready(pic) || !pic->color_db.valid()) return true;
  const Rect t = fill_values.totrect;
  const WeaveSourceScope weave(source.with, t);
  if (!weave.ok()) return false;
  std::vector<uint32_t> src, old;
  if (!Rows(src, old, t.right - t.left)) return false;
  SaveForUndo(pic, t, false);
  // The words made below have a top byte of 0, which is opaque on a layer. On the document that
  // byte is the selection, and with transparency preserved it must stay, so both cases use
  // pb_put_nomask.
  const bool whole = IsLayer(pic) && !Preserving();
  EachRun([&](short y, short x, short n) {
    pic->color_db->pb_get(y, x, n, old.data());
    MakeSource(source, y, x, n, src.data());
    for (short i = 0; i < n; ++i) {
      const uint32_t top = old[size_t(i)] >> 24, s = src[size_t(i)];
      // A fully transparent pixel takes the source as it is; the scaling below would turn 255 into
      // 254.
      if (top >= 255) {
        src[size_t(i)] = s & 0x00FFFFFFu;
        continue;
      }
      // Top byte 128 brings a channel of 200 down to 100, and top byte 0 gives black.
      auto channel = [&](int shift) { return (((s >> shift) & 0xFF) * (top * 257) / 65536) << shift; };
      src[size_t(i)] = channel(16) | channel(8) | channel(0);
    }
    if (whole) pic->color_db->pb_put(y, x, n, src.data());
    else pic->color_db->pb_put_nomask(y, x, n, src.data());
  });
  return true;
}

bool filloutsideselection(const Rect& inner, const FillSource& source) {
  fill_stopped = false;
  picture* pic = fill_values.pb_picture;
  if (!pic || !pic->color_db.valid()) return true;
  Rect t = fill_values.totrect;
  t.top = std::max<short>(t.top, 0);
  t.left = std::max<short>(t.left, 0);
  t.bottom = std::min(t.bottom, pic->height);
  t.right = std::min(t.right, pic->width);
  if (t.bottom <= t.top || t.right <= t.left) return true;
  const short n = short(t.right - t.left);
  const WeaveSourceScope weave(source.with, t);
  if (!weave.ok()) return false;
  std::vector<uint32_t> src, spare;
  if (!Rows(src, spare, n)) return false;
  SaveForUndo(pic, t, false);
  const bool whole = IsLayer(pic) && !Preserving();
  // A flat colour is the same on each row, so it is made once; other sources are made again per
  // row.
  if (source.with == kFillColour) MakeSource(source, t.top, t.left, n, src.data());
  auto put = [&](short y, short from, short to) {
    // Clipping here lets inner stick out of the bounds: with bounds 0..100 and inner 90..140, the
    // left part is 0..90 and the right part is empty.
    from = std::max(from, t.left);
    to = std::min(to, t.right);
    if (to <= from) return;
    const uint32_t* at = src.data() + (from - t.left);
    if (whole) pic->color_db->pb_put(y, from, short(to - from), at);
    else pic->color_db->pb_put_nomask(y, from, short(to - from), at);
  };
  for (short y = t.top; y < t.bottom; ++y) {
    if (source.with != kFillColour) MakeSource(source, y, t.left, n, src.data());
    if (y < inner.top || y >= inner.bottom || inner.right <= inner.left) {
      put(y, t.left, t.right);
    } else {
      put(y, t.left, inner.left);
      put(y, inner.right, t.right);
    }
  }
  return true;
}
