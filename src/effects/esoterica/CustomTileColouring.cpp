// Custom Tile's tiles: the rectangle scanned row by row, each area of clear bits met first on its
// topmost row seed-filled, averaged over the source pixels it covers and painted in that colour.
// A window of 50 source rows serves the fill's reads; its spans are kept so that painting needs no
// second fill, unless a tile has more than the list holds.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/FloodFill.h"
#include "effects/core/RowBuffer.h"
#include "effects/esoterica/CustomTile.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/RIP.h"

namespace effects {

namespace {

constexpr short kTileStrings = 400;
constexpr short kTilingProgress = 40;
constexpr int kPrefetchRows = 50;
constexpr int kBusyCursor = 4, kArrowCursor = -1;

// Both ends are inclusive source columns, so a one-pixel span has first equal to last.
struct Span {
  short first, last, row;
};

// One run's fill state: the fill's procedures see it through here.
struct TileRun {
  picture* dest = nullptr;
  int dest_x = 0, dest_y = 0;  // source to destination
  // Bit rows are addressed from this unclipped rectangle, because the caller laid out its bits for
  // it; clipping must not move it.
  Rect origin{0, 0, 0, 0};     // the rectangle the bit set covers
  // The part that may be filled: the clipped rectangle, its top moved down to the scan row as the
  // scan proceeds.
  Rect limit{0, 0, 0, 0};
  long bytes = 0;
  uint8_t* seen = nullptr;     // grout and every pixel a fill has handed over
  uint8_t* painted = nullptr;  // grout and every painted pixel
  // Sums over the tile being filled, set to zero before its first fill.
  unsigned long red = 0, green = 0, blue = 0, total = 0;
  uint32_t colour = 0;
  Span* spans = nullptr;
  int span_count = 0;
  uint32_t* out = nullptr;
  Prefetch* pf = nullptr;
};
// The fill takes plain functions with no argument for context, so the state sits in one static
// object. Two runs can't overlap, and custom_tile resets it on entry and at the end.
TileRun& TheRun() {
  static TileRun r;
  return r;
}

// With origin.top 20 and 3 bytes a row, row 22 starts 6 bytes in. The row must lie inside the
// origin rectangle; nothing here checks it.
uint8_t* RowOf(uint8_t* bits, int y) { return bits + long(y - TheRun().origin.top) * TheRun().bytes; }

bool InLimit(int x, int y) {
  return x >= TheRun().limit.left && x < TheRun().limit.right && y >= TheRun().limit.top &&
         y < TheRun().limit.bottom;
}

int Inside1(int x, int y) {
  // The limit is tested first, since RowOf would address memory outside the bit set for a row
  // beyond the rectangle.
  return InLimit(x, y) && !ct_is_bit_set(RowOf(TheRun().seen, y), x - TheRun().origin.left);
}

// Counting in the span procedure sees each pixel once, however often the fill asks about it.
void Span1(int first, int last, int y) {
  uint8_t* row = RowOf(TheRun().seen, y);
  for (int x = first; x <= last; ++x) {
    const uint32_t p = pf_get_pixel(TheRun().pf, x, y);
    TheRun().red += (p >> 16) & 0xFF;
    TheRun().green += (p >> 8) & 0xFF;
    TheRun().blue += p & 0xFF;
    ++TheRun().total;
    // Marking the pixel makes Inside1 refuse it from now on, which keeps the sums right and lets
    // the fill end.
    ct_set_bit(row, x - TheRun().origin.left);
  }
  // Once the list is full, further spans are dropped but still summed. The count then stays at
  // kMaxTileSpans, which custom_tile takes as the sign that the list may be incomplete.
  if (TheRun().span_count < kMaxTileSpans)
    TheRun().spans[TheRun().span_count++] = Span{short(first), short(last), short(y)};
}

void Span2(int first, int last, int y) {
  uint8_t* row = RowOf(TheRun().painted, y);
  // Marked as painted so that Inside2 refuses these pixels during a second fill.
  for (int x = first; x <= last; ++x) ct_set_bit(row, x - TheRun().origin.left);
  const short n = short(last - first + 1);
  // The buffer holds one row of the clipped rectangle, and no span is longer because the limit
  // bounds it.
  std::fill_n(TheRun().out, n, TheRun().colour);
  pic_put_obey_frisket(TheRun().dest, short(y + TheRun().dest_y), short(first + TheRun().dest_x), n,
                       TheRun().out, nullptr);
}

// The second fill of a tile too big for the span list: its handed-over pixels not yet painted.
int Inside2(int x, int y) {
  if (!InLimit(x, y)) return 0;
  const int i = x - TheRun().origin.left;
  // Grout is set in both bit sets and finished tiles are too, while tiles not reached yet are
  // clear in both. Set in seen but clear in painted therefore singles out the current tile.
  return ct_is_bit_set(RowOf(TheRun().seen, y), i) && !ct_is_bit_set(RowOf(TheRun().painted, y), i);
}

// The rectangle and its image at the point, both inside their pictures.
void ClipBoxes(Rect& r, Point& p, const picture* source, const picture* dest) {
  int sh = r.left, sv = r.top, width = r.right - r.left, height = r.bottom - r.top, dh = p.h, dv = p.v;
  if (!clip_boxes(sh, sv, width, height, dh, dv, source->width, source->height, dest->width, dest->height))
    width = height = 0;
  // An empty result keeps right at left and bottom at top, so the caller's test for a width or
  // height of zero catches it.
  r = Rect{short(sv), short(sh), short(sv + std::max(height, 0)), short(sh + std::max(width, 0))};
  p = Point{short(dv), short(dh)};
}

struct Freer {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

// The caller owns the result and releases it with destroy_prefetch. Null comes back for no source,
// no rows or a failed allocation.
Prefetch* start_prefetch(picture* source, picture*, Alpha_src, const Rect& rect, int32_t rows,
                         uint32_t fill) {
  if (!source || rows <= 0) return nullptr;
  auto* pf = new (std::nothrow) Prefetch();
  if (!pf) return nullptr;
  pf->source = source;
  pf->fill = fill;
  pf->top = rect.top;
  pf->left = rect.left;
  pf->right = rect.right;
  pf->width = std::max(0, rect.right - rect.left);
  pf->row_count = rows;
  pf->bottom = rect.top + rows;
  // The pointers start as null, so destroy_prefetch can clean up when a later row can't be
  // allocated.
  pf->rows = new (std::nothrow) uint32_t*[size_t(rows)]();
  if (!pf->rows) {
    delete pf;
    return nullptr;
  }
  for (int32_t i = 0; i < rows; ++i) {
    pf->rows[i] = new (std::nothrow) uint32_t[size_t(std::max(pf->width, 1))];
    if (!pf->rows[i]) {
      destroy_prefetch(pf);
      return nullptr;
    }
    const int y = pf->top + i;
    if (y < 0 || y >= source->height) std::fill_n(pf->rows[i], pf->width, fill);
    else source->color_db->pb_get(y, pf->left, pf->width, pf->rows[i]);
  }
  return pf;
}

void advance_prefetch(Prefetch* pf) {
  if (!pf) return;
  // The oldest row's buffer becomes the newest row, so sliding allocates nothing. With 50 rows
  // from 10, the window 10 to 59 becomes 11 to 60, and the buffer of row 10 is refilled with row
  // 60.
  uint32_t* reused = pf->rows[0];
  std::memmove(pf->rows, pf->rows + 1, sizeof(uint32_t*) * size_t(pf->row_count - 1));
  pf->rows[pf->row_count - 1] = reused;
  ++pf->top;
  ++pf->bottom;
  const int y = pf->bottom - 1;
  if (y < 0 || y >= pf->source->height) std::fill_n(reused, pf->width, pf->fill);
  else pf->source->color_db->pb_get(y, pf->left, pf->width, reused);
}

uint32_t pf_get_pixel(Prefetch* pf, int x, int y) {
  if (x >= pf->left && x < pf->right && y >= pf->top && y < pf->bottom)
    return pf->rows[y - pf->top][x - pf->left];
  // A tile can reach further down than the window; such pixels are read from the picture itself.
  return load_pixel(pf->source, short(x), short(y));
}

void destroy_prefetch(Prefetch* pf) {
  if (!pf) return;
  if (pf->rows)
    for (int32_t i = 0; i < pf->row_count; ++i) delete[] pf->rows[i];
  delete[] pf->rows;
  delete pf;
}

// True also covers an empty rectangle and a failed allocation, where nothing is painted. When
// source and destination are the same picture, the averages still come from unpainted pixels: a
// tile is summed completely before it is painted, and its pixels aren't read again.
bool custom_tile(picture* source, const Rect& rect, picture* dest, const Point* point, const uint8_t* bits,
                 bool quiet) {
  if (!source || !bits) return true;
  if (!dest) dest = source;
  Rect r = rect;
  Point p = point ? *point : Point{rect.top, rect.left};
  ClipBoxes(r, p, source, dest);
  const long w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return true;

  // The bit set keeps the layout of the caller's rectangle.
  TheRun() = TileRun();
  TheRun().origin = rect;
  TheRun().bytes = (long(rect.right - rect.left) + 7) / 8;
  const size_t bitBytes = size_t(TheRun().bytes) * size_t(rect.bottom - rect.top);
  RIP_memory_prep(2 * bitBytes);
  std::unique_ptr<Span[]> spans(new (std::nothrow) Span[kMaxTileSpans]);
  std::unique_ptr<uint8_t, Freer> seen(static_cast<uint8_t*>(std::malloc(bitBytes)));
  std::unique_ptr<uint8_t, Freer> painted(static_cast<uint8_t*>(std::malloc(bitBytes)));
  RowBuffer out{size_t(w)};
  if (!spans || !seen || !painted || !out) return true;
  std::unique_ptr<Prefetch, void (*)(Prefetch*)> pf(
      start_prefetch(source, nullptr, kGroutBricks, r, kPrefetchRows, 0), destroy_prefetch);
  if (!pf) return true;
  // Both copies begin with the grout set, so grout is neither averaged nor painted.
  std::memcpy(seen.get(), bits, bitBytes);
  std::memcpy(painted.get(), bits, bitBytes);
  TheRun().dest = dest;
  // Added to a source column, this gives the destination column: with r.left 100 and p.h 30 it is
  // -70, and column 105 lands on 35.
  TheRun().dest_x = p.h - r.left;
  TheRun().dest_y = p.v - r.top;
  TheRun().limit = r;
  TheRun().seen = seen.get();
  TheRun().painted = painted.get();
  TheRun().spans = spans.get();
  TheRun().out = out.data();
  TheRun().pf = pf.get();

  if (!quiet) {
    TKVStringUTF8 title;
    GetIndexString(title, kTileStrings, kTilingProgress);
    aborted = false;
    host_progress_start(title.ToUTF8().c_str());
  }
  host_set_cursor(kBusyCursor);
  bool stopped = false;
  for (short y = r.top; y < r.bottom && !stopped; ++y) {
    // Nothing above the scan row can belong to a new tile, as the scan would have met it there
    // already.
    TheRun().limit.top = y;
    // Keeps the window's top on the scan row. The first row needs no step because the window was
    // loaded from it.
    if (y > r.top) advance_prefetch(TheRun().pf);
    // Progress is a 16.16 fraction: 50 rows of 200 give 16384, a quarter. Stopping leaves the
    // tiles painted so far; taking them back is up to the caller.
    if (!quiet && wk_fraction((long(y - r.top) << 16) / h, true)) {
      stopped = true;
      break;
    }
    for (short x = r.left; x < r.right; ++x) {
      if (ct_is_bit_set(RowOf(TheRun().seen, y), x - rect.left)) continue;
      TheRun().red = TheRun().green = TheRun().blue = TheRun().total = 0;
      TheRun().span_count = 0;
      flood_fill(x, y, Inside1, Span1);
      // The division truncates: reds of 10, 20 and 31 sum to 61 and give 20. The guard for an
      // empty total avoids dividing by zero.
      TheRun().colour = TheRun().total ? uint32_t(TheRun().red / TheRun().total) << 16 |
                                             uint32_t(TheRun().green / TheRun().total) << 8 |
                                             uint32_t(TheRun().blue / TheRun().total)
                                       : 0x00FFFFFFu;
      // A count of exactly kMaxTileSpans can't be told from an overflow, so it also takes the
      // second fill, which gives the same picture.
      if (TheRun().span_count < kMaxTileSpans) {
        for (int i = 0; i < TheRun().span_count; ++i)
          Span2(TheRun().spans[i].first, TheRun().spans[i].last, TheRun().spans[i].row);
      } else {
        flood_fill(x, y, Inside2, Span2);
      }
    }
  }
  host_set_cursor(kArrowCursor);
  if (!quiet) wk_done();
  // The run's pointers refer to buffers freed on return, so they are cleared from the static
  // object first.
  TheRun() = TileRun();
  return !stopped;
}

}  // namespace effects
