// The diffusion of digital watercolour: each wet pixel that may give paint sends a share of its
// density toward the lightest (grain-favoured) pixel two steps away, pass after pass, through a
// rolling window of five rows. The selection-aware sweep lets no paint into or out of what the
// canvas's selection protects.
#include <algorithm>
#include <array>

#include "brushengine/core/HostRecords.h"
#include "brushengine/wet/DigitalWet.h"
#include "brushengine/wet/WetRows.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"

namespace brush_wet {

short diff_factor = 6;

namespace {

int red(uint32_t w) { return int((w >> 16) & 0xFF); }
int green(uint32_t w) { return int((w >> 8) & 0xFF); }
int blue(uint32_t w) { return int(w & 0xFF); }

struct Tables {
  const short* A;
  const unsigned char* D;
};

Tables tables() {
  const BrushStateRec* s = pBSR;
  return s ? Tables{s->absorption_table, s->density_table} : Tables{nullptr, nullptr};
}

// The paper grain under a window: one grain column per buffer column (each wrapped on its own,
// so no read passes the grain row's end), and the grain row of each picture row.
class GrainWindow {
 public:
  GrainWindow(int L, int w) : columns_(size_t(std::max(w, 0))) {
    const uint8_t* b = glbTessary.grain_body ? *glbTessary.grain_body : nullptr;
    ncols = glbTessary.grain_ncols ? *glbTessary.grain_ncols : 0;
    nrows = glbTessary.grain_nrows ? *glbTessary.grain_nrows : 0;
    stride = glbTessary.grain_x_ncols ? *glbTessary.grain_x_ncols : ncols;
    if (!b || ncols <= 0 || nrows <= 0 || stride < ncols) return;
    body = b;
    xoff = glbTessary.grain_x_offset ? *glbTessary.grain_x_offset : 0;
    yoff = glbTessary.grain_y_offset ? *glbTessary.grain_y_offset : 0;
    // Left of the paper's origin too, the columns wrap as every grain read does.
    int g = (L + xoff) % ncols;
    if (g < 0) g += ncols;
    for (int& c : columns_) {
      c = g;
      if (++g == ncols) g = 0;
    }
  }
  // The grain texels of picture row y, indexed by buffer column; null on a flat (absent) grain.
  const uint8_t* row(int y) const {
    if (!body) return nullptr;
    int g = (y + yoff) % nrows;
    if (g < 0) g += nrows;
    return body + long(g) * stride;
  }
  // The grain column of each buffer column.
  const int* columns() const { return columns_.data(); }

 private:
  std::vector<int> columns_;
  const uint8_t* body = nullptr;
  int ncols = 0, nrows = 0, stride = 0, xoff = 0, yoff = 0;
};

// The five rows y - 2 .. y + 2 of one plane (working and stored copies), held as a ring.
struct Window {
  std::array<RowBuffer, 5> work, keep;
  Window(long words)
      : work{RowBuffer(words), RowBuffer(words), RowBuffer(words), RowBuffer(words), RowBuffer(words)},
        keep{RowBuffer(words), RowBuffer(words), RowBuffer(words), RowBuffer(words), RowBuffer(words)} {}
  bool ok() const {
    return std::all_of(work.begin(), work.end(), [](const RowBuffer& b) { return bool(b); }) &&
           std::all_of(keep.begin(), keep.end(), [](const RowBuffer& b) { return bool(b); });
  }
};
int slot(int row) { return ((row % 5) + 5) % 5; }

enum Dir { kNone = -1, kN, kE, kS, kW, kNW, kNE, kSE, kSW };
constexpr int kDx[8] = {0, 2, 0, -2, -2, 2, 2, -2};
constexpr int kDy[8] = {-2, 0, 2, 0, -2, -2, 2, 2};
// The knight's-move pair beside each diagonal point: (dx, dy) of the first, then of the second.
constexpr int kKnight[4][4] = {{-2, -1, -1, -2}, {1, -2, 2, -1}, {2, 1, 1, 2}, {-1, 2, -2, 1}};

struct Choice {
  int dir = kNone;
  int cost = 0;
};

// COST's rule, inlined into the sweep: how much lighter the neighbour is (its largest channel
// excess), half the grain difference added.
inline int plain_cost(uint32_t n, int ng, int r, int g, int b, int cg) {
  return int(short(std::max(std::max(red(n) - r, green(n) - g), blue(n) - b) + ((ng - cg) >> 1)));
}

// The frisket sweep's cost rule; the plain one is COST.
short frisket_cost(uint32_t n, int ng, int r, int g, int b, int cg) {
  const int d = std::max({red(n) - r, green(n) - g, blue(n) - b});
  return short(d > 4 ? d + (ng - cg) / 2 : d);
}

// One group (axial or diagonal) of candidates: the first gives no direction at or below `floor`.
template <class CostAt>
Choice choose(int first_dir, int floor, bool floor_inclusive, CostAt cost_at) {
  Choice c;
  const int first = cost_at(first_dir);
  if (floor_inclusive ? first <= floor : first <= floor) {
    c.cost = floor;
  } else {
    c.dir = first_dir;
    c.cost = first;
  }
  for (int d = first_dir + 1; d < first_dir + 4; ++d) {
    const int k = cost_at(d);
    if (k > c.cost) c.dir = d, c.cost = k;
  }
  return c;
}

struct Transfer {
  uint32_t centre, target;
};

// The new centre and target words for a share of (A[c] - A[t]) x num >> shift, on the stored
// words' bases (0 counting as no paint); coverage bytes left for the caller.
inline Transfer move_density(uint32_t c, uint32_t t, uint32_t target_base, uint32_t centre_base, int num,
                             int shift, const Tables& tb) {
  // A stored 0 reads as white (channel 255) in every channel.
  const uint32_t tbase = target_base == 0 ? 0xFFFFFFu : target_base;
  const uint32_t cbase = centre_base == 0 ? 0xFFFFFFu : centre_base;
  uint32_t nc = 0, nt = 0;
  for (int shift_k = 16; shift_k >= 0; shift_k -= 8) {
    const int ck = tb.A[(c >> shift_k) & 0xFF], tk = tb.A[(t >> shift_k) & 0xFF];
    const int s = int(uint16_t((std::max(0, ck - tk) * num) >> shift));
    nt = nt << 8 | tb.D[tb.A[(tbase >> shift_k) & 0xFF] + s];
    nc = nc << 8 | tb.D[std::max(0, tb.A[(cbase >> shift_k) & 0xFF] - s)];
  }
  return {nc, nt};
}

struct SweepRect {
  int top, left, bottom, right;
};

// One pass of a sweep over r. With `frisket`, sel holds the five rows of selection bytes.
template <bool Frisket>
void sweep(picture* p, const SweepRect& r, Window& win, Window* sel, canvas* c, int origin_h, int origin_v,
           bool inverted, const Tables& tb) {
  const int L = r.left - 2, w = r.right - r.left + 4;
  GrainWindow grain(L, w);
  const auto read = [&](int y) {
    uint32_t* k = win.keep[size_t(slot(y))].get();
    uint32_t* wk = win.work[size_t(slot(y))].get();
    xpb_get_wet(p, short(y), short(L), short(w), k);
    std::copy(k, k + w, wk);
    normalize_outside_data(wk, short(w));
    if constexpr (Frisket) {
      uint32_t* s = sel->work[size_t(slot(y))].get();
      xpb_get(c, short(y + origin_v), short(L + origin_h), short(w), s);
      for (int i = 0; i < w; ++i) {
        const uint32_t m = s[i] >> 24;
        s[i] = inverted ? 255 - m : m;
      }
    }
  };
  for (int y = r.top - 2; y <= r.top + 1; ++y) read(y);
  const int* gcol = grain.columns();
  for (int y = r.top; y <= r.bottom + 1; ++y) {
    read(y + 2);
    // The window's rows by row offset + 2: working copies, stored copies, grain (null when flat)
    // and, selection-aware, the selection bytes.
    const uint32_t* work[5];
    uint32_t* keep[5];
    const uint8_t* grow[5];
    const uint32_t* selr[5] = {};
    for (int k = 0; k < 5; ++k) {
      const size_t s = size_t(slot(y - 2 + k));
      work[k] = win.work[s].get();
      keep[k] = win.keep[s].get();
      grow[k] = grain.row(y - 2 + k);
      if constexpr (Frisket) selr[k] = sel->work[s].get();
    }
    const bool flat = grow[2] == nullptr;
    const auto grain_at = [&](int dx, int dy, int i) { return flat ? 0 : int(grow[dy + 2][gcol[i + dx]]); };
    for (int x = r.left; x < r.right; ++x) {
      const int i = x - L;
      const uint32_t cw = work[2][i];
      if (cw == kWhite || (cw & kWetBit)) continue;
      uint32_t m_c = 255;
      if constexpr (Frisket) {
        m_c = selr[2][i];
        if (m_c == 0) continue;
      }
      const int cr = red(cw), cg = green(cw), cb = blue(cw), cgr = grain_at(0, 0, i);
      const auto cost_at = [&](int d) {
        const uint32_t n = work[kDy[d] + 2][i + kDx[d]];
        const int ng = grain_at(kDx[d], kDy[d], i);
        return Frisket ? int(frisket_cost(n, ng, cr, cg, cb, cgr)) : plain_cost(n, ng, cr, cg, cb, cgr);
      };
      const int floor = Frisket ? 2 : -256;
      const Choice ax = choose(kN, floor, true, cost_at);
      const Choice dg = choose(kNW, floor, true, cost_at);
      const Choice pick = 4 * dg.cost > 5 * ax.cost ? dg : ax;
      if (pick.dir == kNone) continue;
      int tx = kDx[pick.dir], ty = kDy[pick.dir];
      if (pick.dir >= kNW) {
        const int* kn = kKnight[pick.dir - kNW];
        const bool first = grain_at(kn[0], kn[1], i) > grain_at(kn[2], kn[3], i);
        tx = first ? kn[0] : kn[2];
        ty = first ? kn[1] : kn[3];
      }
      uint32_t& target = keep[ty + 2][i + tx];
      uint32_t& centre = keep[2][i];
      const uint32_t t = work[ty + 2][i + tx];
      if constexpr (!Frisket) {
        // STORE's transfer, with the tables of the sweep.
        const Transfer tr = move_density(cw, t, target, centre, diff_factor, 4, tb);
        target = tr.target | kDiffusedCoverage;
        centre = tr.centre | kDiffusedCoverage;
      } else {
        const uint32_t m_t = selr[ty + 2][i + tx];
        const Transfer tr = move_density(cw, t, target, centre, 3, 3, tb);
        uint32_t C = tr.centre;
        if (m_c != 255) C = mix_colors(centre == 0 ? kWhite : centre, C, uint16_t(m_c * 257));
        centre = (C & 0x00FFFFFFu) | kDiffusedCoverage;
        if (m_t != 0) {
          uint32_t T = tr.target;
          if (m_t != 255) T = mix_colors(target == 0 ? kWhite : target, T, uint16_t(m_t * 257));
          target = (T & 0x00FFFFFFu) | kDiffusedCoverage;
        }
      }
    }
    xpb_put(p, short(y - 2), short(L), short(w), keep[0]);
  }
}

void alert_out_of_memory() {
  if (glbFunc.stop_alert) glbFunc.stop_alert(kOutOfMemoryAlert);
}

}  // namespace

short COST(uint32_t n, int ng, int r, int g, int b, int cg) { return short(plain_cost(n, ng, r, g, b, cg)); }

void STORE(uint32_t c, uint32_t& target, uint32_t t, uint32_t& centre, bool) {
  const Tables tb = tables();
  if (!tb.A || !tb.D) return;
  const Transfer tr = move_density(c, t, target, centre, diff_factor, 4, tb);
  target = tr.target | kDiffusedCoverage;
  centre = tr.centre | kDiffusedCoverage;
}

void DigitalWet::ApplyEffects(picture* p, canvas* c, const Rect& r, bool diffuse, bool inStroke,
                              bool preserveTransparency) {
  if (!c || !p) return;
  Rect rect = inStroke ? r : Rect{0, 0, p->height, p->width};
  if (diffuse) {
    const short n = glbTessary.bdef ? glbTessary.bdef->post_diffuse : 0;
    if (n != 0) {
      wet_diffuse(p, c, &rect, n, inStroke, preserveTransparency);
      RestoreWetMask(p, &rect);
      diffusePending = false;
    }
  }
  if (inStroke) {
    if (glbFunc.output_point_update) glbFunc.output_point_update(&rect, 0, true);
    if (wetRect.left != wetRect.right) {
      wetRect = Rect{std::min(wetRect.top, rect.top), std::min(wetRect.left, rect.left),
                     std::max(wetRect.bottom, rect.bottom), std::max(wetRect.right, rect.right)};
    } else {
      wetRect = rect;
    }
  } else if (glbFunc.inval_picture_rect) {
    glbFunc.inval_picture_rect(c, &rect);
  }
  dry = false;
}

void DigitalWet::PostDiffuse(picture* p, canvas* c, bool preserveTransparency) {
  if (!c || !p) return;
  const Rect bounds{0, 0, c->height, c->width};
  MarkWetMask(p, &bounds);
  ApplyEffects(p, c, bounds, true, false, preserveTransparency);
}

void DigitalWet::wet_diffuse(picture* p, canvas* c, Rect* r, short passes, bool noUndo,
                             bool preserveTransparency) {
  const bool isLayer = static_cast<picture*>(c) != p;
  if (!p || !r || !p->digital_wet) return;
  if (glbFunc.set_wait_cursor) glbFunc.set_wait_cursor();
  const int grow = 2 * passes;
  Rect g{short(std::max(0, r->top - grow)), short(std::max(0, r->left - grow)),
         short(std::min<int>(p->height, r->bottom + grow)), short(std::min<int>(p->width, r->right + grow))};
  if (g.top >= g.bottom || g.left >= g.right) return;
  if (!noUndo && c) {
    if (isLayer && glbFunc.save_floating_for_undo) glbFunc.save_floating_for_undo(c, &g, undoKind);
    else if (!isLayer && glbFunc.save_for_undo) glbFunc.save_for_undo(c, &g, undoKind);
  }
  const bool frisket = (c && c->selection_limits_drawing) || preserveTransparency;
  if (frisket) {
    wet_diffuse_frisket(c, p, &g, passes, isLayer, preserveTransparency);
  } else {
    Window win(long(p->width) * 4 + 16);
    const Tables tb = tables();
    if (!win.ok()) {
      alert_out_of_memory();
    } else if (tb.A && tb.D) {
      const SweepRect s{g.top, g.left, g.bottom, g.right};
      for (short k = 0; k < passes; ++k) sweep<false>(p, s, win, nullptr, nullptr, 0, 0, false, tb);
    }
  }
  *r = g;
  if (!noUndo && glbFunc.done_with_undo) glbFunc.done_with_undo();
}

bool DigitalWet::wet_diffuse_frisket(canvas* c, picture* p, Rect* r, short passes, bool isLayer, bool) {
  if (!c || !p || !r) return false;
  Window win(long(p->width) * 4 + 16), sel(long(p->width) * 4 + 16);
  const Tables tb = tables();
  if (!win.ok() || !sel.ok()) {
    alert_out_of_memory();
    return false;
  }
  if (!tb.A || !tb.D) return false;
  int origin_h = 0, origin_v = 0;
  if (isLayer) {
    picture* main = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
    auto* l = dynamic_cast<layer*>(main ? main : p);
    if (l && glbFunc.GetOrgX) origin_h = glbFunc.GetOrgX(l);
    if (l && glbFunc.GetOrgY) origin_v = glbFunc.GetOrgY(l);
  }
  const SweepRect s{r->top, r->left, r->bottom, r->right};
  for (short k = 0; k < passes; ++k)
    sweep<true>(p, s, win, &sel, c, origin_h, origin_v, c->draw_outside_selection != 0, tb);
  return true;
}

}  // namespace brush_wet
