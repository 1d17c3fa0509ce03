// The watercolour layer's visible colour from its two dye planes, the whole-layer operations (dry,
// wet entire), and when diffusion passes run: after a batch of paint and at idle.
#include <algorithm>
#include <new>
#include <vector>

#include "brushengine/core/BrushEngineState.h"
#include "brushengine/core/DyePixel.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/records/RectOps.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeHooks.h"
#include "strokes/StrokeUpdates.h"
#include "strokes/WaterColorInternals.h"
#include "strokes/WaterColorTokens.h"

namespace {

constexpr short kOperationPainting = 1;
constexpr short kOperationStrokeSelections = 151;
constexpr short kOperationAutoPlayback = 72;
// How long water_color_step waits after the last batch of paint when the brush delays its
// diffusion.
constexpr uint32_t kDelayTicks = 30;
constexpr short kOperationLift = 41;

// Null means the frame keeps no copy of that plane. The colour copy's address is returned
// unconditionally, so the caller must still test that it is valid.
picture_database* frame_copy(undo_stack_entry* f, WaterColorPlane plane) {
  switch (plane) {
    case kTouchColour:
      return &f->ud;
    case kTouchWater:
      return f->has_uwd ? &f->uwd : nullptr;
    case kTouchSuspendedDye:
      return f->has_ufd ? &f->ufd : nullptr;
    case kTouchPaperDye:
      return f->has_udd ? &f->udd : nullptr;
  }
  return nullptr;
}

picture_database& live_plane(water_color_layer* l, WaterColorPlane plane) {
  switch (plane) {
    case kTouchWater:
      return l->mask_db;
    case kTouchSuspendedDye:
      return l->wet_db;
    case kTouchPaperDye:
      return l->depth_db;
    case kTouchColour:
      break;
  }
  return l->color_db;
}

// The newest frame keeps this layer's painting: a floating-layer frame for it.
undo_stack_entry* painting_frame(water_color_layer* l) {
  canvas* doc = canvas::main_buffer;
  undo_stack_entry* f = doc ? top_undo_frame(doc) : nullptr;
  // The target test matters: without it, tiles of this layer could be saved into a frame opened
  // for another one.
  if (!f || doc->undo_suspended || !f->is_floating || f->target != l) return nullptr;
  return f;
}

water_color_layer* current_water_color_layer() {
  canvas* doc = canvas::main_buffer;
  return doc ? dynamic_cast<water_color_layer*>(doc->current_layer) : nullptr;
}

Rect layer_area(const water_color_layer* l) {
  return Rect{short(-l->origin_v), short(-l->origin_h), short(l->height - l->origin_v),
              short(l->width - l->origin_h)};
}

// Takes r in layer coordinates and adds the origin to get canvas coordinates: with an origin of
// -50, layer row 60 is canvas row 10.
void inval_layer(water_color_layer* l, Rect r) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  r = Rect{short(r.top + l->origin_v), short(r.left + l->origin_h), short(r.bottom + l->origin_v),
           short(r.right + l->origin_h)};
  if (glbFunc.inval_picture_rect) glbFunc.inval_picture_rect(doc, &r);
  else doc->Invalidate(r);
}

}  // namespace

void water_color_touch(water_color_layer* l, WaterColorPlane plane, const Rect& r) {
  picture_database& live = live_plane(l, plane);
  if (!live.valid()) return;
  IPictureDatabase* db = live;
  undo_stack_entry* f = painting_frame(l);
  picture_database* copy = f ? frame_copy(f, plane) : nullptr;
  // Without a copy to save into, the loop still runs, because the tiles have to be readied for
  // writing either way.
  const bool save = copy && copy->valid();
  const int t0 = std::max(0, int(r.top)) / kTileSide, l0 = std::max(0, int(r.left)) / kTileSide;
  // Bottom and right are exclusive, so one is taken off before dividing: a rectangle that ends
  // exactly on a tile edge does not touch the next tile. The upper ends are held to the plane's
  // tile counts.
  const int t1 = std::min<int>((r.bottom - 1) / kTileSide, db->GetYTiles() - 1);
  const int l1 = std::min<int>((r.right - 1) / kTileSide, db->GetXTiles() - 1);
  for (int ty = t0; ty <= t1; ++ty)
    for (int tx = l0; tx <= l1; ++tx)
      touch_tile(db, short(tx), short(ty), save, save ? static_cast<IPictureDatabase*>(*copy) : nullptr);
}

// Rebuilds the visible colour of r, in layer coordinates, from the two dye planes; null stands for
// the layer's bounds. The colour plane is only a result, so it must be redrawn after any change to
// the dyes.
void water_color_layer::draw_R(const Rect* r, bool save_for_undo) {
  if (!use_scans(width) || !use_dye_tables()) return;
  const Rect whole{0, 0, height, width};
  // What is saved is the wet rectangle, not r, and only while the layer is marked wet. Callers
  // that want undo must therefore have is_dry false and wet_rect covering what they redraw before
  // they call.
  if (save_for_undo && !is_dry) {
    Rect w;
    if (sect_rect(wet_rect, whole, &w)) water_color_touch(this, kTouchColour, w);
  }
  Rect a = r ? *r
             : Rect{short(bounds.top - origin_v), short(bounds.left - origin_h),
                    short(bounds.bottom - origin_v), short(bounds.right - origin_h)};
  if (!sect_rect(a, whole, &a)) return;
  const short n = short(a.right - a.left);
  for (short y = a.top; y < a.bottom; ++y) {
    paper_dye_get(y, a.left, n, paper_dye_scan);
    sus_dye_get(y, a.left, n, sus_dye_scan);
    for (short i = 0; i < n; ++i) {
      // The dyes are added before the lookup, so paper cyan 40 and suspended cyan 20 give red
      // dtab[60]. Magenta gives green and yellow gives blue in the same way.
      const dyePixel p(paper_dye_scan[i]), s(sus_dye_scan[i]);
      const uint32_t c = uint32_t(dtab[p.GetCyan() + s.GetCyan()]) << 16 |
                         uint32_t(dtab[p.GetMagenta() + s.GetMagenta()]) << 8 |
                         uint32_t(dtab[p.GetYellow() + s.GetYellow()]);
      // Pure white becomes transparent white, while other colours keep a top byte of 0. The row is
      // reused for the result, which works because pixel i's dye has already been read into p.
      paper_dye_scan[i] = c == 0x00FFFFFFu ? 0xFFFFFFFFu : c;
    }
    result_put(y, a.left, n, paper_dye_scan);
  }
}

// Fixes the suspended dye into the paper: wherever there is water, the suspended dye is added to
// the paper dye, and both dye in suspension and water are set to zero.
void water_color_layer::dry_water_color_layer() {
  water_color_layer* l = current_water_color_layer();
  canvas* doc = canvas::main_buffer;
  if (!l || !doc || (l->flags & kCruiserLocked)) return;
  if (!use_scans(l->width)) return;
  // Opened before the touches below, because water_color_touch saves only when the newest frame is
  // a floating one for this layer.
  if (!init_floating_undo(doc, l, false, kOperationPainting, nullptr)) return;
  const Rect area = layer_area(l);
  // On a dry layer wet_rect is left over from earlier painting, so the whole area is saved
  // instead.
  const Rect touch = l->is_dry ? area : l->wet_rect;
  water_color_touch(l, kTouchSuspendedDye, touch);
  water_color_touch(l, kTouchPaperDye, touch);
  water_color_touch(l, kTouchWater, touch);
  const short n = l->width;
  for (short r = 0; r < l->height; ++r) {
    const short row = short(r - l->origin_v), col = short(-l->origin_h);
    l->paper_dye_get(row, col, n, l->paper_dye_scan);
    l->sus_dye_get(row, col, n, l->sus_dye_scan);
    l->sus_water_get(row, col, n, l->sus_water_scan);
    for (short i = 0; i < n; ++i) {
      // Suspended dye in a pixel without water stays where it is.
      if (l->sus_water_scan[i] == 0) continue;
      dyePixel p(l->paper_dye_scan[i]);
      const dyePixel s(l->sus_dye_scan[i]);
      p.StoreLimitHi(p.GetCyan() + s.GetCyan(), p.GetMagenta() + s.GetMagenta(),
                     p.GetYellow() + s.GetYellow());
      l->paper_dye_scan[i] = p.Get();
      l->sus_dye_scan[i] = 0;
      l->sus_water_scan[i] = 0;
    }
    l->paper_dye_put(row, col, n, l->paper_dye_scan);
    l->sus_dye_put(row, col, n, l->sus_dye_scan);
    l->sus_water_put(row, col, n, l->sus_water_scan);
  }
  // Marked wet for a moment, with the rectangle set to the full area, because draw_R saves no
  // colour tiles for a dry layer. The flag goes back to dry once the undo step is closed.
  l->is_dry = false;
  l->wet_rect = area;
  l->draw_R(nullptr, true);
  done_with_undo();
  l->is_dry = true;
  inval_layer(l, area);
  rec_water_color_token(kTokenDryWaterColorLayer);
}

void water_color_layer::wet_entire_water_color_layer() {
  water_color_layer* l = current_water_color_layer();
  canvas* doc = canvas::main_buffer;
  if (!l || !doc || (l->flags & kCruiserLocked)) return;
  if (!use_scans(l->width)) return;
  std::vector<uint8_t> grain;
  // The grain row is allocated before the undo step is opened, so running out of memory leaves
  // both the layer and the undo stack as they were.
  try {
    if (strokes_state.refuse_wet_buffers) throw std::bad_alloc();
    grain.assign(size_t(l->width), 0);
  } catch (const std::bad_alloc&) {
    host_stop_alert(kWaterColorOutOfMemory);
    return;
  }
  if (!init_floating_undo(doc, l, false, kOperationPainting, nullptr)) return;
  const Rect area = layer_area(l);
  water_color_touch(l, kTouchSuspendedDye, area);
  water_color_touch(l, kTouchPaperDye, area);
  water_color_touch(l, kTouchWater, area);
  const float wetness = glbTessary.bdef ? glbTessary.bdef->wetness : 0.0f;
  const short n = l->width;
  for (short r = 0; r < l->height; ++r) {
    const short row = short(r - l->origin_v), col = short(-l->origin_h);
    l->paper_dye_get(row, col, n, l->paper_dye_scan);
    // The paper's dye row becomes the suspended row as it stands, replacing what was suspended
    // there.
    l->sus_dye_put(row, col, n, l->paper_dye_scan);
    std::fill(grain.begin(), grain.end(), uint8_t(0));
    if (glbFunc.grain_get) glbFunc.grain_get(r, 0, n, grain.data());
    // Water is grain / 255 * wetness where the paper held dye: grain 128 with wetness 2 gives
    // about 1.0. Pixels without dye get none, and with no brush or no grain hook the whole row
    // gets 0.
    for (short i = 0; i < n; ++i)
      l->sus_water_scan[i] =
          l->paper_dye_scan[i] != 0 ? 0.00392157f * float(grain[size_t(i)]) * wetness : 0.0f;
    l->sus_water_put(row, col, n, l->sus_water_scan);
    // Cleared only now, since the loop above needs the paper dye to decide which pixels get water.
    std::fill(l->paper_dye_scan, l->paper_dye_scan + n, 0u);
    l->paper_dye_put(row, col, n, l->paper_dye_scan);
  }
  // Leaves the layer wet, and its frame carries the painting operation, so water_color_step can go
  // on diffusing it at idle.
  l->is_dry = false;
  l->wet_rect = area;
  l->draw_R(nullptr, true);
  done_with_undo();
  inval_layer(l, area);
  rec_water_color_token(kTokenWetEntireWaterColorLayer);
}

void water_color_layer::load_background_into_water_color_layer(bool record) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->color_db.valid()) return;
  water_color_layer* l = current_water_color_layer();
  // A locked layer counts as none: a new one is made at the end of the list and takes the image.
  if (!l || (l->flags & kCruiserLocked)) l = do_new_water_color_layer(false, false);
  if (!l || !use_scans(doc->width) || !use_dye_tables()) return;
  const short n = doc->width;
  std::vector<uint32_t> image;
  try {
    image.assign(size_t(n), 0);
  } catch (const std::bad_alloc&) {
    host_stop_alert(kWaterColorOutOfMemory);
    return;
  }
  const short col = short(-l->origin_h);
  for (short y = 0; y < doc->height; ++y) {
    doc->color_db->pb_get(y, 0, n, image.data());
    // Canvas row y is layer row y minus the origin: with an origin of -50, row 0 goes to row 50,
    // past the margin.
    const short row = short(y - l->origin_v);
    l->paper_dye_get(row, col, n, l->paper_dye_scan);
    for (short i = 0; i < n; ++i) {
      const uint32_t c = image[size_t(i)];
      dyePixel p(l->paper_dye_scan[i]);
      // Each colour byte is turned into dye through atab and added to the paper's dye, so loading
      // onto a painted layer builds up on it rather than replacing it.
      p.StoreLimit(p.GetCyan() + atab[(c >> 16) & 0xFF], p.GetMagenta() + atab[(c >> 8) & 0xFF],
                   p.GetYellow() + atab[c & 0xFF]);
      l->paper_dye_scan[i] = p.Get();
    }
    l->paper_dye_put(row, col, n, l->paper_dye_scan);
  }
  const Rect whole{0, 0, doc->height, doc->width};
  // The canvas is saved before the next loop whitens it.
  if (record) save_for_undo_inner(doc, &whole, false, kOperationLift);
  for (short y = 0; y < doc->height; ++y) {
    doc->color_db->pb_get(y, 0, n, image.data());
    // Whitens the three colour bytes and keeps the top one: 0x12345678 becomes 0x12FFFFFF.
    for (uint32_t& c : image) c |= 0x00FFFFFFu;
    doc->color_db->pb_put(y, 0, n, image.data());
  }
  if (record) done_with_undo();
  l->draw_R(nullptr, false);
  inval_layer(l, layer_area(l));
  doc->Invalidate(whole);
  if (record) rec_water_color_token(kTokenLoadBackgroundIntoWaterColorLayer);
}

void water_color_paint_laid(picture* target, const Rect& dab) {
  auto* l = dynamic_cast<water_color_layer*>(target);
  const BrushDefinition* b = glbTessary.bdef;
  if (!l || !b || !(b->wet || b->is_water_color_brush())) return;
  if (l->is_dry) {
    // The first dab on a dry layer starts a new wet rectangle; joining it to the old one would
    // keep areas that have already dried.
    l->wet_rect = dab;
    l->is_dry = false;
  } else {
    l->wet_rect = union_rect(l->wet_rect, dab);
  }
}

void water_color_batch_end(picture* target, Rect& area) {
  auto* l = dynamic_cast<water_color_layer*>(target);
  if (!l || l->is_dry) return;
  const BrushDefinition* b = glbTessary.bdef;
  l->delay_diffusion = b && b->delayed_diffuse;
  if (l->delay_diffusion) {
    // Restarts the wait that water_color_step measures, so a delayed brush diffuses only after a
    // pause in painting.
    l->paint_ticks = stroke_ticks();
  } else {
    Rect changed;
    // Diffusion can carry dye outside the dabs, so the caller's area grows to take in those pixels
    // before they are redrawn.
    if (l->suspension_loop(changed)) area = union_rect(area, changed);
  }
  l->draw_R(&area, true);
}

void water_color_step() {
  water_color_layer* l = current_water_color_layer();
  if (!l || l->is_dry) return;
  // With the last batch at tick 100, ticks up to 130 are skipped and the first pass can run at
  // 131.
  if (l->delay_diffusion && stroke_ticks() <= l->paint_ticks + kDelayTicks) return;
  undo_stack_entry* f = painting_frame(l);
  // Idle diffusion must save into the frame of the painting it continues. Once another frame is on
  // top, it stops, so undoing takes back the paint together with its spreading.
  if (!f) return;
  if (f->menu_text_id != kOperationPainting && f->menu_text_id != kOperationStrokeSelections &&
      f->menu_text_id != kOperationAutoPlayback)
    return;
  Rect changed;
  l->suspension_loop(changed);
  l->draw_R(&changed, true);
  erase_brush_ghost();
  inval_layer(l, changed);
}
