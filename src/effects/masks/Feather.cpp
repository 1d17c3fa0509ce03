#include "effects/masks/Feather.h"

#include <algorithm>

#include "effects/core/BoxMean.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/RowAccess.h"
#include "effects/core/RowBuffer.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "selection/masks/MaskStore.h"

namespace {

constexpr short kTitleFeather = 101;

Rect Grown(const Rect& r, int by) {
  return Rect{short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}
short W(const Rect& r) { return short(r.right - r.left); }
short H(const Rect& r) { return short(r.bottom - r.top); }

// Columns go through in strips this many wide, read and written as row spans: a mask channel's
// store answers a column one pixel at a time.
constexpr short kStrip = 32;

// feather_1d down each of the `n` columns of a block of `count` rows, all columns at once so that
// the sums run along the block's rows; `copy` holds the block as it was.
void feather_columns(uint32_t* block, uint32_t* copy, short count, short n, short box, const uint8_t* table) {
  if (!table || box < 1 || count < box) return;
  const size_t cells = size_t(count) * size_t(n);
  std::copy_n(block, cells, copy);
  const int half = box / 2;
  uint32_t sums[kStrip] = {};
  for (int i = 0; i < box; ++i)
    for (short x = 0; x < n; ++x) sums[x] += copy[size_t(i) * n + x] >> 24;
  for (int p = half; p < count - half; ++p) {
    uint32_t* row = block + size_t(p) * n;
    for (short x = 0; x < n; ++x) row[x] = (row[x] & 0x00FFFFFFu) | uint32_t(table[sums[x]]) << 24;
    if (p - half + box < count) {
      const uint32_t* enter = copy + size_t(p - half + box) * n;
      const uint32_t* leave = copy + size_t(p - half) * n;
      for (short x = 0; x < n; ++x) sums[x] += (enter[x] >> 24) - (leave[x] >> 24);
    }
  }
}

void Feather(const RowAccess& a, Rect* rect, long feather, short height, short width) {
  const FeatherReach reach = feather_reach(feather);
  const Rect R0 = Grown(*rect, reach.rf), R1 = Grown(R0, reach.h1), R2 = Grown(R1, reach.h2);
  const int longest = std::max(W(R2), H(R2));
  effects::RowBuffer in(size_t(longest) + 16), out(size_t(longest) + 16);
  effects::BoxMeanTable table(2 * reach.h1 + 1);
  if (!in || !out || !table) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return;
  }
  // Without room for a strip and its copy the columns go one at a time.
  effects::RowBuffer strip(size_t(H(R2)) * kStrip), copy(size_t(H(R2)) * kStrip);
  host_set_cursor(4);
  effects::wk_start(kTitleFeather);
  const long total = H(R0) + W(R1) + (reach.h2 > 0 ? H(R1) + W(R2) : 0);
  long index = 0;
  // Every line reports its progress; false once a stop is asked for.
  auto lineDone = [&] { return !effects::wk_fraction((index++ << 16) / std::max(total, 1L), true); };
  auto sweep = [&](bool columns, const Rect& lines, const Rect& over, int box) {
    const short first = columns ? lines.left : lines.top, last = columns ? lines.right : lines.bottom;
    const short start = columns ? over.top : over.left, count = columns ? H(over) : W(over);
    for (short i = first; i < last; ++i) {
      if (columns) a.get_column(i, start, count, in.data());
      else a.get(i, start, count, in.data());
      feather_1d(in.data(), out.data(), count, short(box), table.data());
      if (columns) a.put_column(i, start, count, out.data());
      else a.put(i, start, count, out.data());
      if (!lineDone()) return false;
    }
    return true;
  };
  // The columns of `lines` over its rows, a strip at a time: the rows outside the store repeat
  // its edge as a column's read does, and a stop writes back the columns finished so far.
  auto columnStrips = [&](const Rect& lines, int box) {
    if (!strip || !copy) return sweep(true, lines, lines, box);
    const short count = H(lines);
    uint32_t* block = strip.data();
    for (short first = lines.left; first < lines.right; first = short(first + kStrip)) {
      const short n = std::min<short>(kStrip, short(lines.right - first));
      for (short y = 0; y < count; ++y) a.get(short(lines.top + y), first, n, block + y * n);
      feather_columns(block, copy.data(), count, n, short(box), table.data());
      // Each column reports as it would alone; a stop keeps the columns reported so far.
      short done = 0;
      bool going = true;
      while (going && done < n) {
        ++done;
        going = lineDone();
      }
      for (short y = 0; y < count; ++y) a.put(short(lines.top + y), first, done, block + y * n);
      if (!going) return false;
    }
    return true;
  };
  const int box1 = 2 * reach.h1 + 1, box2 = 2 * reach.h2 + 1;
  // The second pass's box equals the first's, so one table serves both.
  (void)(sweep(false, R0, R1, box1) && columnStrips(R1, box1) &&
         (reach.h2 == 0 || (sweep(false, R1, R2, box2) && columnStrips(R2, box2))));
  effects::wk_done();
  host_set_cursor(-1);
  rect->top = std::max<short>(R2.top, 0);
  rect->left = std::max<short>(R2.left, 0);
  rect->bottom = std::min(R2.bottom, height);
  rect->right = std::min(R2.right, width);
}

}  // namespace

void feather_1d(const uint32_t* in, uint32_t* out, short count, short box, const uint8_t* table) {
  std::copy_n(in, count, out);
  if (!table || box < 1 || count < box) return;
  const int half = box / 2;
  uint32_t sum = 0;
  for (int i = 0; i < box; ++i) sum += in[i] >> 24;
  for (int p = half; p < count - half; ++p) {
    out[p] = (out[p] & 0x00FFFFFFu) | uint32_t(table[sum]) << 24;
    if (p - half + box < count) sum += (in[p - half + box] >> 24) - (in[p - half] >> 24);
  }
}

FeatherReach feather_reach(long feather) {
  FeatherReach r;
  r.rf = int(std::max(0L, feather) >> 16);
  if (r.rf <= 2) {
    r.h1 = r.rf;
  } else {
    r.h1 = r.h2 = (r.rf * 71) / 100;
  }
  return r;
}

void feather_user_mask(canvas* doc, Rect* rect, long feather) {
  if (!doc || !rect || !effects::in_mask_mode(doc)) return;
  Feather(feather_mask_rows(doc->selected_mask->mask), rect, feather, doc->height, doc->width);
}

void feather_frisket_rendering(Rect* rect, long feather, picture* pic, bool wet, bool recompute) {
  if (!rect || !pic) return;
  Feather(feather_rows(pic, wet), rect, feather, pic->height, pic->width);
  if (recompute)
    if (auto* l = dynamic_cast<layer*>(pic)) recompute_mask_bounds(l, false);
}
