// Rendering a reference layer from its source, re-sizing it after a change, its outline, and
// making one.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Sampling.h"
#include "picture/pixels/SamplingBicubic.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/ReferenceLayers.h"

namespace {

constexpr uint16_t kReferenceOutlineFlags = 8194;
constexpr int kCursorBusy = 4;
constexpr int kCursorArrow = -1;
constexpr short kMessagesList = 1;
constexpr short kOutlineNameEntry = 289;

// A sample of a plane at 16.16 (x, y), (0, 0) the centre of the source's first pixel.
uint32_t sample(picture* s, PictureLayerType plane, int32_t x, int32_t y, int32_t columns, int32_t rows,
                short interpolation, uint32_t outside) {
  // Coordinates outside the source give the plane's constant value, so the parts of the layer's
  // rectangle that the turned source does not cover are filled evenly.
  if (x < 0 || y < 0 || x >= columns * 65536 || y >= rows * 65536) return outside;
  // Nearest pixel: adding 32768, half a pixel, before the shift makes 1.25 read column 1 and 1.5
  // read column 2.
  if (interpolation == 0) {
    // The last half pixel rounds to the size itself: the last column or row stands there.
    short const px = short(std::min((x + 32768) >> 16, columns - 1));
    short const py = short(std::min((y + 32768) >> 16, rows - 1));
    return plane == kColourPlane ? load_pixel(s, px, py) : load_pixel_layer_plugin(s, plane, px, py);
  }
  return plane == kColourPlane ? pb_get_tmap_alpha(s, x, y) : pb_get_tmap_dd(s, x, y);
}

// Joins a text from the string list with a running number that goes up by one for each outline
// named. The result is cut to kFrisketNameMax bytes and stored with its length in front.
void name_outline(frisket* f) {
  unsigned char base[256] = {};
  GetIndexString(base, kMessagesList, kOutlineNameEntry);
  std::string name(reinterpret_cast<char const*>(base + 1), base[0]);
  name += std::to_string(frisket_set_state.frisket_ord++);
  size_t const n = std::min<size_t>(name.size(), kFrisketNameMax);
  f->name[0] = uint8_t(n);
  std::memcpy(f->name + 1, name.data(), n);
}

// `from` and `to` are 16.16 x, y pairs. Adding `from` takes a point from its picture's own
// position into reference coordinates; after the mapping, subtracting `to` makes it relative to
// the layer.
void map_outline(frisket* f, ref_trans const* t, int32_t const* from, int32_t const* to) {
  if (f->points) {
    // Goes up to npoints inclusive, because the closing point is stored after the others: the
    // rectangle built in compute_reference_frisket has npoints 4 and five points.
    for (int i = 0; i <= f->npoints; ++i) {
      int32_t* p = f->points + 2 * i;
      p[0] += from[0];
      p[1] += from[1];
      reference_to_instance(t, p);
      p[0] -= to[0];
      p[1] -= to[1];
    }
  }
  // Holes are outlines themselves, with points and holes of their own. The walk stops at null as
  // well as at the head, so a hole list that was never linked is passed over.
  for (queue* q = f->holes.next; q && q != &f->holes; q = q->next)
    map_outline(static_cast<frisket*>(q), t, from, to);
}

}  // namespace

// `t` receives a copy, which choose_pyramid_level may rescale for the chosen level; the layer's
// own transform stays that of level 0.
picture* reference_render_source(layer const* l, ref_trans* t) {
  *t = l->reference_transform;
  if (l->reference_kind == 1) return l->reference_source;
  if (l->reference_kind == 2 && l->reference_pyramid && l->reference_pyramid->levels > 0) {
    int const i = choose_pyramid_level(l->reference_pyramid, t);
    return l->reference_pyramid->level[i];
  }
  return nullptr;
}

bool reference_source_bounds(layer const* l, Rect* bounds) {
  picture const* s = l->reference_kind == 1                           ? l->reference_source
                     : l->reference_kind == 2 && l->reference_pyramid ? l->reference_pyramid->level[0]
                                                                      : nullptr;
  if (!s) return false;
  // The size is the one noted when the pyramid was made, the same that create_reference used, so
  // rendering again under an unchanged transform gives the same extents.
  if (l->reference_kind == 2) {
    *bounds = Rect{s->origin_v, s->origin_h, short(s->origin_v + l->reference_pyramid->rows[0]),
                   short(s->origin_h + l->reference_pyramid->columns[0])};
  } else {
    *bounds = s->bounds;
  }
  return true;
}

void transform_frisket_queue(picture* l, queue* outlines, ref_trans const* t) {
  int32_t const none[2] = {0, 0};
  // Only the layer's position is taken off; the points given are already in reference coordinates,
  // hence the zero offset passed with it.
  int32_t const to[2] = {l->origin_h * 65536, l->origin_v * 65536};
  for (queue* q = outlines->next; q != outlines; q = q->next)
    map_outline(static_cast<frisket*>(q), t, none, to);
  frisket_bounds_queue(outlines, false);
}

// Works backwards: the layer's top left pixel is mapped into the source once, and each pixel after
// it adds a step of the backward matrix, with no multiplication. At double size backwards_xx is
// 32768, so the source x runs 0, 0.5, 1 and so on.
bool render_reference(layer* l) {
  if (!l || l->reference_kind == 0) return false;
  host_set_cursor(kCursorBusy);
  ref_trans t;
  picture* s = reference_render_source(l, &t);
  if (!s || !s->plane_valid(kColourPlane) || l->interpolation < 0 || l->interpolation > 1) {
    host_set_cursor(kCursorArrow);
    return false;
  }
  int const width = l->bounds.right - l->bounds.left;
  std::vector<uint32_t> row;
  try {
    if (!transform_faults().Allow()) throw std::bad_alloc();
    row.resize(size_t(std::max(width, 1)));
  } catch (std::bad_alloc const&) {
    host_set_cursor(kCursorArrow);
    return false;
  }
  int32_t start[2] = {l->bounds.left * 65536, l->bounds.top * 65536};
  // Uses the copy `t`, already rescaled for the chosen level; the layer's own transform would give
  // level-0 coordinates.
  instance_to_reference(&t, start);
  // From reference coordinates to the source's own store, whose first pixel is at its origin.
  start[0] -= s->origin_h * 65536;
  start[1] -= s->origin_v * 65536;
  // The filtered samplers are given a start half a pixel further on; the nearest-pixel branch of
  // sample() adds its own half.
  if (l->interpolation == 1) {
    start[0] += 32768;
    start[1] += 32768;
  }
  int32_t const columns = s->width, rows = s->height;
  // Depth is drawn only when layer and source both have the plane; otherwise the loop ends after
  // colour.
  bool const depth = l->plane_valid(kDepthPlane) && s->plane_valid(kDepthPlane);
  PictureLayerType const planes[2] = {kColourPlane, kDepthPlane};
  for (PictureLayerType plane : planes) {
    if (plane == kDepthPlane && !depth) break;
    // Each plane has its own filler, so depth outside the source gets the depth constant and not a
    // colour.
    uint32_t const outside = s->plane(plane)->GetConstValue();
    int32_t rx = start[0], ry = start[1];
    for (int y = l->bounds.top; y < l->bounds.bottom; ++y) {
      // The walk along the row uses copies; rx and ry stay at the row's start, so the next row is
      // reached by one step down.
      int32_t x0 = rx, y0 = ry;
      for (int i = 0; i < width; ++i) {
        row[size_t(i)] = sample(s, plane, x0, y0, columns, rows, l->interpolation, outside);
        x0 += t.backwards_xx;
        y0 += t.backwards_yx;
      }
      l->plane(plane)->pb_put(y - l->origin_v, l->bounds.left - l->origin_h, width, row.data());
      rx += t.backwards_xy;
      ry += t.backwards_yy;
    }
  }
  host_set_cursor(kCursorArrow);
  return true;
}

// The old outlines go first, so every early return leaves the layer with none rather than with
// outlines of a former transform.
void compute_reference_frisket(layer* l) {
  free_frisket_queue(&l->friskets);
  if (!l->reference_kind) return;
  Rect source_rect;
  if (!reference_source_bounds(l, &source_rect)) return;
  ref_trans const& t = l->reference_transform;
  // Outlines are copied only from a plain source; a pyramid layer gets the rectangle below even
  // when its mask is retained.
  picture* s = l->reference_kind == 1 ? l->reference_source : nullptr;
  if (l->retain_mask && s) {
    if (emptyqueue(&s->friskets) || !copy_frisket_queue(&l->friskets, &s->friskets)) return;
    // The source's outlines lie relative to its own pixel position.
    int32_t const from[2] = {s->origin_h * 65536, s->origin_v * 65536};
    int32_t const to[2] = {l->origin_h * 65536, l->origin_v * 65536};
    for (queue* q = l->friskets.next; q != &l->friskets; q = q->next)
      map_outline(static_cast<frisket*>(q), &t, from, to);
    frisket_bounds_queue(&l->friskets, false);
    return;
  }
  auto* f = new (std::nothrow) frisket;
  auto* points = static_cast<int32_t*>(std::malloc(10 * sizeof(int32_t)));
  if (!f || !points) {
    delete f;
    std::free(points);
    return;
  }
  // The fifth corner repeats the first to close the outline; 5 points of x and y are the 10 values
  // allocated above.
  int32_t const corners[5][2] = {{source_rect.left, source_rect.top},
                                 {source_rect.right, source_rect.top},
                                 {source_rect.right, source_rect.bottom},
                                 {source_rect.left, source_rect.bottom},
                                 {source_rect.left, source_rect.top}};
  for (int i = 0; i < 5; ++i) {
    int32_t* p = points + 2 * i;
    p[0] = corners[i][0] * 65536;
    p[1] = corners[i][1] * 65536;
    reference_to_instance(&t, p);
    // Depends on the layer's origin, so the origin must be set before this method is called, as
    // both callers do.
    p[0] -= l->origin_h * 65536;
    p[1] -= l->origin_v * 65536;
  }
  f->flags = kReferenceOutlineFlags;
  f->npoints = 4;
  f->points = points;
  f->grouplevel = 1;
  frisket_bounds(f);
  name_outline(f);
  insqueue(l->friskets.prev, f);
}

// Builds a second picture of the new size and swaps the stores, so the layer object stays the same
// and pointers to it in the list and elsewhere remain good.
bool redo_reference(layer* l) {
  if (!l || !l->reference_kind) return false;
  Rect source_rect;
  if (!reference_source_bounds(l, &source_rect)) return false;
  int32_t extents[4];
  ref_extents(&source_rect, &l->reference_transform, extents);
  Rect const bounds = extents_rect(extents);
  layer* fresh =
      transform_faults().Allow() ? make_floating_picture(canvas::main_buffer, &bounds, 0xFF000000) : nullptr;
  // The depth plane is made anew with the old constant and type. If that fails the new picture is
  // dropped before any swap, and the layer keeps its planes.
  if (fresh && l->plane_valid(kDepthPlane)) {
    IPictureDatabase* old_depth = l->plane(kDepthPlane);
    if (!transform_faults().Allow() ||
        !make_picture_plane(fresh, kDepthPlane, old_depth->GetConstValue(), old_depth->GetType())) {
      dispose_picture(fresh);
      fresh = nullptr;
    }
  }
  if (!fresh) {
    host_sys_beep();
    return false;
  }
  std::swap(l->color_db, fresh->color_db);
  std::swap(l->height, fresh->height);
  std::swap(l->width, fresh->width);
  std::swap(l->content_left, fresh->content_left);
  std::swap(l->content_top, fresh->content_top);
  // After the swap each store is tied to the picture that now holds it; this has to be done before
  // `fresh` is disposed of.
  database_new_picture(l->color_db, l);
  database_new_picture(fresh->color_db, fresh);
  if (l->plane_valid(kDepthPlane)) {
    std::swap(l->depth_db, fresh->depth_db);
    database_new_picture(l->depth_db, l);
    database_new_picture(fresh->depth_db, fresh);
  }
  // By now it holds the old planes, which go with it.
  dispose_picture(fresh);
  l->bounds = bounds;
  // Places the store so that the content starts at the new bounds: a left of 100 with content_left
  // 8 gives origin 92, and render_reference then writes from store column 8. content_left came
  // over with the new store.
  l->origin_h = short(bounds.left - l->content_left);
  l->origin_v = short(bounds.top - l->content_top);
  render_reference(l);
  compute_reference_frisket(l);
  return true;
}

// The source's reference count rises only after the last step that can fail, so a null answer
// leaves the source as it came.
layer* create_reference(picture* source, ref_trans const* t, bool retain_mask, bool make_pyramid) {
  if (!source) return nullptr;
  pyramid* levels = nullptr;
  if (make_pyramid && !(levels = multi_res_image(source))) return nullptr;
  Rect source_rect = source->bounds;
  if (levels)
    source_rect = Rect{source->origin_v, source->origin_h, short(source->origin_v + levels->rows[0]),
                       short(source->origin_h + levels->columns[0])};
  int32_t extents[4];
  ref_extents(&source_rect, t, extents);
  Rect const bounds = extents_rect(extents);
  layer* l =
      transform_faults().Allow() ? make_floating_picture(canvas::main_buffer, &bounds, 0xFF000000) : nullptr;
  // Pyramid levels are built from the colour plane alone, so only a layer rendered straight from
  // its source gets a depth plane.
  if (l && !levels && source->plane_valid(kDepthPlane)) {
    IPictureDatabase* depth = source->plane(kDepthPlane);
    if (!transform_faults().Allow() ||
        !make_picture_plane(l, kDepthPlane, depth->GetConstValue(), depth->GetType())) {
      dispose_picture(l);
      l = nullptr;
    }
  }
  if (!l) {
    // dispose_pyramid releases level 0, yet no reference has been counted for it so far; left in,
    // the release would use up one that belongs to the caller.
    if (levels) {
      levels->level[0] = nullptr;  // the source stays the caller's
      dispose_pyramid(levels);
    }
    return nullptr;
  }
  if (source->layer_mask) {
    canvas* doc = canvas::main_buffer;
    // The mask is copied over the whole document, as a transformed layer can reach beyond its
    // source's bounds; without a document the source's bounds have to do.
    Rect const area = doc ? Rect{0, 0, doc->height, doc->width} : source->bounds;
    copy_layer_mask(source, l, area);
  }
  l->bounds = bounds;
  l->origin_h = short(bounds.left - l->content_left);
  l->origin_v = short(bounds.top - l->content_top);
  l->reference_transform = *t;
  if (levels) {
    l->reference_kind = 2;
    l->reference_pyramid = levels;
  } else {
    l->reference_kind = 1;
    l->reference_source = source;
  }
  // One reference for either kind, given back by dispose_picture for a plain source and by the
  // last dispose_pyramid for a pyramid.
  ++source->ref_count;
  // Nearest-pixel sampling for the working layer; reference_to_floater changes it to 1 for the
  // final pixels.
  l->interpolation = 0;
  l->use_mask = 1;
  l->retain_mask = retain_mask ? 1 : 0;
  // Rendering reads the kind, source, transform, origin and interpolation from the layer, so it
  // comes after all of them are set.
  render_reference(l);
  compute_reference_frisket(l);
  return l;
}
