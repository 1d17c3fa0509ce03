/*
 * Renders the selection outline into a one-bit mask the size of the view and animates it by
 * XOR-ing stripes onto the surface. put_marquee drives it: it limits the rate, rebuilds the mask
 * when gMarqueeRendered is false, and has blit_marquee draw band by band. One shared state holds
 * both bitmaps and the stripe phase. An animated frame changes just the pixels that differ between
 * two phases, so it relies on the previous phase still being on the surface; after a repaint, a
 * frame with animate false has to come first.
 */
#include "selection/marquee/MarqueeDrawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/Clock.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "platform/surfaces/OneBitBlit.h"
#include "selection/marquee/MarqueeEdges.h"

namespace {

constexpr uint64_t kMinimumTicks = 4;
constexpr short kRulerBand = 15;

int width_of(Rect const& r) { return r.right - r.left; }
int height_of(Rect const& r) { return r.bottom - r.top; }

void set_bit(BitMap& b, int x, int y) {
  // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1. Nothing is checked here, so
  // callers clip first.
  b.baseAddr[std::ptrdiff_t(y) * b.rowBytes + (x >> 3)] |= uint8_t(0x80 >> (x & 7));
}

// Sets bits x0 .. x1 - 1 of row y, whole bytes at a time in the middle.
void set_run(BitMap& b, int x0, int x1, int y) {
  // For x0 = 3 and x1 = 21, bits 3 to 7 and 16 to 20 are set singly and byte 1 is filled whole.
  uint8_t* row = b.baseAddr + std::ptrdiff_t(y) * b.rowBytes;
  while (x0 < x1 && (x0 & 7)) set_bit(b, x0++, y);
  while (x1 > x0 && (x1 & 7)) set_bit(b, --x1, y);
  if (x0 < x1) std::memset(row + (x0 >> 3), 0xFF, std::size_t((x1 - x0) >> 3));
}

void rasterise_segment(BitMap& b, Point p0, Point p1) {
  const int width = width_of(b.bounds), height = height_of(b.bounds);
  const int x0 = p0.h, y0 = p0.v, x1 = p1.h, y1 = p1.v;
  const int minx = std::min(x0, x1), maxx = std::max(x0, x1), miny = std::min(y0, y1),
            maxy = std::max(y0, y1);
  if (x0 == x1) {
    if (x0 < 0 || x0 >= width) return;
    if (y0 == y1) {
      if (y0 >= 0 && y0 < height) set_bit(b, x0, y0);
      return;
    }
    // Both ends of a segment are drawn, hence maxy + 1; clipping the range first keeps a long line
    // outside the view from costing time.
    for (int y = std::max(0, miny), end = std::min(height, maxy + 1); y < end; ++y) set_bit(b, x0, y);
    return;
  }
  if (y0 == y1) {
    if (y0 < 0 || y0 >= height) return;
    set_run(b, std::max(0, minx), std::min(width, maxx + 1), y0);
    return;
  }
  // A slanted segment, possible in a rotated view.
  const int dx = maxx + 1 - minx, dy = maxy + 1 - miny;
  if (maxx < 0 || maxy < 0 || minx >= width || miny >= height) return;
  // A segment wholly inside the bitmap needs no test for each pixel.
  const bool inside = minx >= 0 && miny >= 0 && maxx < width && maxy < height;
  if (dx <= 2 && dy <= 2 && inside) {
    set_bit(b, x0, y0);
    set_bit(b, x1, y1);
    return;
  }
  auto plot = [&](int x, int y) {
    if (inside || (x >= 0 && y >= 0 && x < width && y < height)) set_bit(b, x, y);
  };
  // Steps along the longer axis so that the line has no gaps. The ends are sorted first, so both
  // directions of a segment set the same pixels, and adding 0x8000 rounds to the nearest one. From
  // (0, 0) to (2, 4) the step is 0x8000 and x runs 0, 1, 1, 2, 2. The divisor is not zero, as
  // level and upright segments have returned above.
  if (dx <= dy) {
    const bool down = y0 <= y1;
    const int sy = down ? y0 : y1, ey = down ? y1 : y0, sx = down ? x0 : x1, ex = down ? x1 : x0;
    const int64_t step = (int64_t(ex - sx) << 16) / (ey - sy);
    int64_t fx = int64_t(sx) << 16;
    for (int y = sy; y <= ey; ++y, fx += step) plot(int((fx + 0x8000) >> 16), y);
  } else {
    const bool right = x0 <= x1;
    const int sx = right ? x0 : x1, ex = right ? x1 : x0, sy = right ? y0 : y1, ey = right ? y1 : y0;
    const int64_t step = (int64_t(ey - sy) << 16) / (ex - sx);
    int64_t fy = int64_t(sy) << 16;
    for (int x = sx; x <= ex; ++x, fy += step) plot(x, int((fy + 0x8000) >> 16));
  }
}

// Makes `bitmap` cover `rect`, keeping its memory when the size matches.
bool fit_bitmap(BitMap& bitmap, std::size_t& bytesize, Rect const& rect) {
  // Only the size has to match; the old bits stay, so the caller clears the bitmap before drawing.
  if (bitmap.baseAddr && width_of(bitmap.bounds) == width_of(rect) &&
      height_of(bitmap.bounds) == height_of(rect)) {
    bitmap.bounds = rect;
    return true;
  }
  DestroyOffcreenBitMap(&bitmap);
  bytesize = CreateOffscreenBitMap(&bitmap, rect);
  return bytesize != 0;
}

}  // namespace

MarqueeDrawState& marquee_draw_state() {
  static MarqueeDrawState state;
  return state;
}

void release_marquee_bitmaps() {
  MarqueeDrawState& s = marquee_draw_state();
  // Freed before the state is reset, since the reset overwrites the pointers.
  DestroyOffcreenBitMap(&s.gmask_bitmap);
  DestroyOffcreenBitMap(&s.gmarquee_pattern_bitmap);
  s = MarqueeDrawState{};
}

size_t CreateOffscreenBitMap(BitMap* bitmap, Rect const& rect) {
  const int width = width_of(rect), height = height_of(rect);
  bitmap->baseAddr = nullptr;
  bitmap->bounds = rect;
  bitmap->rowBytes = 0;
  if (width <= 0 || height <= 0) return 0;
  // Rows are rounded up to whole 32-bit words, which render_marquee_pattern relies on: 33 pixels
  // take 8 bytes.
  const std::size_t rowBytes = std::size_t((width + 31) / 32) * 4;
  const std::size_t bytes = rowBytes * std::size_t(height);
  bitmap->baseAddr = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!bitmap->baseAddr) return 0;
  bitmap->rowBytes = short(rowBytes);
  return bytes;
}

void ClearOffscreenBitMap(BitMap* bitmap) {
  if (bitmap->baseAddr)
    std::memset(bitmap->baseAddr, 0, std::size_t(bitmap->rowBytes) * std::size_t(height_of(bitmap->bounds)));
}

void DestroyOffcreenBitMap(BitMap* bitmap) {
  std::free(bitmap->baseAddr);
  // Bounds and rowBytes keep their old values, so a null baseAddr is what marks the bitmap as
  // gone.
  bitmap->baseAddr = nullptr;
}

// The mask is reused without comparing outline, view rectangle or conversion, so a change to one
// of these needs this call before the next frame.
void inval_marquee_bits() { marquee_draw_state().gMarqueeRendered = false; }

void RenderOffscreenBitmap(MarqueeView const& view, canvas*, queue* outline) {
  BitMap& b = marquee_draw_state().gmask_bitmap;
  if (!b.baseAddr || !outline || !outline->next || !view.picture_fixed_to_window_point) return;
  const int count = countqueue(outline);
  host_progress_start("Computing Selection Marquee");
  int index = 0;
  for (queue* q = outline->next; q != outline; q = q->next, ++index) {
    // Progress is reported once every 256 edges.
    if ((index & 255) == 0 && count > 0) host_progress_fraction(float(index) / float(count));
    auto* e = reinterpret_cast<edge*>(q);
    int32_t start[2] = {e->start_x, e->start_y}, end[2] = {e->end_x, e->end_y};
    Point p0{}, p1{};
    view.picture_fixed_to_window_point(view.area, start, &p0);
    view.picture_fixed_to_window_point(view.area, end, &p1);
    // Moves from window to bitmap coordinates; Point takes v before h.
    p0 = Point{short(p0.v - b.bounds.top), short(p0.h - b.bounds.left)};
    p1 = Point{short(p1.v - b.bounds.top), short(p1.h - b.bounds.left)};
    rasterise_segment(b, p0, p1);
  }
  host_progress_done();
}

bool create_marquee_bitmaps(MarqueeView const& view, canvas* doc, Rect const& rect) {
  MarqueeDrawState& s = marquee_draw_state();
  const Rect band{0, 0, short(kPatternBandRows), short(width_of(rect))};
  if (!fit_bitmap(s.gmask_bitmap, s.gmask_bytesize, rect) ||
      !fit_bitmap(s.gmarquee_pattern_bitmap, s.gmarquee_bytesize, band)) {
    // Leaves the mask marked as missing, so the next frame tries again.
    s.gMarqueeRendered = false;
    return false;
  }
  ClearOffscreenBitMap(&s.gmask_bitmap);
  ClearOffscreenBitMap(&s.gmarquee_pattern_bitmap);
  RenderOffscreenBitmap(view, doc, mask_outline(doc));
  s.gMarqueeRendered = true;
  return true;
}

void render_marquee_pattern(Rect const& band, BitMap const& mask, BitMap& pattern, const uint32_t* table) {
  const int words = mask.rowBytes / 4;
  const int phase = marquee_draw_state().tick_org;
  for (int y = band.top, r = 0; y < band.bottom; ++y, ++r) {
    const uint8_t* src = mask.baseAddr + std::ptrdiff_t(y - mask.bounds.top) * mask.rowBytes;
    uint8_t* dst = pattern.baseAddr + std::ptrdiff_t(r) * pattern.rowBytes;
    // The second modulo keeps the index in 0..7 for rows above the window's origin: y = -3 at
    // phase 0 gives -3 + 8 = 5.
    const uint32_t stripe = table[((y + phase) % 8 + 8) % 8];
    for (int w = 0; w < words; ++w) {
      uint32_t v;
      std::memcpy(&v, src + 4 * w, 4);
      v &= stripe;  // the same byte four times: the order of the bytes does not matter
      std::memcpy(dst + 4 * w, &v, 4);
    }
  }
}

void blit_marquee(BitMap& pattern, BitMap const& mask, MarqueeView const& port, Rect const& rect,
                  bool animate) {
  if (!port.surface || !mask.baseAddr || !pattern.baseAddr) return;
  const platform::Rect clip{port.origin_h + rect.left, port.origin_v + rect.top, width_of(rect),
                            height_of(rect)};
  const int width = width_of(mask.bounds);
  // The pattern bitmap holds one band, so a view of 100 rows is drawn as 40, 40 and 20.
  for (int top = rect.top; top < rect.bottom; top += kPatternBandRows) {
    const Rect band{short(top), rect.left, short(std::min<int>(top + kPatternBandRows, rect.bottom)),
                    rect.right};
    if (band.bottom <= band.top) continue;
    render_marquee_pattern(band, mask, pattern, animate ? animation_patterns : initial_patterns);
    const platform::Point at{port.origin_h + mask.bounds.left, port.origin_v + band.top};
    const int rows = band.bottom - band.top;
    platform::Rect touched{};
    // A full draw first clears the outline's pixels, so the XOR below lays down the stripes
    // whatever was there. An animated one skips this: a stripe byte 0xF0 XOR-ed with 0x11 becomes
    // 0xE1, the next phase.
    if (!animate) {
      const platform::OneBitRows maskRows{
          mask.baseAddr + std::ptrdiff_t(band.top - mask.bounds.top) * mask.rowBytes, mask.rowBytes, width,
          rows};
      touched = platform::applyOneBit(*port.surface, maskRows, at, clip, platform::OneBitMode::kBic);
    }
    const platform::OneBitRows patternRows{pattern.baseAddr, pattern.rowBytes, width, rows};
    const platform::Rect xored =
        platform::applyOneBit(*port.surface, patternRows, at, clip, platform::OneBitMode::kXor);
    // Joins the rows touched by both passes, so that one flush shows them together.
    if (xored.height > 0) {
      const int t = touched.height > 0 ? std::min(touched.y, xored.y) : xored.y;
      const int b = touched.height > 0 ? std::max(touched.y + touched.height, xored.y + xored.height)
                                       : xored.y + xored.height;
      touched = platform::Rect{clip.x, t, clip.width, b - t};
    }
    if (touched.height > 0 && port.flush)
      port.flush(port.area, Rect{short(touched.y - port.origin_v), rect.left,
                                 short(touched.y + touched.height - port.origin_v), rect.right});
  }
}

bool put_marquee(canvas* doc, MarqueeView const& view, bool animate) {
  MarqueeDrawState& s = marquee_draw_state();
  const uint64_t now = platform::clock().ticks();
  // Zero means no frame yet. After a frame at tick 100, a call at 103 is refused and one at 104
  // goes through.
  if (s.last_marquee_ticks != 0 && now - s.last_marquee_ticks < kMinimumTicks) return false;
  s.last_marquee_ticks = now == 0 ? 1 : now;
  Rect rect = view.view;
  if (doc && doc->rulers && doc->rulers->shown) {
    // The ruler bands at the top and left are kept out of the marquee.
    rect.top = short(rect.top + kRulerBand);
    rect.left = short(rect.left + kRulerBand);
  }
  bool drew = false;
  if (doc && doc->selection_active && doc->selection_marquee_flag && rect.bottom > rect.top &&
      rect.right > rect.left) {
    if (!s.gMarqueeRendered) {
      // A new mask has no stripes on the surface to advance from, so this frame is drawn in full.
      animate = false;
      if (!create_marquee_bitmaps(view, doc, rect)) return false;
    }
    blit_marquee(s.gmarquee_pattern_bitmap, s.gmask_bitmap, view, rect, animate);
    drew = true;
  }
  // Advances only after an animated frame: a full draw shows the current phase, and the next
  // animated frame must start from that same one.
  if (animate) s.tick_org = (s.tick_org + 1) % 8;
  return drew;
}
