/*
 * Turns a shape into pixel layers or selection paths. shape_to_floater has
 * rasterize_shape_into_floaters make up to two layers through pass_layer, which draws each with
 * tile_render_shape and attaches the matching path from shape_to_frisket. The layers enter the
 * shape's list only after both passes have succeeded, and the shape itself then goes to undo.
 * Three coordinate systems meet here: document pixels, the layer's own pixels, which origin_h and
 * origin_v link to the document, and 16.16 path coordinates.
 */
#include "shapes/ShapeConvert.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "picture/tree/LayerCreate.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketTransform.h"
#include "shapes/FrisketBezier.h"
#include "shapes/ShapeMemory.h"
#include "shapes/ShapeOutline.h"
#include "shapes/ShapeRender.h"

namespace {

// The top byte of a pixel that the drawing has not reached; the low three bytes hold the colour.
constexpr uint32_t kUncovered = 0xFF000000;

// The width is 16.16, so 1 is the thinnest stroke above zero; a stroke of width 0 counts as none.
bool has_usable_stroke(shape const* s) { return s->stroked() && s->stroke_width >= 1; }
bool has_anything(shape const* s) { return s->filled() || has_usable_stroke(s); }

// The name is stored with its length in byte 0 and no terminator, cut at 32 bytes: a name of 40
// bytes gives a length of 32.
void set_frisket_name(frisket* f, shape const* s) {
  std::string const name = s->name;
  std::size_t const n = std::min<std::size_t>(name.size(), 32);
  f->name[0] = uint8_t(n);
  std::memcpy(f->name + 1, name.data(), n);
}

// The fill outline of one shape (no sub-shapes) as a path with a bezier form.
frisket* fill_frisket(shape* s) {
  int const n = s->point_count;
  if (!s->has_points()) return nullptr;
  frisket* f = new_frisket_record();
  if (!f) return nullptr;
  set_frisket_name(f, s);
  f->opacity = 65535;
  // The winding rule is the default; an even-odd shape leaves its bit out, so that overlapping
  // parts keep their holes.
  f->flags = uint16_t(kFrisketSelected | kFrisketControlPoints | kFrisketRendered | kFrisketBezierClosed |
                      (s->even_odd() ? 0 : kFrisketWinding));
  // One record more than the points, for the closing copy of the first.
  f->bez = static_cast<uint8_t*>(shape_malloc(kBezierRecordBytes * std::size_t(n + 1)));
  if (!f->bez) {
    freefrisket(f);
    return nullptr;
  }
  // The count leaves out the closing record: a shape of 4 points has nbez 4 and 5 records.
  f->nbez = int16_t(n);
  for (int i = 0; i <= n; ++i) {
    // The last pass takes point 0 again, so the path closes whatever the shape's own extra record
    // holds.
    control_point const& c = s->points[std::size_t(i == n ? 0 : i)];
    uint8_t* rec = f->bez + kBezierRecordBytes * std::size_t(i);
    std::memcpy(rec, &c.flags, 4);
    std::memcpy(rec + kBezierAnchorAt, c.anchor, 8);
    std::memcpy(rec + kBezierFirstControlAt, c.wing1, 8);
    std::memcpy(rec + kBezierSecondControlAt, c.wing2, 8);
  }
  if (!bezier_to_frisket(f)) {
    freefrisket(f);
    return nullptr;
  }
  return f;
}

// All or nothing: if one sub-shape at any depth gives no path, the whole path is given up, so a
// caller never gets an outline with a hole missing. Each child is added at the end of `holes`,
// which keeps the order of the sub-shapes.
frisket* fill_frisket_with_subshapes(shape* s) {
  frisket* f = fill_frisket(s);
  if (!f) return nullptr;
  bool children = false;
  for (queue* q = s->subshapes.next; q != &s->subshapes; q = q->next) {
    frisket* child = fill_frisket_with_subshapes(static_cast<shape*>(q));
    if (!child) {
      freefrisket(f);
      return nullptr;
    }
    insqueue(f->holes.prev, child);
    children = true;
  }
  if (children) orient_frisket(f, false);
  return f;
}

// A floating layer over `r` for one pass, drawn, with the pass's method and path. None (nothing
// left over) when it cannot be made or drawn.
layer* pass_layer(shape* s, Rect const& r, bool stroke) {
  canvas* doc = canvas::main_buffer;
  if (!shape_memory_allows(sizeof(layer))) return nullptr;
  layer* l = make_floating_picture(doc, &r, kUncovered);
  if (!l) return nullptr;
  l->kind = kCruiserImageLayer;
  l->bounds = r;
  // The origin is what is added to a layer pixel to get its document pixel. With r.left 100 and
  // content_left 3 it is 97, so layer column 3 lies at document column 100.
  l->origin_h = short(r.left - l->content_left);
  l->origin_v = short(r.top - l->content_top);
  if (!tile_render_shape(s, l, stroke)) {
    dispose_picture(l);
    return nullptr;
  }
  l->layer_composite_method = stroke ? s->stroke_method() : s->fill_method();
  // The path is optional: when none can be made the layer is still returned without it.
  if (frisket* path = shape_to_frisket(s, stroke)) {
    // The path comes in document coordinates and is moved into the layer's, in 16.16: an origin of
    // 97 gives a shift of -6356992. Its bounds are then computed again for the new place.
    int32_t const delta[2] = {-(int32_t(l->origin_h) << 16), -(int32_t(l->origin_v) << 16)};
    translate_frisket(path, delta);
    frisket_bounds(path);
    insqueue(l->friskets.prev, path);
  }
  return l;
}

}  // namespace

bool tile_render_shape(shape* s, layer* l, bool stroke) {
  if (!s || !l || !l->color_db.valid()) return false;
  IPictureDatabase* db = l->color_db;
  // The layer's rectangle in the store's own pixels.
  int const left = l->bounds.left - l->origin_h, top = l->bounds.top - l->origin_v;
  int const right = l->bounds.right - l->origin_h, bottom = l->bounds.bottom - l->origin_v;
  // Plain division truncates toward zero, so negative coordinates need their own branch. A left
  // edge of -1 must fall in tile -1, not 0, and a right edge one pixel past a tile side must take
  // in the next tile. The loops then clamp the range to the tiles the store has.
  auto floor_div = [](int v) { return v >= 0 ? v / kTileSide : -((-v + kTileSide - 1) / kTileSide); };
  auto ceil_div = [](int v) { return v >= 0 ? (v + kTileSide - 1) / kTileSide : -(-v / kTileSide); };
  // The pass's colour with the top byte set, for example 0x336699 as 0xFF336699. Flooding a tile
  // with it gives the pixels the outline misses the same colour, still marked uncovered.
  uint32_t const colour = ((stroke ? s->stroke_color : s->fill_color) & 0xFFFFFF) | kUncovered;
  bool ok = true;
  for (int ty = std::max(floor_div(top), 0); ok && ty < std::min<int>(ceil_div(bottom), db->GetYTiles());
       ++ty)
    for (int tx = std::max(floor_div(left), 0); tx < std::min<int>(ceil_div(right), db->GetXTiles()); ++tx) {
      ITile* tile = db->load_tile(short(tx), short(ty), true, true);
      if (!tile) {
        // The break leaves only the inner loop; clearing `ok` stops the outer one. The layer's
        // attributes below are set even then.
        ok = false;
        break;
      }
      uint32_t* px = tile->GetData();
      std::fill(px, px + kTileWords, colour);
      // The tile's place in the document.
      Rect src{short(ty * kTileSide + l->origin_v), short(tx * kTileSide + l->origin_h),
               short((ty + 1) * kTileSide + l->origin_v), short((tx + 1) * kTileSide + l->origin_h)};
      // Source and destination are both one tile side wide and high, so the shape is drawn at its
      // own size.
      Rect dest{0, 0, short(kTileSide), short(kTileSide)};
      shape_render::render_shape(s, &src, 1, px, kTileSide, kTileSide, &dest, stroke, true, false);
    }
  l->selected = false;
  l->name = s->name;
  l->opacity = stroke ? s->stroke_opacity : s->fill_opacity;
  // The pass's pixels outside the shape are uncovered: the layer keeps using its transparency
  // (a layer that ignored it would cover the whole document with the pass's colour).
  l->use_mask = 1;
  l->mask_inverted = 0;
  return ok;
}

// frisket_bounds runs for both kinds of path, so callers get bounds that fit the outline.
frisket* shape_to_frisket(shape* s, bool outline) {
  if (!s) return nullptr;
  frisket* f = outline ? outline_frisket(s) : fill_frisket_with_subshapes(s);
  if (f) frisket_bounds(f);
  return f;
}

bool shape_has_drawing(cruiser* item) {
  auto* s = static_cast<shape*>(item);
  // The kind is tested before any shape field is read, since the item may be another kind of
  // cruiser.
  return s && kind_of(item).shape_item && s->point_count >= 2 && has_anything(s);
}

namespace shape_convert {

bool rasterize_shape_into_floaters(shape* s, layer** fill, layer** stroke) {
  // Both results are cleared before any check, so a refused shape still leaves the caller with
  // null pointers. They are written again only when every wanted pass has succeeded.
  if (fill) *fill = nullptr;
  if (stroke) *stroke = nullptr;
  if (!s || !fill || !stroke || !has_anything(s) || s->point_count == 1) return false;
  // The bounds are computed afresh and shared by both passes, so the fill and stroke layers line
  // up exactly.
  shape_bounds(s);
  Rect const r = s->bounds;
  layer* made_fill = nullptr;
  if (s->filled()) {
    made_fill = pass_layer(s, r, false);
    if (!made_fill) return false;
  }
  layer* made_stroke = nullptr;
  if (has_usable_stroke(s)) {
    made_stroke = pass_layer(s, r, true);
    if (!made_stroke) {
      // Nothing half made: the fill layer goes too.
      if (made_fill) dispose_picture(made_fill);
      return false;
    }
  }
  *fill = made_fill;
  *stroke = made_stroke;
  return true;
}

}  // namespace shape_convert

bool shape_to_floater(cruiser* item) {
  if (!shape_has_drawing(item)) return false;
  auto* s = static_cast<shape*>(item);
  canvas* doc = canvas::main_buffer;
  // The shape's old area is marked while it is still in the list; what replaces it is marked near
  // the end.
  host_floater_inval(s);
  layer *fill = nullptr, *stroke = nullptr;
  if (!shape_convert::rasterize_shape_into_floaters(s, &fill, &stroke)) return false;
  bool const was_selected = s->selected;
  cruiser* made = nullptr;  // what takes the shape's place
  cruiser_group* group = nullptr;
  if (fill && stroke) {
    group = make_empty_cruiser_group();
    if (!group) {
      dispose_picture(fill);
      dispose_picture(stroke);
      return false;
    }
    group->name = s->name;
    // insqueue puts the new item right after the shape, which therefore has to stay in the list
    // until its replacement is in.
    insqueue(s, group);
    add_undo_insert(group, doc);
    // The fill goes in first and the stroke after it, so the stroke ends up above the fill.
    insqueue(group->members.prev, fill);
    insqueue(group->members.prev, stroke);
    made = group;
  } else {
    made = fill ? fill : stroke;
    insqueue(s, made);
    add_undo_insert(made, doc);
  }
  for (layer* l : {fill, stroke}) {
    if (!l || !was_selected) continue;
    l->selected = true;
    if (doc) set_floating_picture(doc, l);
  }
  // The shape is handed to undo, not disposed of, and the steps below still read its mask and
  // name.
  add_undo_delete(s, doc);
  if (group) {
    // The group's rectangle must be computed before the mask is copied, because the copy is made
    // over made->bounds.
    compute_group_rect(group);
    group->open = false;
    if (was_selected) {
      // The group is selected after its members, so it is the last one given to
      // set_floating_picture.
      group->selected = true;
      if (doc) set_floating_picture(doc, group);
    }
  }
  // The shape's mask goes with what replaces it; the shape keeps its own for undo.
  if (s->layer_mask) copy_layer_mask(s, made, made->bounds);
  if (doc && doc->current_layer) {
    doc->current_layer->name = s->name;
    doc->current_layer->SetCacheDirty(true);
  }
  host_floater_inval(made);
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return true;
}
