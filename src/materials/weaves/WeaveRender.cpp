/*
 * Paints a weave from its drawdown, which holds one bit for each crossing of warp and weft, one
 * row of pixels at a time. Both ways in end in RenderRow: renderweaving, which rebuilds a drawdown
 * that is too small, and the paint source, which builds it once in weave_start. weave_get
 * therefore needs a weave_start that returned 1 before it, and weave_end drops the drawdown again.
 * The paint source has one shared state, so one rectangle can be open at a time.
 */
#include "materials/weaves/WeaveRender.h"

#include <algorithm>

#include "materials/weaves/Weaving.h"
#include "picture/pixels/PicBuffers.h"

namespace {

// Cell measures in pixels; S1, S2 and T1, T2 end the shadow bands inside the gaps. With W 4 and G
// 6, cw is 10, S1 is 4 + min(2, 2) = 6 and S2 is 4 + min(4, 4) = 8. Members are set in declaration
// order, so W to K must stay ahead of the sums.
struct Geometry {
  int W, G, H, K, cw, ch, S1, S2, T1, T2;
  explicit Geometry(const weaving& w)
      : W(w.warp_width),
        G(w.warp_gap),
        H(w.weft_height),
        K(w.weft_gap),
        cw(W + G),
        ch(H + K),
        S1(W + std::min(G / 3, W / 2)),
        S2(W + std::min(2 * G / 3, W)),
        T1(H + std::min(K / 3, H / 2)),
        T2(H + std::min(2 * K / 3, H)) {}
};

// The weave paint source's rectangle.
struct SourceState {
  Rect rect{0, 0, 0, 0};
  bool started = false;
};
SourceState& Source() {
  static SourceState state;
  return state;
}

void Fill(uint32_t*& out, int n, uint32_t c) {
  if (n <= 0) return;
  std::fill_n(out, n, c);
  out += n;
}

// Weave points (y, x0 .. x1 - 1) into `out`; the drawdown covers what it can, the rest is
// background.
void RenderRow(const weaving& w, const Geometry& g, int y, int x0, int x1, uint32_t* out) {
  if (x1 <= x0) return;
  const uint32_t bg = w.background;
  if (y < 0 || g.cw <= 0 || g.ch <= 0) {
    std::fill_n(out, x1 - x0, bg);
    return;
  }
  const int j = y / g.ch, yo = y % g.ch;
  const bool haveRow = j < w.dd_height && !w.drawdown.empty();
  // The colour lists repeat across the cloth. An empty one would divide by zero here, which Usable
  // rules out before a drawdown is built.
  const uint32_t weft = w.weft_colors[size_t(j) % w.weft_colors.size()];
  const bool shaded = w.fiber_type == kFibreShaded;
  const uint32_t shBg = shadowpix(bg), shWeft = shadowpix(weft);
  const uint32_t* bits = haveRow ? w.drawdown.data() + size_t(j) * size_t(w.longs_per_row) : nullptr;
  const size_t warpCount = w.warp_colors.size();
  int i = x0 / g.cw, xo = x0 % g.cw;
  size_t warpAt = size_t(i) % warpCount;
  int x = x0;
  while (x < x1) {
    const int cellEnd = std::min(x1, x + (g.cw - xo));
    const uint32_t warp = w.warp_colors[warpAt];
    if (!bits || i >= w.dd_width) {
      Fill(out, cellEnd - x, bg);
    } else {
      // Thread i is bit i % 32 of word i / 32, lowest bit first: thread 37 is bit 5 of word 1. A
      // set bit puts the warp on top.
      const bool up = (bits[i >> 5] >> (i & 31)) & 1u;
      if (!shaded) {
        Fill(out, cellEnd - x, up ? warp : weft);
      } else {
        // The colours of the four bands of this cell's row.
        uint32_t band[4];
        if (up) {
          if (yo < g.H) band[0] = warp, band[1] = shWeft, band[2] = weft, band[3] = weft;
          else band[0] = warp, band[1] = shBg, band[2] = shBg, band[3] = yo < g.T2 ? shBg : bg;
        } else {
          if (yo < g.H) band[0] = band[1] = band[2] = band[3] = weft;
          else {
            // Just below a weft that passes over it the warp is darkened, down to T1.
            band[0] = yo < g.T1 ? shadowpix(warp) : warp;
            band[1] = band[2] = shBg;
            band[3] = yo < g.T2 ? shBg : bg;
          }
        }
        const int edges[4] = {g.W, g.S1, g.S2, g.cw};
        int at = xo;
        for (int b = 0; b < 4 && x < cellEnd; ++b) {
          // at + (cellEnd - x) stays the same through the loop, as both move by n; it is the cell
          // column where the painting stops. With edges 4, 6, 8, 10 and a start at column 5, the
          // bands give -1, 1, 2 and 2, so the first is skipped.
          const int n = std::min(edges[b], at + (cellEnd - x)) - at;
          if (n <= 0) continue;
          Fill(out, n, band[b]);
          at += n;
          x += n;
        }
        x = cellEnd;
      }
    }
    x = cellEnd;
    xo = 0;
    ++i;
    if (++warpAt == warpCount) warpAt = 0;
  }
}

// Makes sure the drawdown covers `threads` x `picks`.
bool Cover(weaving& w, int threads, int picks) {
  if (!w.drawdown.empty() && w.dd_width >= threads && w.dd_height >= picks) return true;
  w.width = int16_t(std::clamp(threads, 0, 32767));
  w.height = int16_t(std::clamp(picks, 0, 32767));
  return weave(w);
}

bool Usable(const weaving& w) {
  return !w.warp_colors.empty() && !w.weft_colors.empty() && !w.threading.empty() && !w.treadling.empty();
}

}  // namespace

bool renderweaving(weaving& w, const Rect& area, uint32_t* pixels, int, int rowLength, const Rect& bounds) {
  if (!pixels || area.right <= area.left || area.bottom <= area.top || !Usable(w)) return false;
  const Geometry g(w);
  if (g.cw <= 0 || g.ch <= 0) return false;
  // The last point's cell index plus one: a right edge of 64 with cells of 10 needs 63 / 10 + 1 =
  // 7 threads.
  const int threads = std::max(0, (area.right - 1) / g.cw + 1),
            picks = std::max(0, (area.bottom - 1) / g.ch + 1);
  if (!Cover(w, threads, picks)) return false;
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t* row = pixels + long(bounds.top + (y - area.top)) * rowLength + bounds.left;
    if (y < 0) {
      // Above the drawdown: background across the buffer's bounds.
      std::fill(pixels + long(bounds.top + (y - area.top)) * rowLength + bounds.left,
                pixels + long(bounds.top + (y - area.top)) * rowLength + bounds.right, w.background);
      continue;
    }
    const int x0 = std::max<int>(area.left, 0);
    if (x0 > area.left) std::fill_n(row, x0 - area.left, w.background);
    RenderRow(w, g, y, x0, area.right, row + (x0 - area.left));
  }
  return true;
}

short weave_start(const Rect& rect) {
  SourceState& s = Source();
  // Cleared first, so that after a failed start weave_get writes nothing.
  s.started = false;
  weaving* w = global_weaving();
  if (!w || !Usable(*w)) return 0;
  const Geometry g(*w);
  if (g.cw <= 0 || g.ch <= 0) return 0;
  // The rectangle's size in pixels bounds the threads and picks it needs.
  w->width = int16_t(std::max(rect.right - rect.left, 1));
  w->height = int16_t(std::max(rect.bottom - rect.top, 1));
  if (!weave(*w)) return 0;
  s.rect = rect;
  s.started = true;
  return 1;
}

void weave_get(short v, short h, short count, uint32_t* out) {
  const SourceState& s = Source();
  weaving* w = global_weaving();
  if (!out || count <= 0 || v >= s.rect.bottom || !s.started || !w || w->drawdown.empty()) return;
  const Geometry g(*w);
  const int y = v - s.rect.top, x = h - s.rect.left;
  // Points left of the rectangle are background: x -3 with count 10 gives 3 background pixels,
  // then weave points 0 to 6.
  if (x < 0) {
    const int n = std::min<int>(-x, count);
    std::fill_n(out, n, w->background);
    RenderRow(*w, g, y, 0, x + count, out + n);
    return;
  }
  RenderRow(*w, g, y, x, x + count, out);
}

void weave_end() {
  Source().started = false;
  if (weaving* w = global_weaving()) {
    w->drawdown.clear();
    // clear alone may keep the memory allocated.
    w->drawdown.shrink_to_fit();
    w->dd_width = w->dd_height = w->longs_per_row = 0;
  }
}

void compute_weaving_square(char** pic, const Rect& rect) {
  weaving* w = global_weaving();
  if (!pic || !*pic || !w) return;
  const short rows = pic_rows(pic), columns = pic_columns(pic);
  // Cut to the picture's size: a rectangle 60 high gives 50 rows in a picture of 50.
  const Rect area{rect.top, rect.left, short(rect.top + std::min<int>(rows, rect.bottom - rect.top)),
                  short(rect.left + std::min<int>(columns, rect.right - rect.left))};
  renderweaving(*w, area, pic_pixels(pic), rows, columns, Rect{0, 0, rows, columns});
}

void compute_weaving_preview(char** pic, const Rect&, short kind) {
  if (kind != 2 || !pic || !*pic) return;
  const short rows = pic_rows(pic), columns = pic_columns(pic);
  uint32_t* pixels = pic_pixels(pic);
  weaving* w = global_weaving();
  const Rect whole{0, 0, rows, columns};
  // A render that fails also leaves the preview white.
  if (!w || !renderweaving(*w, whole, pixels, rows, columns, whole))
    std::fill_n(pixels, long(rows) * columns, 0xFFFFFFFFu);
}
