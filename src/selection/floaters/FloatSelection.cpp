/*
 * Lifts the document's selection into a floating layer, and shifts layers and paths by an offset.
 * Pixels carry a mask byte above three colour bytes, and that byte serves as selection in the
 * document and as transparency in a layer, so a lifted row can be copied as it is. A lift copies
 * the pixels first, then clears the document under an optional undo frame, and only then links and
 * selects the new layer. The row helpers at the end edit the current layer in its own coordinates.
 */
#include "selection/floaters/FloatSelection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketTransform.h"

short tran_xoff = 0;
short tran_yoff = 0;

namespace {

constexpr short kMenuTextFloat = 31;
constexpr short kAlertLayerOutOfMemory = 249;
constexpr short kAlertOutOfMemoryHere = 11;
constexpr uint32_t kTransparent = 0xFF000000u;

// A row buffer of `width` pixels; false after stop alert 11 when memory is short.
bool MakeRow(std::vector<uint32_t>& row, short width) {
  try {
    row.resize(size_t(width));
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertOutOfMemoryHere);
    return false;
  }
  return true;
}

}  // namespace

// Walks the ring until it is back at the head `q`. A selected entry is moved by one call and its
// members are not visited here; only unselected groups are searched, at every depth.
bool translate_selected_friskets(queue* q, int32_t dx, int32_t dy) {
  int32_t const delta[2] = {dx, dy};
  bool moved = false;
  for (queue* e = q->next; e && e != q; e = e->next) {
    auto* f = static_cast<frisket*>(e);
    if (f->flags & kFrisketSelected) {
      translate_frisket(f, delta);
      moved = true;
    } else if (f->group && translate_selected_friskets(&f->holes, dx, dy)) {
      // The group's bounds take in its moved members.
      frisket_bounds(f);
      moved = true;
    }
  }
  return moved;
}

// Calls itself for the members of a group after shifting the group's own bounds, origin and mask.
// A vector item takes the ordinary path when no hook is installed.
void offset_floater(cruiser* item, short dh, short dv) {
  // Shapes and texts are drawn from their own geometry: it moves, and their bounds follow it.
  if (kind_of(item).vector && undo_hooks().shape_trans_fixed) {
    // The hook takes 16.16 fixed point: 3 pixels become 196608.
    undo_hooks().shape_trans_fixed(item, int32_t(dh) * 65536, int32_t(dv) * 65536);
    return;
  }
  item->bounds.left = short(item->bounds.left + dh);
  item->bounds.right = short(item->bounds.right + dh);
  item->bounds.top = short(item->bounds.top + dv);
  item->bounds.bottom = short(item->bounds.bottom + dv);
  item->origin_h = short(item->origin_h + dh);
  item->origin_v = short(item->origin_v + dv);
  if (item->layer_mask) layer_mask_trans_rect(item->layer_mask->origin, dv, dh, true);
  if (kind_of(item).group) {
    auto* group = static_cast<cruiser_group*>(item);
    for (queue* q = group->members.next; q != &group->members; q = q->next)
      offset_floater(static_cast<cruiser*>(q), dh, dv);
  }
}

void translate_floater(cruiser* item) {
  if (!item || (tran_xoff == 0 && tran_yoff == 0)) return;
  // Invalidated before and after the move, so both the old place and the new one are redrawn.
  host_floater_inval(item);
  add_undo_trans(item, tran_xoff, tran_yoff);
  offset_floater(item, tran_xoff, tran_yoff);
  host_floater_inval(item);
}

bool float_selection(canvas* c, picture* source, bool rectangle_only, bool copy, bool, bool undoable) {
  if (!c || source != c) return false;
  deselect_floater(c, false);
  // With a mask the lift follows the selection's bounds and bytes; without one it takes the whole
  // working rectangle.
  const bool masked = !rectangle_only || c->selection_limits_drawing;
  Rect r = masked ? c->selection_bounds : c->effect_rect;
  // Clipped to the document so no row is read outside it: a left edge of -5 becomes 0.
  r = Rect{std::max<short>(r.top, 0), std::max<short>(r.left, 0), std::min(r.bottom, c->height),
           std::min(r.right, c->width)};
  if (r.bottom <= r.top || r.right <= r.left) return false;
  const short width = short(r.right - r.left);
  std::vector<uint32_t> row;
  if (!MakeRow(row, width)) return false;
  layer* f = make_floating_picture(c, &r, kTransparent);
  if (!f) {
    host_stop_alert(kAlertLayerOutOfMemory);
    return false;
  }
  for (short y = r.top; y < r.bottom; ++y) {
    c->color_db->pb_get(y, r.left, width, row.data());
    // The document's pixel carries its selection byte on top: lifted, it is the layer's transparency.
    if (!masked)
      for (uint32_t& p : row) p &= 0x00FFFFFFu;
    f->color_db->pb_put(short(y - r.top + f->content_top), f->content_left, width, row.data());
  }
  if (!copy) {
    if (undoable) {
      if (!init_other_undo(c, kUndoFloated, kMenuTextFloat, true)) {
        // The layer is not linked into the document yet, so disposing of it is all the cleanup
        // needed.
        dispose_picture(f);
        host_stop_alert(kAlertLayerOutOfMemory);
        return false;
      }
      // The pixels must be saved before the loop below clears them. The frame also gets the new
      // layer.
      save_pixels_for_undo(c, c, &r, false);
      if (undo_stack_entry* frame = top_undo_frame(c)) frame->layer_b = f;
    }
    // Only the colour goes: the selection bytes of the document stay where they were.
    for (short y = r.top; y < r.bottom; ++y) {
      c->color_db->pb_get(y, r.left, width, row.data());
      for (short i = 0; i < width; ++i) {
        // Cleared as far as the pixel is selected (mask byte 0 fully, 255 not at all).
        const uint32_t old = row[size_t(i)], m = masked ? old >> 24 : 0;
        uint32_t out = old & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
          const uint32_t o = (old >> shift) & 0xFF, p = (c->paper_color >> shift) & 0xFF;
          // Blends paper and old colour by the mask byte, with 127 added to round to nearest:
          // paper 200, old 100 and mask 128 give (25400 + 12800 + 127) / 255 = 150.
          out |= ((p * (255 - m) + o * m + 127) / 255) << shift;
        }
        row[size_t(i)] = out;
      }
      c->color_db->pb_put(y, r.left, width, row.data());
    }
    c->changed = true;
  }
  insqueue(c->members.prev, f);
  f->kind = kind_with(&LayerKind::real_picture);
  f->use_mask = 1;
  f->mask_inverted = 0;
  f->bounds = r;
  // The origin maps layer coordinates to document ones: with r.left 50 and content_left 8 it is
  // 42, so layer column 8 shows at document column 50.
  f->origin_h = short(r.left - f->content_left);
  f->origin_v = short(r.top - f->content_top);
  f->opacity = 65535;
  f->mask_selection = masked ? c->mask_selection : 0;
  // The layer keeps its paths in its own coordinates.
  if (masked && copy_rendered_friskets(&c->friskets, &f->friskets))
    translate_frisket_queue(&f->friskets, -int32_t(r.left) * 65536, -int32_t(r.top) * 65536);
  select_floater(c, f, false, false, false);
  // Closes the frame under the same condition that opened it above.
  if (undoable && !copy) done_with_undo();
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return true;
}

namespace {

// Rewrites the rows of `r` (or of the current image layer's bounds) in the layer's own
// coordinates, pixel by pixel.
template <typename Change>
bool ChangeFloaterRows(canvas* c, Rect const* r, Change change) {
  // Only a layer with pixels of its own qualifies; a null document, no current layer or another
  // kind gives false.
  auto* f = c ? dynamic_cast<layer*>(c->current_layer) : nullptr;
  if (!f || !f->color_db || !kind_of(f).real_picture) return false;
  // Subtracting the origin turns document bounds into layer coordinates: left 50 with origin 42
  // starts at column 8. An empty area counts as success.
  Rect area = r ? *r
                : Rect{short(f->bounds.top - f->origin_v), short(f->bounds.left - f->origin_h),
                       short(f->bounds.bottom - f->origin_v), short(f->bounds.right - f->origin_h)};
  if (area.bottom <= area.top || area.right <= area.left) return true;
  const short width = short(area.right - area.left);
  std::vector<uint32_t> row;
  if (!MakeRow(row, width)) return false;
  for (short y = area.top; y < area.bottom; ++y) {
    f->color_db->pb_get(y, area.left, width, row.data());
    for (uint32_t& p : row) p = change(p);
    f->color_db->pb_put(y, area.left, width, row.data());
  }
  return true;
}

}  // namespace

bool fill_floating_selection(canvas* c, Rect const* r, uint32_t colour) {
  // Pixel 80112233 filled with FF445566 becomes 80445566: the top byte of `colour` is ignored.
  return ChangeFloaterRows(c, r, [colour](uint32_t p) { return (p & 0xFF000000u) | (colour & 0x00FFFFFFu); });
}

bool clear_floating_selection_mask(canvas* c, Rect const* r) {
  return ChangeFloaterRows(c, r, [](uint32_t p) { return p & 0x00FFFFFFu; });
}
