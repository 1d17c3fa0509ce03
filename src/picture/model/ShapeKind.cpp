/*
 * Draws a shape into compositing runs, samples it at a point and manages its temporary rasters. A
 * part that has a raster with a valid colour plane is composited from it; otherwise the part goes
 * through render_shape by way of render_part. The rasters live in fill_floater and stroke_floater,
 * filled by sample_shape on demand or by rasterize_shape_for_output, and stay until
 * release_shape_rasters or a newer pair replaces them.
 */
#include "picture/model/ShapeKind.h"

#include "picture/model/Compositor.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/records/RectOps.h"
#include "picture/records/RunAccess.h"
#include "picture/model/Shape.h"
#include "raster/RIP.h"

namespace {
shape* as_shape(cruiser* item) { return static_cast<shape*>(item); }

// Clips the run to the shape's bounds and shifts the result to buffer coordinates. If the run's
// area starts at left 100 and the clip at left 120, dest starts at column 20. A column run is a
// buffer n high and 1 wide, a row run 1 high and n wide.
void render_part(shape* s, ItemRun const& run, uint32_t* out, bool stroke, bool depth) {
  RunGeometry const& g = run.g;
  Rect area = g.rect(), clip;
  if (!sect_rect(area, s->bounds, &clip)) return;
  short const height = short(g.column ? g.n : 1), width = short(g.column ? 1 : g.n);
  // The part of the run under the shape, in the buffer's pixels.
  Rect dest{short(clip.top - area.top), short(clip.left - area.left), short(clip.bottom - area.top),
            short(clip.right - area.left)};
  // Compositing at full size; the depth compositors take the coverage off the mask.
  render_shape(s, &clip, 1, out, height, width, &dest, stroke, false, depth);
}
}  // namespace

void composite_shape(cruiser* item, ItemRun const& run, uint32_t* out) {
  shape* s = as_shape(item);
  RunGeometry const& g = run.g;
  Span const& sp = run.sp;
  // The fill goes first so that the stroke lands on top of it.
  for (bool stroke : {false, true}) {
    layer* raster = stroke ? s->stroke_floater : s->fill_floater;
    if (!raster || !raster->plane_valid(kColourPlane)) {
      if (stroke ? s->stroked() : s->filled()) render_part(s, run, out, stroke, false);
      continue;
    }
    // Only the coordinate along the run takes the span offset: a row at h 100 with sp.k 5 over a
    // raster whose origin_h is 90 starts reading at rh 15.
    int rv = g.column ? g.v + sp.k - raster->origin_v : g.v - raster->origin_v;
    int rh = g.column ? g.h - raster->origin_h : g.h + sp.k - raster->origin_h;
    read_run(raster->plane(kColourPlane), g.column, g.column ? rh : rv, g.column ? rv : rh, sp.m, itembuf,
             true);
    float_combine_setup(raster, false);
    if (g.column) {
      combine_column(out + sp.k, itembuf, sp.m, rh, rv);
      continue;
    }
    if (run.full_row) RIP_instance()->SetCombineCoordinates(g.h, g.v);
    else RIP_instance()->SetCombineCoordinates(rh, rv);
    run_combine(out + sp.k, itembuf, sp.m);
  }
}

// Leaves the rasters alone: both parts are rendered afresh with mask_only set.
void composite_shape_depth(cruiser* item, ItemRun const& run, uint32_t* out) {
  shape* s = as_shape(item);
  if (s->filled()) render_part(s, run, out, false, true);
  if (s->stroked()) render_part(s, run, out, true, true);
}

void sample_shape(cruiser* item, long x, long y, uint32_t* upper, uint32_t* lower) {
  shape* s = as_shape(item);
  bool stroked = s->stroked() && s->stroke_width > 0;
  if (!(s->filled() || stroked) || s->point_count == 1) return;
  // The sampler works on rasters: a shape that lacks one gets it now and keeps it.
  if ((s->filled() && !s->fill_floater) || (stroked && !s->stroke_floater)) {
    layer *fill = nullptr, *stroke = nullptr;
    if (!rasterize_shape_into_floaters(s, &fill, &stroke)) {
      dispose_cruiser(fill);
      dispose_cruiser(stroke);
      return;
    }
    // Both parts were rasterised again, even if just one was missing, so the old pair must go
    // before the pointers are overwritten.
    dispose_picture_scrap(s->fill_floater);
    dispose_picture_scrap(s->stroke_floater);
    s->fill_floater = fill;
    s->stroke_floater = stroke;
  }
  for (layer* raster : {s->fill_floater, s->stroke_floater}) {
    if (!raster || !raster->plane_valid(kColourPlane)) continue;
    // x and y are 16.16, so the whole-pixel origin is shifted to match: x at 100.5 with origin 90
    // gives 10.5.
    long rx = x - (long(raster->origin_h) << 16), ry = y - (long(raster->origin_v) << 16);
    uint32_t su[2], sl[2];
    pb_get_tmap_neighborhood(raster, kColourPlane, rx, ry, su, sl, nullptr, nullptr);
    float_combine_setup(raster, false);
    combine_pairs(upper, lower, su, sl, whole_pixel(rx), whole_pixel(ry));
  }
}

void shape_item_bounds(cruiser* item) { shape_bounds(as_shape(item)); }

bool shape_has_transparency(cruiser* item) {
  shape* s = as_shape(item);
  short method = s->fill_method();
  if (method != 0 && method != 8) return true;
  // An opacity counts only when its part is switched on; 65535 is fully opaque.
  return (s->filled() && s->fill_opacity < 65535) || (s->stroked() && s->stroke_opacity < 65535);
}

void release_shape_rasters(cruiser* item) {
  shape* s = as_shape(item);
  dispose_cruiser(s->fill_floater);
  dispose_cruiser(s->stroke_floater);
  // With the pointers cleared, composite_shape falls back to the renderer and sample_shape makes
  // new rasters.
  s->fill_floater = nullptr;
  s->stroke_floater = nullptr;
}

RasterOutcome rasterize_shape_for_output(cruiser* item) {
  shape* s = as_shape(item);
  if (!s->filled() && !(s->stroked() && s->stroke_width > 0)) return RasterOutcome::kNothingToDraw;
  if (s->point_count == 1) return RasterOutcome::kNothingToDraw;
  layer* fill = nullptr;
  layer* stroke = nullptr;
  if (!rasterize_shape_into_floaters(s, &fill, &stroke)) {
    dispose_cruiser(fill);
    dispose_cruiser(stroke);
    // A failed pass leaves the shape without rasters, old ones included, whereas kNothingToDraw
    // returns before touching them.
    release_shape_rasters(s);
    return RasterOutcome::kFailed;
  }
  release_shape_rasters(s);  // rasters of an earlier pass (a hidden shape keeps them)
  s->fill_floater = fill;
  s->stroke_floater = stroke;
  return RasterOutcome::kMade;
}
