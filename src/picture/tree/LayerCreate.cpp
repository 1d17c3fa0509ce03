/*
 * Builds an empty layer, links it into the document's member list and records it for undo and for
 * scripts. One function picks the rectangle from the selection, the floating layers or the whole
 * document and hands it to the other, which allocates the planes, opens the undo frame, sets the
 * attributes, inserts and, if asked, selects. The list runs from bottom to top: linking after its
 * head puts a layer at the bottom, linking after its last entry at the top.
 */
#include "picture/tree/LayerCreate.h"

#include "picture/tree/LayerCreateToken.h"
#include "picture/tree/LayerNaming.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"

namespace {

constexpr uint32_t kWatercolourPlaneFill = 0xFFFFFFFF;
constexpr short kWatercolourCompositeMethod = 1;

// Where a new layer goes when it is to stand above the current layer.
void insert_above_current(canvas* doc, layer* l) {
  cruiser* current = doc->current_layer;
  cruiser_group* holder = find_tightest_enclosing_group(doc, current);
  queue* after = current;
  // A layer inside another image layer: the new one goes above that enclosing layer.
  if (kind_of(current).real_picture && holder && holder != doc && kind_of(holder).real_picture)
    after = holder;
  insqueue(after, l);
}

}  // namespace

layer* create_floater(canvas* doc, int x, int y, int width, int height, bool watercolour, bool above_current,
                      uint32_t fill, bool select) {
  if (!doc || width < 1 || height < 1) return nullptr;
  Rect const r{short(y), short(x), short(y + height), short(x + width)};
  layer* l = make_floating_picture(doc, &r, fill);
  if (!l) return nullptr;
  l->kind = kCruiserImageLayer;
  if (watercolour) {
    if (!make_picture_plane(l, kMaskPlane, kWatercolourPlaneFill, kTileDataColour)) {
      dispose_picture(l);
      return nullptr;
    }
    l->kind = kCruiserWatercolour;
    l->layer_composite_method = kWatercolourCompositeMethod;
  }

  // Every failing return lies above this line, so a layer that cannot be made leaves no undo frame
  // behind.
  init_operations_undo(kTokenCreateLayer);
  l->changed = true;
  l->depth = 1;
  l->bounds = r;
  // Origin plus content offset must give the document position: with x 100 and content_left 20,
  // origin_h is 80, and raster column 20 lies at document column 100.
  l->origin_h = short(x - l->content_left);
  l->origin_v = short(y - l->content_top);
  l->opacity = 65535;
  l->use_mask = 1;
  name_this_layer(l);

  if (!above_current) {
    insqueue(doc->members.prev, l);
  } else if (selection_is_floating(doc) && doc->current_layer) {
    insert_above_current(doc, l);
    selection_deselect_floater(doc, false);
  } else {
    insqueue(&doc->members, l);
  }
  add_undo_insert(l, doc);
  rec_create_floater(short(x), short(y), short(width), short(height), watercolour);

  if (select) {
    selection_select_floater(doc, l, true, false, true);
    host_floater_inval(l);
    host_menu_update();
  }
  return l;
}

layer* do_new_floater(bool watercolour, bool above_current, uint32_t fill) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return nullptr;
  Rect r{0, 0, doc->height, doc->width};
  if (selection_exists(doc) || doc->floating_selection_flag) {
    r = doc->selection_rect;
    // A selection not made as a rectangle never notes one: its paths' bounds stand for it.
    if ((r.bottom <= r.top || r.right <= r.left) && selection_exists(doc)) r = doc->selection_bounds;
  }
  // A rectangle that is still empty here fails create_floater's size test and so ends in the
  // alert.
  layer* l = create_floater(doc, r.left, r.top, r.right - r.left, r.bottom - r.top, watercolour,
                            above_current, fill, true);
  if (!l) host_stop_alert(kAlertNewLayerFailed);
  return l;
}
