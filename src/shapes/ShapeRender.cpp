/*
 * Turns a shape's outline into pixels. The edges, in 16.16 coordinates counted from the corner of
 * the drawn rectangle, are gathered in `collected`, brought to one winding and handed to the scan
 * converter, whose Render is given scan_run to take the runs of coverage. The scan_record made for
 * the pass tells scan_run whether to lower masks, write colour outright or composite. The run
 * buffer and `collected` are shared between draws, so one has to finish before the next begins,
 * and init_render_shape has to come before a draw that composites by a method other than 0 or 8.
 */
#include "shapes/ShapeRender.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "picture/model/LayerCombineSetup.h"
#include "picture/model/Shape.h"
#include "picture/records/OffsetAffine2D.h"
#include "picture/records/RunAccess.h"
#include "raster/Pixel.h"
#include "raster/RIP.h"
#include "raster/combine/ScanComposite.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeMemory.h"
#include "shapes/ShapeOutline.h"
#include "text_outline/OutlineState.h"

namespace {

uint32_t* sr_linebuf = nullptr;

// Collects a render's edges before they go to the scan converter. The converter's exact-area
// accounting of the rows where edges start and end assumes outlines that run clockwise on screen
// (y down): the edges go to it reversed when their signed area says they run the other way.
class oriented_edges : public CScanConverterBase {
 public:
  bool StartRender(bool, long, long) override {
    edges_.clear();
    area_ = 0;
    return true;
  }
  bool AddEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
    edges_.push_back({x0, y0, x1, y1});
    // Shoelace sum, twice the enclosed area: the unit square walked right, down, left and up gives
    // 0 + 1 + 1 + 0 = 2, positive for clockwise with y down. Doubles hold the products, which can
    // be too large for 32 bits.
    area_ += (double(x0) * y1 - double(x1) * y0);
    return true;
  }
  bool AddEdge(float x0, float y0, float x1, float y1) override {
    auto fx = [](float v) { return int32_t(std::lrint(double(v) * 65536)); };
    return AddEdge(fx(x0), fx(y0), fx(x1), fx(y1));
  }
  bool Render(void*, ScanSpanProc) override { return false; }
  // Hands the edges to `to`, turned round when they run counter-clockwise.
  void pass_to(CScanConverterBase* to) {
    // One decision for the whole collection, so a hole keeps running against the outline around it
    // and the fill rule finds the same inside either way.
    bool const reverse = area_ < 0;
    for (edge const& e : edges_) {
      if (reverse) to->AddEdge(e.x1, e.y1, e.x0, e.y0);
      else to->AddEdge(e.x0, e.y0, e.x1, e.y1);
    }
    edges_.clear();
  }

 private:
  struct edge {
    int32_t x0, y0, x1, y1;
  };
  std::vector<edge> edges_;
  double area_ = 0;
};
oriented_edges collected;

// What the run procedure writes: the target (the part of the caller's buffer under the drawn
// rectangle), the pass's colour, mode, method and opacity.
struct scan_record {
  uint32_t* target = nullptr;
  long stride = 0;
  short rows = 0, columns = 0;
  short target_left = 0, target_top = 0;  // the target's place in the buffer
  uint32_t colour = 0;
  bool opaque = false;
  bool mask_only = false;
  int filled = 0;  // run buffer pixels already holding the colour in this render
  short method = 0;
  short scan_method = 0;
  int32_t opacity = 0x10000;
};

// The mask is the complement of the coverage: 0 gives 255, 0x8000 gives 127, 0x10000 gives 0. Full
// coverage needs its own case, since 0x10000 >> 8 is 256 and 255 - 256 would wrap round.
uint32_t mask_of(int32_t coverage) { return coverage >= 0x10000 ? 0 : 255 - (uint32_t(coverage) >> 8); }

void masked_run(scan_record& r, uint32_t* dst, int32_t const* cover, int n) {
  for (int k = 0; k < n; ++k) {
    // The lower mask wins, so overlapping passes don't add up: half coverage makes 127, which
    // replaces 255 but leaves a pixel already at 100 alone.
    uint32_t const m = mask_of(cover[k]);
    if (m < (dst[k] >> 24)) dst[k] = (dst[k] & 0xFFFFFF) | m << 24;
  }
  (void)r;
}

void opaque_run(scan_record& r, uint32_t* dst, int32_t const* cover, int n) {
  // Pixels without coverage are written too, with mask 255. The colour must come with a clear top
  // byte, as draw leaves it.
  for (int k = 0; k < n; ++k) dst[k] = r.colour | mask_of(cover[k]) << 24;
}

void composited_run(scan_record& r, uint32_t* dst, int32_t const* cover, int n, long x, long row) {
  if (r.method == 0 || r.method == 8) {
    composite_flat_color(r.scan_method, r.opacity, reinterpret_cast<CPixel*>(dst), CPixel{r.colour}, cover,
                         short(n));
    return;
  }
  if (!sr_linebuf) return;
  if (n > r.filled) {
    std::fill(sr_linebuf + r.filled, sr_linebuf + n, r.colour);
    r.filled = n;
  }
  for (int k = 0; k < n; ++k) {
    // Opacity is folded into the coverage, in 64 bits because 0x10000 * 0x10000 overflows 32:
    // coverage 0x8000 at opacity 0x8000 gives 0x4000, mask 191.
    int32_t const v = int32_t((int64_t(cover[k]) * r.opacity) >> 16);
    sr_linebuf[k] = r.colour | mask_of(v) << 24;
  }
  RIP_instance()->SetCombineCoordinates(int(r.target_left + x), int(r.target_top + row));
  run_combine(dst, sr_linebuf, n);
}

void scan_run(void* context, long row, long x, long count, int32_t* coverage) {
  auto& r = *static_cast<scan_record*>(context);
  if (row < 0 || row >= r.rows) return;
  // `coverage` starts at x, not at the clipped start: a run at x -5 of 20 pixels on 10 columns is
  // cut to 0 .. 10, and pixel 0 reads coverage[5].
  long const from = std::max<long>(x, 0), to = std::min<long>(x + count, r.columns);
  // Coverage may stray a little outside 0 .. 1.0; runs go a run buffer's width at a time.
  int32_t cover[kRenderRunMax];
  for (long start = from; start < to;) {
    int const n = int(std::min<long>(to - start, kRenderRunMax));
    for (int k = 0; k < n; ++k) cover[k] = std::clamp(coverage[start - x + k], 0, 0x10000);
    uint32_t* dst = r.target + row * r.stride + start;
    if (r.mask_only) masked_run(r, dst, cover, n);
    else if (r.opaque) opaque_run(r, dst, cover, n);
    else composited_run(r, dst, cover, n, start, row);
    start += n;
  }
}

struct shape_lines {
  CScanConverterBase* converter;
  COffsetAffine2D xf;
  short clip_height;
};

void line(shape_lines& w, int32_t const* a, int32_t const* b) {
  w.converter->AddEdge(a[0], a[1], b[0], b[1]);
}

bool same(int32_t const* a, int32_t const* b) { return a[0] == b[0] && a[1] == b[1]; }

void add_shape_lines(shape* s, shape_lines& w) {
  if (!s->has_points()) return;
  bool const took = lock_shape(s);
  int const n = s->point_count;
  // A closed path has as many segments as points, the last ending on the copy of the first record
  // kept at index n; with 4 points that is rec[3] to rec[4]. An open one stops a segment earlier.
  int const segments = s->is_open_path() ? n - 1 : n;
  control_point const* rec = s->points.data();
  for (int i = 0; i < segments; ++i) {
    control_point const& c = rec[i];
    control_point const& next = rec[i + 1];
    int32_t a[2] = {c.anchor[0], c.anchor[1]}, b[2] = {next.anchor[0], next.anchor[1]};
    w.xf.Transform(a);
    w.xf.Transform(b);
    // A record holds both control points of the segment leaving it. With each of them on one of
    // the two anchors the curve can't leave the chord, so a single line does. The test compares
    // document points, before the transform.
    bool const w1_on = same(c.wing1, c.anchor) || same(c.wing1, next.anchor);
    bool const w2_on = same(c.wing2, c.anchor) || same(c.wing2, next.anchor);
    if (w1_on && w2_on) {
      line(w, a, b);
      continue;
    }
    int32_t p1[2] = {c.wing1[0], c.wing1[1]}, p2[2] = {c.wing2[0], c.wing2[1]};
    w.xf.Transform(p1);
    w.xf.Transform(p2);
    // The curve stays within the rows its four points span, so one wholly above or below the clip
    // is dropped unflattened. Columns aren't tested, because an edge beside the clip still decides
    // what lies inside on its rows.
    int32_t const top = std::min({a[1], b[1], p1[1], p2[1]}) >> 16;
    int32_t const bottom = (std::max({a[1], b[1], p1[1], p2[1]}) + 0xFFFF) >> 16;
    if (top >= w.clip_height || bottom < 0) continue;
    bezeval_t(a, p1, p2, b, 0x4000);
    for (int k = 1; k < bezcount; ++k) {
      int32_t const u[2] = {bezarray[k - 1].x, bezarray[k - 1].y}, v[2] = {bezarray[k].x, bezarray[k].y};
      line(w, u, v);
    }
  }
  if (s->is_open_path() && n > 1) {
    int32_t a[2] = {rec[n - 1].anchor[0], rec[n - 1].anchor[1]}, b[2] = {rec[0].anchor[0], rec[0].anchor[1]};
    w.xf.Transform(a);
    w.xf.Transform(b);
    line(w, a, b);
  }
  unlock_shape(s, took);
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next)
    add_shape_lines(static_cast<shape*>(q), w);
}

// The rectangle (whole pixels) around the shape's fixed bounds through `xf`.
Rect transformed_bounds(shape* s, COffsetAffine2D const& xf) {
  int32_t const* fb = s->fixed_bounds;
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  // All four corners are mapped, since a turn or a flip can make any of them the extreme one.
  for (int corner = 0; corner < 4; ++corner) {
    double p[2] = {double(fb[corner & 1 ? 2 : 0]), double(fb[corner & 2 ? 3 : 1])};
    xf.Transform(p);
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  // Held within a short's range, so a far-out shape gives a very large rectangle instead of one
  // wrapped to the other side.
  auto clampish = [](double v) { return short(std::clamp(v, -32000.0, 32000.0)); };
  return Rect{clampish(std::floor(lo[1] / 65536)), clampish(std::floor(lo[0] / 65536)),
              clampish(std::ceil(hi[1] / 65536)), clampish(std::ceil(hi[0] / 65536))};
}

void draw(shape* s, COffsetAffine2D const& xf, uint32_t* pixels, short height, short width, Rect const& dest,
          bool stroke, bool opaque, bool mask_only) {
  CScanConverterBase* converter = the_scan_converter;
  if (!s || !pixels || !converter || !s->has_points()) return;
  uint16_t const opacity = stroke ? s->stroke_opacity : s->fill_opacity;
  if (opacity == 0) return;
  Rect const buffer{0, 0, height, width};
  Rect clip{std::max(dest.top, buffer.top), std::max(dest.left, buffer.left),
            std::min(dest.bottom, buffer.bottom), std::min(dest.right, buffer.right)};
  // Fill and stroke alike are cut to the fixed bounds, so these must be current before a draw.
  Rect const b = transformed_bounds(s, xf);
  if (b.bottom - b.top < 1 || b.right - b.left < 1) return;
  Rect const r{std::max(b.top, clip.top), std::max(b.left, clip.left), std::min(b.bottom, clip.bottom),
               std::min(b.right, clip.right)};
  if (r.top >= r.bottom || r.left >= r.right) return;

  if (!converter->StartRender(!s->even_odd(), r.right - r.left, r.bottom - r.top)) return;
  collected.StartRender(!s->even_odd(), r.right - r.left, r.bottom - r.top);
  if (stroke) OutlineSegments(s, xf, r, &collected);
  else ShapeSegments(s, xf, r, &collected);
  collected.pass_to(converter);

  scan_record rec;
  rec.target = pixels + long(r.top) * width + r.left;
  rec.stride = width;
  rec.rows = short(r.bottom - r.top);
  rec.columns = short(r.right - r.left);
  rec.target_left = r.left;
  rec.target_top = r.top;
  rec.colour = (stroke ? s->stroke_color : s->fill_color) & 0xFFFFFF;
  rec.opaque = opaque;
  rec.mask_only = mask_only;
  rec.method = stroke ? s->stroke_method() : s->fill_method();
  rec.scan_method = scan_method_for_layer_method(rec.method);
  // 0xFFFF becomes exactly 1.0; left as it is, half coverage would come out as 0x7FFF, mask 128
  // instead of 127.
  rec.opacity = opacity == 0xFFFF ? 0x10000 : opacity;
  if (!opaque && !mask_only && rec.method != 0 && rec.method != 8)
    RIP_float_combine_setup_shapes(0xFFFF, rec.method);  // the opacity goes with the coverage
  converter->Render(&rec, scan_run);
}

}  // namespace

bool init_render_shape() {
  if (sr_linebuf) return true;
  sr_linebuf = static_cast<uint32_t*>(shape_malloc(kRenderRunMax * sizeof(uint32_t)));
  return sr_linebuf != nullptr;
}

void term_render_shape() {
  std::free(sr_linebuf);
  sr_linebuf = nullptr;
}

void ShapeSegments(shape* s, COffsetAffine2D const& transform, Rect const& clip,
                   CScanConverterBase* converter) {
  if (!s || !converter) return;
  shape_lines w{converter, transform, short(clip.bottom - clip.top)};
  int32_t const corner[2] = {-(int32_t(clip.left) << 16), -(int32_t(clip.top) << 16)};
  w.xf.Translate(corner);
  add_shape_lines(s, w);
}

namespace shape_render {

void render_shape(shape* s, Rect* src, short reduction, uint32_t* pixels, short height, short width,
                  Rect* dest, bool stroke, bool opaque, bool mask_only) {
  if (!s || !src || reduction < 1) return;
  Rect const d = dest ? *dest : Rect{0, 0, height, width};
  // A document point p lands at p / reduction + (dest's corner - src's corner / reduction).
  int32_t const scale = int32_t(65536 / reduction);
  // With reduction 2, src left 100 and dest left 10, dx is 10 - 50 = -40 pixels, so document x 120
  // lands at 60 - 40 = 20.
  int64_t const dx = (int64_t(d.left) << 16) - (int64_t(src->left) << 16) / reduction;
  int64_t const dy = (int64_t(d.top) << 16) - (int64_t(src->top) << 16) / reduction;
  COffsetAffine2D xf;
  xf.Init(scale, 0, 0, scale, int32_t(dx), int32_t(dy), 0, 0);
  draw(s, xf, pixels, height, width, d, stroke, opaque, mask_only);
}

void screen_render_shape(shape* s, COffsetAffine2D const& transform, uint32_t* pixels, short height,
                         short width, Rect const& dest, bool stroke, bool mask_only) {
  draw(s, transform, pixels, height, width, dest, stroke, false, mask_only);
}

}  // namespace shape_render
