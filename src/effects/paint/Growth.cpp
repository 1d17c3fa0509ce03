/*
 * Grows a branching figure of tapered lines from a point and blends it into the canvas or a layer
 * in the current colour. render_tree walks the same recursion twice from one random seed: the
 * first pass measures, so the tiles underneath can be saved for undo and a coverage plane cleared,
 * and the second draws into that plane, which is then composited onto the target. growth_rect
 * draws straight into a preview buffer instead. Parameters and derived start sizes share one
 * settings object, so compute_dependents must run after the size or a ratio changes and before a
 * figure is grown.
 */
#include "effects/paint/Growth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/paint/ThickLines.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "raster/BrushState.h"
#include "raster/RandomStreams.h"
#include "raster/colour/ColourMix.h"
#include "raster/math/FixedMath.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/SelectionEffect.h"
#include "strokes/DrawingTarget.h"

GrowthSettings& growth_settings() {
  static GrowthSettings settings;
  return settings;
}

namespace {

// Coverage sits in the top byte, so a new plane starts fully covered. An area must go through
// zero_temp_mask_rect before it is composited, or it would be painted solid.
constexpr uint32_t kCoverageFill = 0xFF000000u;

int32_t Scaled(int32_t v, int32_t ratio) { return int32_t((int64_t(v) * ratio) / 65536); }

// Where in allotment `a` a branch goes: its middle give or take half the deviation's share.
int32_t Offset(int32_t a) {
  const int32_t dev = growth_settings().angle_allotment_deviation_amount;
  const int32_t r = FixRand();
  // With the default deviation of 32768, a draw of 0 gives f = 16384, a quarter of the way into
  // the allotment, and a draw of 32768 gives 32768, its middle. A deviation of 0 still uses up a
  // draw.
  const int32_t f = int32_t((int64_t(r) * dev) / 65536) - dev / 2 + 32768;
  return int32_t((int64_t(f) * a) / 65536);
}

// The point at distance d (16.16) in direction theta from c.
void EndPoint(const int32_t* c, int32_t theta, int32_t d, int32_t* p) {
  p[0] = c[0] + int32_t((int64_t(FracCos(theta)) * d) / (int64_t(1) << 30));
  p[1] = c[1] + int32_t((int64_t(FracSin(theta)) * d) / (int64_t(1) << 30));
}

// The running union of the rectangles a call gives.
struct Union {
  bool any = false;
  Rect r{0, 0, 0, 0};
  void add(bool drew, const Rect& more) {
    if (!drew) return;
    // The first rectangle replaces the zero one; taking minimums against it would stretch the
    // union to the point 0, 0.
    if (!any) {
      r = more;
      any = true;
      return;
    }
    r.top = std::min(r.top, more.top);
    r.left = std::min(r.left, more.left);
    r.bottom = std::max(r.bottom, more.bottom);
    r.right = std::max(r.right, more.right);
  }
  bool give(Rect* out) const {
    if (any && out) *out = r;
    return any;
  }
};

// One recursion for both passes: the drawing pass draws each branch, the estimate measures it;
// the random draws are the same in both.
template <bool Estimate>
struct Grower {
  static void Segment(const int32_t* from, const int32_t* to, int32_t w0, int32_t w1, Union& u) {
    const bool hard = growth_settings().hard_edges;
    Rect r{};
    if constexpr (Estimate) {
      u.add(render_line_rect(from, to, w0, w1, &r, hard), r);
    } else {
      u.add(render_line(from, to, w0, w1, &r, hard, false), r);
      u.add(render_line_end(&r, hard, false), r);
    }
  }
  static void Progress(int32_t b) {
    if (Estimate || !growth_settings().do_progress_dialog) return;
    // The angle b as a 16.16 share of the turn: 205888 is half and gives 32768. The full turn
    // would give 65536 and is held at 65535.
    const double done = std::trunc(double(b) / kGrowthFullTurn * 65536.0);
    effects::wk_fraction(long(std::min(done, 65535.0)), true);
  }

  // Splits the sector a to b evenly among this level's branches, draws a line from the parent's
  // tip to the next ring for each, and hands the child that same share of the sector. The tips are
  // measured from the root, not from `from`, which is what puts a level on one ring.
  static bool Radial(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b,
                     int32_t radius, Rect* out, int32_t halfwidth, int32_t ringdist) {
    const GrowthSettings& s = growth_settings();
    // maxlevel is a free setting, but nbranch has 14 entries and is indexed by level below, so
    // both limits are needed.
    if (level >= s.maxlevel || level >= short(s.nbranch.size())) return false;
    const int32_t rd = Scaled(ringdist, s.ringdist_ratio), hw = Scaled(halfwidth, s.halfwidth_ratio);
    const int32_t R = radius + ringdist;
    const short n = std::max<short>(s.nbranch[size_t(level)], 1);
    // The remainder is dropped: 411776 over 3 branches is 137258 each, so the last sector ends 2
    // units short of b.
    const int32_t A = (b - a) / n;
    Union u;
    int32_t start = a;
    for (short i = 0; i < n; ++i) {
      const int32_t next = start + A;
      const int32_t theta = start + Offset(A);
      int32_t p[2];
      EndPoint(root, theta, R, p);
      // The line ends at hw, the width the child level starts with, so the taper runs on without a
      // step.
      Segment(from, p, halfwidth, hw, u);
      Rect below{};
      u.add(Radial(root, p, short(level + 1), start, next, R, &below, hw, rd), below);
      start = next;
    }
    Progress(b);
    return u.give(out);
  }

  // Here a and b change meaning with the level: a sector of the turn at level 0, then the parent's
  // direction and the fork angle. Below level 0, distances run from the parent's tip, not from the
  // root. The defaults of 3 main branches and 8 levels give 3 + 6 + ... + 384 = 765 lines, so one
  // more level about doubles the work.
  static bool Fractal(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b,
                      int32_t radius, Rect* out, int32_t halfwidth, int32_t ringdist) {
    const GrowthSettings& s = growth_settings();
    if (level >= s.maxlevel) return false;
    const int32_t rd = Scaled(ringdist, s.ringdist_ratio), hw = Scaled(halfwidth, s.halfwidth_ratio);
    Union u;
    Rect below{};
    int32_t p[2];
    if (level == 0) {
      const short n = std::max<short>(s.nbranch[0], 1);
      const int32_t A = (b - a) / n;
      int32_t start = a;
      for (short i = 0; i < n; ++i) {
        const int32_t next = start + A;
        const int32_t theta = start + Offset(A);
        EndPoint(root, theta, ringdist, p);
        Segment(from, p, halfwidth, hw, u);
        u.add(Fractal(root, p, 1, theta, s.fork_angle, ringdist, &below, hw, rd), below);
        start = next;
      }
      Progress(b);
      return u.give(out);
    }
    // This level still forks by b as given; the reduced angle goes to the children. The default
    // ratio of 65536 keeps the angle the same throughout.
    const int32_t fork = Scaled(b, s.angle_ratio);
    // The two children to both sides of the parent's direction, the second drawn after the
    // whole first subtree.
    for (int side : {-1, 1}) {
      const int32_t theta = a + side * Offset(b);
      EndPoint(from, theta, ringdist, p);
      Segment(from, p, halfwidth, hw, u);
      // `below` may still hold an earlier child's rectangle, but add ignores it when the call
      // returns false.
      u.add(Fractal(root, p, short(level + 1), theta, fork, ringdist, &below, hw, rd), below);
    }
    (void)radius;
    return u.give(out);
  }
};

// The figure of the current parameters from `root`, drawn or measured.
bool Figure(bool estimate, const int32_t* root, Rect* out) {
  const GrowthSettings& s = growth_settings();
  const bool fractal = s.fractal_branches;
  if (estimate)
    return fractal ? branch2_estimate(root, root, 0, 0, kGrowthFullTurn, 0, out, s.initial_halfwidth,
                                      s.initial_ringdist)
                   : branch_estimate(root, root, 0, 0, kGrowthFullTurn, 0, out, s.initial_halfwidth,
                                     s.initial_ringdist);
  return fractal ? branch2(root, root, 0, 0, kGrowthFullTurn, 0, out, s.initial_halfwidth, s.initial_ringdist)
                 : branch(root, root, 0, 0, kGrowthFullTurn, 0, out, s.initial_halfwidth, s.initial_ringdist);
}

uint32_t CurrentColour() { return pBSR ? pBSR->cur_color & 0x00FFFFFFu : 0; }

}  // namespace

void compute_dependents() {
  GrowthSettings& s = growth_settings();
  double r = 65536, sum = 0;
  for (short i = 0; i < s.maxlevel; ++i) {
    // Adds up the ring distances in units of the first. With 2 levels and a ratio of 49152 the sum
    // is 114688, or 1.75, so a size of 100 pixels gives rings about 57.1 and 42.9 apart.
    sum += r;
    r = std::trunc(r * s.ringdist_ratio / 65536.0);
  }
  s.initial_ringdist = sum > 0 ? int32_t(std::trunc(s.total_size / sum * 65536.0)) : 0;
  s.initial_halfwidth = int32_t(std::trunc(double(s.total_size) * s.halfwidth_fraction / 65536.0));
}

bool branch(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b, int32_t radius,
            Rect* out, int32_t halfwidth, int32_t ringdist) {
  return Grower<false>::Radial(root, from, level, a, b, radius, out, halfwidth, ringdist);
}
bool branch2(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b, int32_t radius,
             Rect* out, int32_t halfwidth, int32_t ringdist) {
  return Grower<false>::Fractal(root, from, level, a, b, radius, out, halfwidth, ringdist);
}
bool branch_estimate(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b,
                     int32_t radius, Rect* out, int32_t halfwidth, int32_t ringdist) {
  return Grower<true>::Radial(root, from, level, a, b, radius, out, halfwidth, ringdist);
}
bool branch2_estimate(const int32_t* root, const int32_t* from, short level, int32_t a, int32_t b,
                      int32_t radius, Rect* out, int32_t halfwidth, int32_t ringdist) {
  return Grower<true>::Fractal(root, from, level, a, b, radius, out, halfwidth, ringdist);
}

int32_t growth_size(double window_pixels, int32_t one_pixel) {
  if (window_pixels <= 0) return 0;
  // Capping in double, before the conversion, keeps a long drag from overflowing. 50 window pixels
  // at 131072 give 100 picture pixels, or 6553600.
  const double s = std::min(window_pixels * one_pixel / 65536.0, double(kGrowthLargestSize));
  return int32_t(std::trunc(s * 65536.0 + 0.5));
}

void touch_tile_rect(picture* pic, const Rect* r) {
  if (!pic || !r || !pic->color_db.valid()) return;
  if (r->top >= pic->height || r->bottom < 0 || r->left >= pic->width || r->right < 0) return;
  IPictureDatabase* db = pic->color_db;
  const int rows = db->GetYTiles(), cols = db->GetXTiles();
  // bottom and right lie one past the last pixel, hence the minus 1: a rectangle that ends on a
  // tile border does not take in the next tile.
  const int t0 = std::max(0, r->top / kTileSide), t1 = std::min((r->bottom - 1) / kTileSide, rows - 1);
  const int l0 = std::max(0, r->left / kTileSide), l1 = std::min((r->right - 1) / kTileSide, cols - 1);
  for (int ty = t0; ty <= t1; ++ty)
    for (int tx = l0; tx <= l1; ++tx) touch_tile(db, short(tx), short(ty), true, nullptr);
}

void zero_temp_mask_rect(picture_database& plane, const Rect* r) {
  // An empty or reversed width has to stop here, because a negative one would become a huge size_t
  // in the resize.
  if (!plane.valid() || !r || r->right <= r->left) return;
  std::vector<uint32_t> row;
  try {
    row.resize(size_t(r->right - r->left));
  } catch (...) {
    return;
  }
  const short count = short(r->right - r->left);
  for (short y = r->top; y < r->bottom; ++y) {
    plane->pb_get(y, r->left, count, row.data());
    for (uint32_t& p : row) p &= 0x00FFFFFFu;
    plane->pb_put(y, r->left, count, row.data());
  }
}

void composite_temp_mask_to_image(canvas* doc, picture* target, picture_database& plane, const Rect* r) {
  if (!doc || !target || !r || !plane.valid() || !target->color_db.valid()) return;
  bool plain = true, on_layer = false;
  // If plain holds afterwards, clipping to the effect rectangle is enough; if not, the selection
  // is weighed pixel by pixel below.
  is_selection_effect(doc, &plain, &on_layer, nullptr, nullptr, false);
  const bool layer = target != doc;
  Rect area = *r;
  if (plain) {
    const Rect& e = layer ? doc->effect_rect_local : doc->effect_rect;
    area = Rect{std::max(area.top, e.top), std::max(area.left, e.left), std::min(area.bottom, e.bottom),
                std::min(area.right, e.right)};
  }
  // The coverage plane and the target share their size; nothing past them is touched.
  area = Rect{std::max<short>(area.top, 0), std::max<short>(area.left, 0),
              std::min(area.bottom, target->height), std::min(area.right, target->width)};
  if (area.right <= area.left || area.bottom <= area.top) return;
  const short count = short(area.right - area.left);
  std::vector<uint32_t> cover, pixels, under;
  try {
    cover.resize(size_t(count));
    pixels.resize(size_t(count));
    if (!plain) under.resize(size_t(count));
  } catch (...) {
    return;
  }
  const uint32_t colour = CurrentColour();
  const short dv = layer ? target->origin_v : 0, dh = layer ? target->origin_h : 0;
  for (short y = area.top; y < area.bottom; ++y) {
    plane->pb_get(y, area.left, count, cover.data());
    target->color_db->pb_get(y, area.left, count, pixels.data());
    if (!plain) {
      if (layer) {
        // The selection lies in the document's top bytes; beyond the document nothing is selected.
        std::fill(under.begin(), under.end(), 0xFF000000u);
        const int docY = y + dv;
        if (docY >= 0 && docY < doc->height) {
          // The document columns under this row. With area.left 5 and dh -10 the row begins at
          // column -5, so reading starts at column 0 and fills `under` from index 5, leaving the
          // first five entries unselected.
          const int first = std::max(0, area.left + dh), last = std::min<int>(doc->width, area.right + dh);
          if (last > first)
            doc->color_db->pb_get(short(docY), short(first), short(last - first),
                                  under.data() + (first - area.left - dh));
        }
      } else {
        under = pixels;
      }
    }
    for (short i = 0; i < count; ++i) {
      const uint32_t a = cover[size_t(i)] >> 24;
      if (!a) continue;
      uint32_t w = a * 257;
      // A top byte of 0 means fully selected, 255 not at all. Coverage 128 gives w = 32896, and a
      // selection byte of 128 turns that into 32896 * 32639 >> 16 = 16383, about a quarter. The
      // largest product, 65535 squared, still fits 32 unsigned bits.
      if (!plain) w = (w * ((255 - (under[size_t(i)] >> 24)) * 257)) >> 16;
      uint32_t& p = pixels[size_t(i)];
      // On the canvas the old top byte is put back, since it holds the selection and painting must
      // not change it.
      p = layer ? TransMix(colour, p, int32_t(w))
                : (p & 0xFF000000u) | (mix_colors(p, colour, uint16_t(w)) & 0x00FFFFFFu);
    }
    target->color_db->pb_put(y, area.left, count, pixels.data());
  }
}

bool render_tree(canvas* doc, picture* target, Point where, int32_t size) {
  GrowthSettings& s = growth_settings();
  if (!doc || !target) return false;
  if (!set_drawing_buffer()) {
    host_stop_alert(kAlertGrowthNoDrawing);
    return false;
  }
  picture_database plane;
  // The renderer gets the address of `plane` before a database exists in it; new_database then
  // fills that same variable. From here on, leaving early also means calling end_line_rendering.
  if (!start_picture_line_rendering(doc, target, &plane, true, false)) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  if (!picture_database::new_database(plane, nullptr, target->width, target->height, kCoverageFill,
                                      kTileDataColour, false, 0, 0) ||
      !plane.valid()) {
    end_line_rendering();
    return false;
  }
  effects::wk_start(kGrowthProgressTitle);
  s.do_progress_dialog = true;
  bool drawn = false;
  const int32_t root[2] = {int32_t(where.h) << 16, int32_t(where.v) << 16};
  s.total_size = size;
  compute_dependents();
  // Kept before the measuring pass and put back before the drawing pass, so both make the same
  // draws and the figure stays within the rectangle that was saved and cleared.
  const int32_t seed = rnd_seed();
  Rect estimate{0, 0, 0, 0};
  const bool covers = Figure(true, root, &estimate);
  // One undo frame serves a whole run of the dialog; later figures find the flag set and open no
  // new one.
  bool framed = s.any_growth_yet;
  if (!framed) {
    framed = target == doc ? init_undo(doc, false, kMenuTextGrowth, nullptr)
                           : init_floating_undo(doc, target, false, kMenuTextGrowth, nullptr);
    if (!framed) host_stop_alert(kAlertGrowthNoUndo);
    else s.any_growth_yet = true;
  }
  if (framed) {
    if (covers) {
      // The target's tiles have to be saved before the composite changes them, and the coverage
      // cleared before lines are drawn into it.
      touch_tile_rect(target, &estimate);
      zero_temp_mask_rect(plane, &estimate);
    }
    rnd_seed() = seed;
    Rect d{0, 0, 0, 0};
    drawn = covers && Figure(false, root, &d);
    if (drawn) {
      composite_temp_mask_to_image(doc, target, plane, &d);
      doc->changed = true;
      if (target != doc) {
        // Compositing worked in layer pixels, while the redraw is asked for in document pixels, so
        // the shift must come after it.
        d.top = short(d.top + target->origin_v);
        d.bottom = short(d.bottom + target->origin_v);
        d.left = short(d.left + target->origin_h);
        d.right = short(d.right + target->origin_h);
      }
      inval_picture_rect(doc, &d);
    }
  }
  s.do_progress_dialog = false;
  effects::wk_done();
  end_line_rendering();
  plane.dispose();
  return drawn;
}

void growth_rect(uint32_t* buffer, short rows, short cols) {
  GrowthSettings& s = growth_settings();
  if (!buffer || rows <= 0 || cols <= 0) return;
  const int32_t seed = rnd_seed();
  // With a fixed seed, two previews differ by their parameters alone. The old seed returns at the
  // end, so a preview does not alter the next figure.
  rnd_seed() = 0x01234567;
  const int32_t kept = s.total_size;
  s.total_size = int32_t(cols / 2) << 16;
  compute_dependents();
  if (start_preview_line_rendering(buffer, rows, cols)) {
    s.do_progress_dialog = false;
    const int32_t root[2] = {int32_t(cols / 2) << 16, int32_t(rows / 2) << 16};
    Rect r{};
    Figure(false, root, &r);
    end_line_rendering();
  } else {
    host_stop_alert(kAlertEffectOutOfMemory);
  }
  s.total_size = kept;
  // The start sizes still belong to the preview's radius and are derived again from the restored
  // one.
  compute_dependents();
  rnd_seed() = seed;
}

bool do_growth(GrowthDialog dialog) {
  effects::EffectTarget t;
  if (!effects::resolve_target(t, false)) return false;
  if (!dialog) return false;
  // Cleared on both sides of the dialog, so the first figure of the next run opens its own undo
  // frame.
  growth_settings().any_growth_yet = false;
  const bool kept = dialog(t.doc, t.pic);
  growth_settings().any_growth_yet = false;
  return kept;
}
