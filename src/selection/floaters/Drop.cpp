/*
 * Composites layers into a picture's pixels, row by row, and moves them from the layer list into
 * an undo frame. Both drop and drop_all work out the covered area, open a frame and save the
 * pixels there, imprint the items one after another, and only then unlink them.
 * imprint_item_subroutine breaks groups and vector items down to plain layers, and imprint_layer
 * does the row work. A pixel's top byte runs from 0 for full coverage to 255 for none, and in the
 * document the same byte is the selection mask. The global drop_store_mask makes the dropped
 * coverage replace the selection.
 */
#include "selection/floaters/Drop.h"

#include <algorithm>
#include <vector>

#include "framework/IndexString.h"
#include "outside/lumivane/Depth.h"
#include "picture/model/Compositor.h"
#include "picture/model/CruiserIterator.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/model/LayerCombineSetup.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/model/LayerMask.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/RunAccess.h"
#include "picture/model/UndoSave.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"
#include "raster/tiles/Tile.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/paths/FrisketQueues.h"

namespace {

constexpr short kAlertNoUndo = 249;
constexpr short kStringList = 1;
// A stored depth plane holds heights of 16 bits.
constexpr uint32_t kStoredDepthMax = 65535;

// Crossed edges count as empty too. Callers of clipped_to rely on this, because a rectangle wholly
// off the document comes back with its edges crossed or meeting.
bool is_empty(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

// Every mask byte of `r` made 255 in its tile, a tile at a time; a tile of one value whose mask
// byte is 255 already is left as it is.
void clear_mask_bytes(IPictureDatabase* db, Rect r) {
  // The rectangle must not have negative edges, as the tile index comes from a plain division;
  // clear_selection clips it before calling.
  for (int ty = r.top / kTileSide; ty * kTileSide < r.bottom && ty < db->GetYTiles(); ++ty)
    for (int tx = r.left / kTileSide; tx * kTileSide < r.right && tx < db->GetXTiles(); ++tx) {
      ITileControl const* c = db->ControlAt(tx, ty);
      if (c->IsConstant() && (c->GetConstValue() >> 24) == 0xFF) continue;
      ITile* t = db->load_tile(short(tx), short(ty), true, false);
      if (!t) continue;
      int const top = std::max<int>(r.top, ty * kTileSide),
                bottom = std::min<int>(r.bottom, (ty + 1) * kTileSide);
      int const left = std::max<int>(r.left, tx * kTileSide) - tx * kTileSide;
      int const right = std::min<int>(r.right, (tx + 1) * kTileSide) - tx * kTileSide;
      for (int v = top; v < bottom; ++v) {
        uint32_t* words = t->Row(v - ty * kTileSide);
        // The mask shares its word with the colour, so the OR sets the top byte and leaves the 24
        // colour bits alone.
        for (int h = left; h < right; ++h) words[h] |= 0xFF000000u;
      }
    }
}

// An empty operand is passed over rather than united, since callers start from {0, 0, 0, 0}:
// joined to {10, 20, 30, 40} that gives {10, 20, 30, 40}, where plain minima would pull the corner
// to the origin.
Rect unite(Rect const& a, Rect const& b) {
  if (is_empty(a)) return b;
  if (is_empty(b)) return a;
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}

// Drop with mask: the destination's mask byte falls to the item's transparency where that is lower,
// so that what the item covered becomes selected.
void keep_as_selection(uint32_t* dst, uint32_t const* src, int n) {
  // Taking the lower byte lets overlapping items add to the selection and never shrink it: over
  // 255 an item byte of 64 gives 64, while over 30 it leaves 30.
  for (int i = 0; i < n; ++i) {
    uint32_t const t = src[i] >> 24;
    if (t < dst[i] >> 24) dst[i] = (dst[i] & 0x00FFFFFF) | (t << 24);
  }
}

// The item's relief goes into the destination's stored depth by the item's depth method; the
// result stays within a stored plane's heights.
void merge_depth(uint32_t* dst, uint32_t const* src, uint32_t const* colour, int n) {
  Lumivane::call_depth_combine_proc(dst, src, colour, 0, n);
  // The clamp touches only the depth field; the other bits of each word are kept as the combine
  // left them.
  for (int i = 0; i < n; ++i) {
    uint32_t const height = std::min(dst[i] & Lumivane::kDepthField, kStoredDepthMax);
    dst[i] = (dst[i] & ~Lumivane::kDepthField) | height;
  }
}

// A layer's pixels over the destination, with its combination and its enabled layer mask.
void imprint_layer(picture* destination, layer* l, layer_mask const* mask) {
  // Bounds and origins share the document's coordinates, so the layer is clipped to the
  // destination here and each row is then shifted into the two pictures' own coordinates. A layer
  // that lies wholly outside changes nothing.
  Rect const& b = l->bounds;
  int const top = std::max<int>(b.top, destination->origin_v);
  int const bottom = std::min<int>(b.bottom, destination->origin_v + destination->height);
  int const left = std::max<int>(b.left, destination->origin_h);
  int const right = std::min<int>(b.right, destination->origin_h + destination->width);
  if (top >= bottom || left >= right || !l->color_db.valid()) return;
  int const n = right - left;
  std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  bool const view_mask = l->view_mask;
  // view_mask is off only while the combination is set up, so that the layer's colours are what
  // gets combined; the caller's setting is put back straight after.
  l->view_mask = false;
  float_combine_setup(l, false);
  l->view_mask = view_mask;
  int const sh = left - l->origin_h, dh = left - destination->origin_h;
  bool const depth = destination->depth_db.valid() && l->depth_db.valid();
  std::vector<uint32_t> depth_src, depth_dst;
  if (depth) {
    depth_src.resize(size_t(n));
    depth_dst.resize(size_t(n));
    Lumivane::depth_combine_setup(l->depth_method);
  }
  for (int v = top; v < bottom; ++v) {
    int const sv = v - l->origin_v, dv = v - destination->origin_v;
    get_wet_combined(static_cast<picture*>(l), short(sv), short(sh), short(n), src.data());
    if (mask) {
      Rect const r = mask->GetFullRect();
      // Pixels outside the mask's rectangle take its fill value, so the row is filled first and
      // the stored part is laid over it.
      std::fill(bytes.begin(), bytes.end(), mask->fill);
      int const mv = v - r.top, mh = left - r.left;
      if (mv >= 0 && mv < r.bottom - r.top && mask->database.valid()) {
        // With left 10, a mask starting at column 14 and n 8, mh is -4: mask columns 0 to 3 are
        // read, if it is that wide, and land at bytes[4] onwards.
        int const from = std::max(mh, 0), to = std::min(mh + n, r.right - r.left);
        if (from < to)
          RIP_pb_get_mask_packed(mask->database, mv, from, to - from, bytes.data() + (from - mh), false);
      }
      for (int i = 0; i < n; ++i) {
        uint32_t const a = src[size_t(i)] >> 24;
        if (a < 255) {
          // The mask scales coverage, not transparency. With a mask byte of 128 and a top byte of
          // 55, the coverage of 200 becomes 100, and the new top byte is 155.
          uint32_t const t = 255 - ((bytes[size_t(i)] * (255 - a)) >> 8);
          src[size_t(i)] = (src[size_t(i)] & 0x00FFFFFF) | (t << 24);
        }
      }
    }
    destination->color_db->pb_get(dv, dh, n, dst.data());
    // The combine is told its position in the layer's own coordinates, and this has to be renewed
    // for each row before run_combine.
    RIP_instance()->SetCombineCoordinates(sh, sv);
    run_combine(dst.data(), src.data(), n);
    // This runs after the combine, on the mask byte about to be stored, and src already carries
    // the layer mask, so masked-out parts stay unselected.
    if (drop_store_mask) keep_as_selection(dst.data(), src.data(), n);
    destination->color_db->pb_put(dv, dh, n, dst.data());
    if (depth) {
      l->depth_db->pb_get(sv, sh, n, depth_src.data());
      destination->depth_db->pb_get(dv, dh, n, depth_dst.data());
      merge_depth(depth_dst.data(), depth_src.data(), src.data(), n);
      destination->depth_db->pb_put(dv, dh, n, depth_dst.data());
    }
  }
}

Rect clipped_to(canvas* doc, Rect const& r) {
  return Rect{std::max<short>(r.top, 0), std::max<short>(r.left, 0), std::min<short>(r.bottom, doc->height),
              std::min<short>(r.right, doc->width)};
}

// A null result means that the item is imprinted at its full coverage, whether it has no mask or a
// disabled one.
layer_mask const* enabled_mask(cruiser* item) {
  return item->layer_mask && item->layer_mask->enabled ? item->layer_mask : nullptr;
}

// Moves items out of the layer list into the frame. Where each stood is noted for all of them
// first, in list order, so that undo, putting them back in that order, finds every predecessor in
// place. Without a frame they are disposed of.
void move_into_frame(undo_stack_entry* frame, std::vector<cruiser*> const& items) {
  if (frame) {
    for (cruiser* item : items) add_undo_membership(frame, item, item->prev);
  }
  // Inserting at held_layers.prev appends at the tail, so the frame holds the items in the order
  // of the vector. From here the frame owns them.
  for (cruiser* item : items) {
    remqueue(item);
    if (frame) insqueue(frame->held_layers.prev, item);
  }
  // Each item was taken out on its own, so each goes on its own.
  if (!frame) {
    for (cruiser* item : items) dispose_cruiser(item);
  }
}

std::vector<cruiser*> selected_items(canvas* doc) {
  // The visitor is a lambda without captures, so it reaches the vector through this static
  // pointer. That makes the function unfit for nested or concurrent calls.
  static std::vector<cruiser*>* into = nullptr;
  std::vector<cruiser*> found;
  into = &found;
  canvas* const current = canvas::main_buffer;
  // The document is made the main buffer for the length of the walk and the previous one is
  // restored afterwards, so the caller's current document does not change.
  canvas::main_buffer = doc;
  for_all_selected_floaters([](cruiser* item) { into->push_back(item); });
  canvas::main_buffer = current;
  return found;
}

void start_progress(short entry) {
  TKVStringUTF8 title;
  GetIndexString(title, kStringList, entry);
  host_progress_start(title.ToUTF8().c_str());
}

}  // namespace

bool imprint_item_subroutine(picture* destination, cruiser* item, short alert) {
  if (!destination || !item) return false;
  if (kind_of(item).group) {
    auto* group = as_group(item);
    // Members are drawn in list order and the first failure ends the walk; what was already
    // composited stays in the destination.
    for (queue* q = group->members.next; q != &group->members; q = q->next) {
      if (!imprint_item_subroutine(destination, static_cast<cruiser*>(q), alert)) return false;
    }
    return true;
  }
  if (kind_of(item).vector) {
    auto rasterize = rasterizer_of(item);
    layer* rasters[2] = {nullptr, nullptr};
    int count = 0;
    RasterOutcome const outcome = rasterize ? rasterize(item, rasters, &count) : RasterOutcome::kFailed;
    // Having nothing to draw is a success, so an empty shape neither raises the alert nor stops
    // the rest of its group.
    if (outcome == RasterOutcome::kNothingToDraw) return true;
    if (outcome == RasterOutcome::kFailed) {
      host_stop_alert(alert);
      return false;
    }
    for (int i = 0; i < count; ++i) {
      // The raster layers are temporary and are disposed of here, but the mask comes from the
      // vector item itself.
      imprint_layer(destination, rasters[i], enabled_mask(item));
      dispose_picture_scrap(rasters[i]);
    }
    return true;
  }
  auto* l = dynamic_cast<layer*>(item);
  if (!l) return true;
  layer_mask const* mask = enabled_mask(item);
  // A masked liquid ink layer is imprinted from its cached picture when that is a layer; otherwise
  // its own pixels are used.
  if (mask && kind_of(item).medium == LayerMedium::kLiquidInk) {
    if (auto* cached = dynamic_cast<layer*>(item->GetCachedPicture())) l = cached;
  }
  imprint_layer(destination, l, mask);
  return true;
}

void clear_selection(canvas* doc) {
  if (!doc) return;
  // The bounds must be read before they are emptied below, since they alone say where mask bytes
  // need resetting. No undo is saved here; that is the caller's part.
  Rect const r = clipped_to(doc, doc->selection_bounds);
  if (!is_empty(r) && doc->color_db.valid()) clear_mask_bytes(doc->color_db, r);
  doc->selection_rendered = 0;
  doc->mask_selection = 0;
  doc->rectangle_selection = 0;
  doc->selection_bounds = Rect{0, 0, 0, 0};
  free_frisket_queue(&doc->friskets);
  host_menu_update();
}

void drop(canvas* doc, bool undoable) {
  if (!doc) return;
  // The selection is copied to a vector first, because the items are unlinked later and
  // deselect_floater comes at the end.
  std::vector<cruiser*> const items = selected_items(doc);
  Rect area{0, 0, 0, 0};
  for (cruiser* item : items) area = unite(area, item->bounds);
  undo_stack_entry* frame = nullptr;
  if (undoable) {
    if (!init_other_undo(doc, kUndoDropMany, kDropMenuText, false)) {
      host_stop_alert(kAlertNoUndo);
      host_menu_update();
      return;
    }
    frame = top_undo_frame(doc);
    frame->layer_b = doc->current_layer;
    // The selection that a drop with mask replaces is saved with the pixels, wherever it lies.
    Rect const saved = clipped_to(doc, drop_store_mask ? unite(area, doc->selection_bounds) : area);
    if (!is_empty(saved)) background_undo_save(doc, &saved, false);
    if (drop_store_mask) {
      frame->selection_saved = 1;
      frame->saved_frisket_bounds = doc->selection_bounds;
      save_frisket_undo(doc);
    }
  }
  // This overwrites mask bytes and frees the selection paths, so it has to follow the saves above
  // and precede the imprinting, which lowers the mask bytes again.
  if (drop_store_mask) clear_selection(doc);
  start_progress(kDropProgressEntry);
  for (size_t i = 0; i < items.size(); ++i) {
    // The result is not consulted: an item that cannot be rasterised shows its alert and still
    // leaves the list with the others.
    imprint_item_subroutine(doc, items[i]);
    host_progress_fraction(float(i + 1) / float(items.size()));
  }
  // Unlinking waits until everything is composited, because without a frame this call disposes of
  // the items.
  move_into_frame(frame, items);
  host_progress_done();
  if (undoable) done_with_undo();
  host_mask_list_reset();
  host_flo_reset(true);
  deselect_floater(doc, false);
  if (drop_store_mask) {
    // The mask changed under the dropped layers only.
    doc->mask_selection = 1;
    // clear_selection emptied the bounds earlier, so they are set again here from the area of the
    // dropped items.
    doc->selection_bounds = clipped_to(doc, area);
  }
  host_menu_update();
}

void drop_all(canvas* doc) {
  if (!doc) return;
  // Read before deselect_floater, so that the frame records the layer that was current when the
  // command began.
  cruiser* const current = doc->current_layer;
  deselect_floater(doc, false);
  Rect area{0, 0, 0, 0};
  int count = 0;
  if (doc->has_members()) {
    CruiserIterator it(&doc->members, true, true);
    for (cruiser* item = it.next_item(); item; item = it.next_item()) {
      // Groups are left out of the count and the area, as their members are visited by themselves.
      if (kind_of(item).group) continue;
      ++count;
      area = unite(area, item->bounds);
    }
  }
  if (!init_other_undo(doc, kUndoDropMany, kDropAllMenuText, false)) {
    host_stop_alert(kAlertNoUndo);
    host_menu_update();
    return;
  }
  undo_stack_entry* frame = top_undo_frame(doc);
  frame->layer_b = current;
  Rect const clipped = clipped_to(doc, area);
  if (!is_empty(clipped)) background_undo_save(doc, &clipped, false);
  start_progress(kDropAllProgressEntry);
  // Every item, groups included, bottom first; the groups go into the frame with their members.
  std::vector<cruiser*> items;
  if (doc->has_members()) {
    CruiserIterator it(&doc->members, true, true);
    for (cruiser* item = it.next_item(); item; item = it.next_item()) items.push_back(item);
  }
  int done = 0;
  for (cruiser* item : items) {
    // imprint_item_subroutine would go through a group's members, which are in this list already,
    // and draw them twice.
    if (kind_of(item).group) continue;
    // A shape that cannot be drawn goes all the same, with its own alert.
    if (!item->is_hidden())
      imprint_item_subroutine(doc, item,
                              kind_of(item).shape_item ? kAlertDropAllShape : kAlertCannotRasterize);
    host_progress_fraction(float(++done) / float(std::max(count, 1)));
  }
  move_into_frame(frame, items);
  host_progress_done();
  deselect_floater(doc, false);
  done_with_undo();
  host_menu_update();
}
