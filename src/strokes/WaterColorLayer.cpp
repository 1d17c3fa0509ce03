// The watercolour layer's making, its plane rows, the shared scratch rows and the dye tables.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "brushengine/core/ColorConverter.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerNaming.h"
#include "picture/tree/LayerVisitors.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeUpdates.h"
#include "strokes/WaterColorInternals.h"
#include "strokes/WaterColorTokens.h"

namespace {

// All four bytes set: the same value draw_R writes for a pixel that holds no dye.
constexpr uint32_t kTransparentWhite = 0xFFFFFFFFu;
// Pixels added on each side of the canvas, so a 1000 by 800 document starts from a layer of 1100
// by 900.
constexpr short kMargin = 50;

// The three wet planes a watercolour layer adds to its colour plane.
bool make_wet_planes(layer* l) {
  // A plane that is already valid is kept, and the first plane that cannot be made stops the rest.
  // The planes made before a failure stay on the layer, so the caller has to dispose of it.
  return (l->plane_valid(kDepthPlane) || make_picture_plane(l, kDepthPlane, 0, kTileDataWatercolour)) &&
         (l->plane_valid(kWetPlane) || make_picture_plane(l, kWetPlane, 0, kTileDataWatercolour)) &&
         (l->plane_valid(kMaskPlane) || make_picture_plane(l, kMaskPlane, 0, kTileDataFloat));
}

// A missing plane reads as zeros, which the callers take as no dye or no water, so they need no
// test of their own. With a plane present, the row goes through the extended read because callers
// may pass places outside it.
void read_extended(picture_database& plane, short row, short column, short count, uint32_t* buffer) {
  if (count <= 0) return;
  if (!plane.valid()) {
    std::fill(buffer, buffer + count, 0u);
    return;
  }
  plane->pb_get_extended(row, column, count, buffer);
}

}  // namespace

water_color_layer* water_color_layer::Create(short height, short width, uint32_t fill) {
  if (height < 1 || width < 1) return nullptr;
  auto* l = static_cast<water_color_layer*>(
      make_picture_scrap(new (std::nothrow) water_color_layer, height, width, fill));
  if (!l) return nullptr;
  if (!make_wet_planes(l)) {
    dispose_picture_scrap(l);
    return nullptr;
  }
  l->is_dry = true;
  return l;
}

water_color_layer* water_color_layer::Create(canvas* doc, bool insert_above_current) {
  if (!doc) return nullptr;
  // Worked out as int because the margins can pass a short's range: a width of 32700 gives 32800.
  // The limit below also leaves one tile spare, since the sides are later rounded up to whole
  // tiles and must still fit a short. A canvas that is too large leaves l null and ends in the
  // memory alert.
  const int h = doc->height + 2 * kMargin, w = doc->width + 2 * kMargin;
  water_color_layer* l = nullptr;
  if (h <= 32767 - kTileSide && w <= 32767 - kTileSide)
    l = static_cast<water_color_layer*>(
        make_picture_scrap(new (std::nothrow) water_color_layer, short(h), short(w), kTransparentWhite));
  // Every plane and scratch row first: a layer that cannot be made is neither inserted nor
  // recorded.
  if (!l || !make_wet_planes(l)) {
    if (l) dispose_picture_scrap(l);
    host_stop_alert(kWaterColorOutOfMemory);
    return nullptr;
  }
  // No alert here: use_scans has already shown one if the rows could not be allocated.
  if (!l->init_layers()) {
    dispose_picture_scrap(l);
    return nullptr;
  }
  // The size becomes whole tiles only after init_layers has sized the scratch rows, so code that
  // walks full rows must call use_scans(width) again first, as draw_R does.
  l->height = short(l->color_db->GetYTiles() * kTileSide);
  l->width = short(l->color_db->GetXTiles() * kTileSide);
  // Canvas place = layer place + origin, so canvas pixel (0, 0) lies at layer pixel (50, 50).
  l->origin_h = l->origin_v = -kMargin;
  // In canvas coordinates, and without the tile rounding: the bounds can be smaller than height
  // and width.
  l->bounds =
      Rect{short(-kMargin), short(-kMargin), short(doc->height + kMargin), short(doc->width + kMargin)};
  l->opacity = 65535;
  l->use_mask = 1;
  l->depth = 1;
  l->changed = true;
  l->is_dry = true;
  l->delay_diffusion = glbTessary.bdef && glbTessary.bdef->delayed_diffuse;
  l->paint_ticks = stroke_ticks();
  name_this_layer(l);

  insert_new_media_layer(doc, l, kTokenNewWaterColorLayer, insert_above_current);
  return l;
}

water_color_layer* do_new_water_color_layer(bool automatic, bool insert_above_current) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return nullptr;
  water_color_layer* l = water_color_layer::Create(doc, insert_above_current);
  if (!l) return nullptr;
  show_new_media_layer(doc, l, automatic, kTokenNewWaterColorLayer);
  return l;
}

// Clips the run to the layer and drops the rest, so callers may pass rows that hang over either
// side. With width 100, column -3 and count 10, skip is 3 and seven values go to columns 0 to 6;
// with column 95 and count 10, only the first five are written.
void water_color_layer::put_extended(picture_database& plane, short row, short column, short count,
                                     const uint32_t* buffer) {
  if (!plane.valid() || row < 0 || row >= height || column >= width || column + count < 1) return;
  int skip = 0, n = count, h = column;
  if (column < 0) skip = -column, n += column, h = 0;
  n = std::min(n, width - h);
  if (n > 0) plane->pb_put(row, h, n, buffer + skip);
}

// Paper dye lives in the depth plane, suspended dye in the wet plane and water in the mask plane;
// the getters and putters below keep that mapping in one place.
void water_color_layer::paper_dye_get(short row, short column, short count, uint32_t* buffer) {
  read_extended(depth_db, row, column, count, buffer);
}
void water_color_layer::sus_dye_get(short row, short column, short count, uint32_t* buffer) {
  read_extended(wet_db, row, column, count, buffer);
}
// The mask plane stores each float's 32 bits unchanged, so the zeros read from a missing plane
// come out as 0.0, meaning dry.
void water_color_layer::sus_water_get(short row, short column, short count, float* buffer) {
  read_extended(mask_db, row, column, count, reinterpret_cast<uint32_t*>(buffer));
}
void water_color_layer::result_put(short row, short column, short count, const uint32_t* buffer) {
  put_extended(color_db, row, column, count, buffer);
}
void water_color_layer::paper_dye_put(short row, short column, short count, const uint32_t* buffer) {
  put_extended(depth_db, row, column, count, buffer);
}
void water_color_layer::sus_dye_put(short row, short column, short count, const uint32_t* buffer) {
  put_extended(wet_db, row, column, count, buffer);
}
void water_color_layer::sus_water_put(short row, short column, short count, const float* buffer) {
  put_extended(mask_db, row, column, count, reinterpret_cast<const uint32_t*>(buffer));
}

// The four rows are shared by all watercolour layers and only grow. Growing throws away their
// contents, so call this before reading anything into them, and do not hold a row's pointer across
// a call that may ask for more.
bool water_color_layer::use_scans(long n) {
  if (n_static_samples >= n) return true;
  std::free(paper_scan), std::free(paper_dye_scan), std::free(sus_dye_scan), std::free(sus_water_scan);
  paper_scan = nullptr, paper_dye_scan = sus_dye_scan = nullptr, sus_water_scan = nullptr;
  // Cleared before the new allocation, so after a failure the next call tries again instead of
  // trusting a length with no rows behind it.
  n_static_samples = 0;
  if (!strokes_state.refuse_wet_buffers) {
    paper_scan = static_cast<uint8_t*>(std::malloc(size_t(n)));
    paper_dye_scan = static_cast<uint32_t*>(std::malloc(size_t(n) * 4));
    sus_dye_scan = static_cast<uint32_t*>(std::malloc(size_t(n) * 4));
    sus_water_scan = static_cast<float*>(std::malloc(size_t(n) * 4));
  }
  // All four or none: a partial set is released, so the recorded length holds for every row. The
  // refuse flag leaves all of them null and takes this same path.
  if (!paper_scan || !paper_dye_scan || !sus_dye_scan || !sus_water_scan) {
    std::free(paper_scan), std::free(paper_dye_scan), std::free(sus_dye_scan), std::free(sus_water_scan);
    paper_scan = nullptr, paper_dye_scan = sus_dye_scan = nullptr, sus_water_scan = nullptr;
    host_stop_alert(kWaterColorOutOfMemory);
    return false;
  }
  n_static_samples = n;
  return true;
}

bool water_color_layer::use_dye_tables() {
  atab = ColorConverter::GetRGB2CMYTable();
  dtab = ColorConverter::GetCMY2RGBTable();
  return atab && dtab;
}

bool water_color_layer::init_layers() {
  if (!use_scans(width) || !use_dye_tables()) return false;
  std::fill(sus_water_scan, sus_water_scan + width, 0.0f);
  std::fill(paper_dye_scan, paper_dye_scan + width, 0u);
  std::fill(sus_dye_scan, sus_dye_scan + width, 0xFFFFFFFFu);
  return true;
}

namespace {

// After the current layer, or after the image layer that holds it.
void insert_above(canvas* doc, layer* l) {
  cruiser* current = doc->current_layer;
  cruiser_group* holder = find_tightest_enclosing_group(doc, current);
  queue* after = current;
  if (holder && holder != doc && kind_of(current).real_picture && kind_of(holder).real_picture)
    after = holder;
  insqueue(after, l);
}

}  // namespace

// The undo operation is opened before the member list changes, and the insertion is added to it
// afterwards, once l is in its place.
void insert_new_media_layer(canvas* doc, layer* l, std::uint16_t token, bool insert_above_current) {
  init_operations_undo(short(token));
  if (!insert_above_current) {
    // The list is circular, so the head's prev is its last member and the new layer goes at the
    // end.
    insqueue(doc->members.prev, l);
  } else if (doc->current_layer) {
    // Must come before the deselection, because it finds its place from doc->current_layer.
    insert_above(doc, l);
    selection_deselect_floater(doc, false);
  } else {
    // With no current layer, the new one becomes the first member.
    insqueue(&doc->members, l);
  }
  add_undo_insert(l, doc);
}

void show_new_media_layer(canvas* doc, layer* l, bool automatic, std::uint16_t token) {
  host_flo_reset(false);
  selection_select_floater(doc, l, false, !automatic, true);
  host_floater_inval(l);
  doc->changed = true;
  host_menu_update();
  rec_water_color_token(token);
}
