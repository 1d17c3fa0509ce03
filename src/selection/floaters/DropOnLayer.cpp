// A floating selection that sits inside an image layer goes back into that layer's pixels, not
// the document's.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "outside/lumivane/ColourMixTables.h"
#include "outside/lumivane/Depth.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/records/TransparencyWord.h"
#include "picture/tree/LayerVisitors.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/StrokeSelection.h"
#include "selection/floaters/Drop.h"
#include "selection/floaters/FloaterSelection.h"
#include "picture/commands/LayerDisplaySettings.h"

namespace {

constexpr short kAlertNoUndo = 249;
constexpr short kAlertCannotDraw = 11;
// The composite method that mixes colours as dyes do, through the colour-mix tables.
constexpr short kDyeMethod = 1;
constexpr uint32_t kStoredDepthMax = 65535;

// Accepts null, so the result of a failed dynamic_cast can be passed straight in.
bool is_image_layer(cruiser const* item) {
  return item && kind_of(item).real_picture && !kind_of(item).group;
}

// One floater pixel `a` mixed into the layer's pixel `b` with the floater's opacity (0-65535).
uint32_t mix(uint32_t b, uint32_t a, uint32_t opacity, short method) {
  // Coverage times opacity, with 256 added so the shifts come out even: full coverage at opacity
  // 65535 gives 16711681, whose upper part k >> 16 is exactly 255.
  uint32_t const k = (255 - (a >> 24)) * opacity + 256;
  // Up to 511 the weight k >> 9 would be 0, so the floater adds nothing and the pixel is returned
  // untouched.
  if (k <= 511) return b;
  // A fully transparent layer pixel has no colour to mix with, so it takes the floater's word
  // whole, top byte included.
  if ((b >> 24) == 255) return a;
  // The weight is a fraction of 32768. A floater top byte of 127 at full opacity gives 16384, one
  // half, and a channel going from 100 toward 200 ends at 150. The largest weight is 32640, so its
  // product with a short fits 32 bits.
  int32_t const w = int32_t(k >> 9);
  short alpha = 0, red = 0, green = 0, blue = 0;
  if (!trans_mask_load(b, int(k >> 16), alpha, red, green, blue)) return b;
  short fa = 0, fr = 0, fg = 0, fb = 0;
  trans_mask_decode(a, fa, fr, fg, fb);
  short* channels[3] = {&red, &green, &blue};
  short const toward[3] = {fr, fg, fb};
  if (method == kDyeMethod) {
    short const* absorption = Lumivane::getAbsorptionTable();
    unsigned char const* density = Lumivane::getDensityTable();
    for (int i = 0; i < 3; ++i) {
      // Absorptions add up: the layer's counts in full and the floater's by weight, rounded by the
      // 16384. At half weight an absorption of 600 contributes 300. The sum is an index into the
      // density table, so it is clamped to the table's length before it is turned back into a
      // channel.
      long const index = absorption[*channels[i]] + ((w * absorption[toward[i]] + 16384) >> 15);
      *channels[i] = density[std::clamp<long>(index, 0, Lumivane::kDensityTableLength - 1)];
    }
  } else {
    for (int i = 0; i < 3; ++i) *channels[i] = short(*channels[i] + (((toward[i] - *channels[i]) * w) >> 15));
  }
  return trans_mask_encode(alpha, red, green, blue);
}

}  // namespace

// A null floater means the current layer. The checks on the floater and its enclosing image layer
// all come before the undo frame is opened, so an unsuitable item returns false with nothing
// changed.
bool drop_floater_on_layer(canvas* doc, picture* floater, bool keep_floater) {
  if (!doc) return false;
  cruiser* const item = floater ? static_cast<cruiser*>(floater) : doc->current_layer;
  auto* f = dynamic_cast<layer*>(item);
  if (!is_image_layer(f) || !f->color_db.valid()) return false;
  auto* g = dynamic_cast<layer*>(find_tightest_enclosing_group(doc, f));
  if (!g || static_cast<picture*>(g) == doc || !is_image_layer(g) || !g->color_db.valid()) return false;

  host_floater_inval(f);
  if (!init_floating_undo(doc, g, false, kDropMenuText, nullptr)) {
    host_stop_alert(kAlertNoUndo);
    return false;
  }
  undo_stack_entry* frame = top_undo_frame(doc);
  // A floater that goes away uses the same frame kind as drop, with the floater noted as the layer
  // to return to; a kept one leaves the frame as it was opened.
  if (!keep_floater) {
    frame->kind = kUndoDropMany;
    frame->layer_b = f;
  }
  if (drop_store_mask) {
    frame->selection_saved = 1;
    frame->saved_frisket_bounds = doc->selection_bounds;
    clear_selection(doc);
  }
  // The floater's bounds on the layer, in document coordinates.
  int const top = std::max<int>(f->bounds.top, g->bounds.top),
            bottom = std::min<int>(f->bounds.bottom, g->bounds.bottom);
  int const left = std::max<int>(f->bounds.left, g->bounds.left),
            right = std::min<int>(f->bounds.right, g->bounds.right);
  // Without an overlap no pixels are touched, but the floater still leaves the list below unless
  // it is to be kept.
  if (top < bottom && left < right) {
    // The undo rectangle is in the layer's own coordinates: a top of 40 on a layer whose origin_v
    // is 30 is saved as row 10.
    Rect const own{short(top - g->origin_v), short(left - g->origin_h), short(bottom - g->origin_v),
                   short(right - g->origin_h)};
    save_pixels_for_undo(doc, g, &own, false);
    int const n = right - left;
    std::vector<uint32_t> a, b, mask;
    try {
      a.resize(size_t(n));
      b.resize(size_t(n));
      if (drop_store_mask) mask.resize(size_t(n));
    } catch (std::bad_alloc const&) {
      host_stop_alert(kAlertCannotDraw);
      undo(false);
      return false;
    }
    // Relief is merged only when the document and both layers have depth planes.
    bool const depth = doc->depth_db.valid() && f->depth_db.valid() && g->depth_db.valid();
    std::vector<uint32_t> depth_f, depth_g;
    if (depth) {
      depth_f.resize(size_t(n));
      depth_g.resize(size_t(n));
      Lumivane::depth_combine_setup(f->depth_method);
    }
    int const fh = left - f->origin_h, gh = left - g->origin_h;
    for (int v = top; v < bottom; ++v) {
      int const fv = v - f->origin_v, gv = v - g->origin_v;
      f->color_db->pb_get(fv, fh, n, a.data());
      g->color_db->pb_get(gv, gh, n, b.data());
      for (int i = 0; i < n; ++i)
        b[size_t(i)] = mix(b[size_t(i)], a[size_t(i)], f->opacity, f->layer_composite_method);
      g->color_db->pb_put(gv, gh, n, b.data());
      // Drop with mask: what the floater covers becomes selected, on the document's part of it.
      int const from = std::max(left, 0), to = std::min<int>(right, doc->width);
      if (drop_store_mask && doc->color_db.valid() && v >= 0 && v < doc->height && from < to) {
        // The row buffer starts at left, which may lie off the document. With left -3 and from 0,
        // skip is 3, so a[3] goes with document column 0.
        int const m = to - from, skip = from - left;
        doc->color_db->pb_get(v, from, m, mask.data());
        for (int i = 0; i < m; ++i) {
          // mix wrote only to b, so a still holds the floater's own top bytes here.
          uint32_t const t = a[size_t(i + skip)] >> 24;
          if (t < mask[size_t(i)] >> 24) mask[size_t(i)] = (mask[size_t(i)] & 0x00FFFFFFu) | (t << 24);
        }
        doc->color_db->pb_put(v, from, m, mask.data());
      }
      if (depth) {
        f->depth_db->pb_get(fv, fh, n, depth_f.data());
        g->depth_db->pb_get(gv, gh, n, depth_g.data());
        Lumivane::call_depth_combine_proc(depth_g.data(), depth_f.data(), a.data(), 0, n);
        for (uint32_t& d : depth_g)
          d = (d & ~Lumivane::kDepthField) | std::min(d & Lumivane::kDepthField, kStoredDepthMax);
        g->depth_db->pb_put(gv, gh, n, depth_g.data());
      }
    }
  }
  if (!keep_floater) {
    // The predecessor has to be noted while the floater is still linked, as undo needs it to put
    // the floater back in place.
    add_undo_membership(frame, f, f->prev);
    if (doc->current_layer == f) set_floating_picture(doc, nullptr);
    f->selected = false;
    remqueue(f);
    insqueue(frame->held_layers.prev, f);
    // The layer that took the pixels becomes the current one.
    set_floating_picture(doc, g);
    host_mask_list_reset();
    host_flo_reset(true);
  }
  done_with_undo();
  g->changed = true;
  doc->changed = true;
  if (drop_store_mask) doc->mask_selection = 1;
  host_menu_update();
  // The floater's area was invalidated before the drop; the layer is invalidated now that its new
  // pixels are in.
  if (!keep_floater) host_floater_inval(g);
  return true;
}
