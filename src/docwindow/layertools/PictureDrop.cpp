/*
 * Turns a picture and a screen point into a new layer of the edit area's document. The point goes
 * from screen to window to picture pixels, the pixels are copied row by row, and only then is the
 * layer linked in, made current and given its undo step. All checks and the allocation come before
 * the document's list is touched.
 */
#include "docwindow/layertools/PictureDrop.h"

#include <vector>

#include "docwindow/layertools/LayerDropWindow.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/commands/LayerBounds.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/masks/MaskList.h"

namespace {

constexpr short kLayerAdjuster = 2;
constexpr uint32_t kTransparent = 0xFF000000u;
constexpr uint32_t kColour = 0x00FFFFFFu;  // a layer pixel with mask byte 0 is opaque

}  // namespace

layer* drop_picture_as_layer(TsryEditArea& area, picture const& source, platform::Point screen) {
  canvas* doc = area.GetCanvas();
  platform::Window* window = area.GetWindow();
  short const h = source.height, w = source.width;
  if (!doc || !window || h < 1 || w < 1 || !source.color_db.valid()) return nullptr;
  platform::Rect const content = platform::contentRect(*window);
  // Point takes the vertical value first, hence y before x.
  Point local{short(screen.y - content.y), short(screen.x - content.x)};
  int32_t fixed[2];
  area.window_point_to_picture_fixed(&local, fixed);
  // The fixed values carry 16 fraction bits; the shift keeps the whole pixel.
  short const x = short(fixed[0] >> 16), y = short(fixed[1] >> 16);
  // Halves truncate towards zero, as the layer's centre lands on the drop point.
  short const left = short(x - w / 2), top = short(y - h / 2);
  // A picture 5 wide and 3 high dropped at (10, 10) gets left 8, top 9, right 13, bottom 12.
  Rect const r{top, left, short(top + h), short(left + w)};
  layer* l = make_floating_picture(doc, &r, kTransparent);
  if (!l) {
    if (auto alert = picture_hooks().stop_alert) alert(kAlertOutOfMemory);
    return nullptr;
  }
  l->bounds = r;
  // The content may start inside the layer's own raster, so the origin is set back by that offset
  // to bring the content onto r.
  l->origin_h = short(r.left - l->content_left);
  l->origin_v = short(r.top - l->content_top);
  std::vector<uint32_t> row(size_t(w), 0);
  for (short v = 0; v < h; ++v) {
    source.color_db->pb_get(v, 0, w, row.data());
    // Clearing the top byte makes each pixel opaque, whatever the source held there.
    for (uint32_t& p : row) p &= kColour;
    l->color_db->pb_put(short(v + l->content_top), l->content_left, w, row.data());
  }
  if (doc->current_layer) deselect_floater(doc, true);
  insqueue(doc->members.prev, l);  // the top of the list
  set_floating_picture(doc, l);
  recompute_mask_bounds(l, false);
  doc->changed = true;
  if (init_other_undo(doc, kUndoLayerAdded, kMenuTextLayerAdded, false)) {
    top_undo_frame(doc)->layer_b = l;
    done_with_undo();
  }
  Rect shown = r;
  inval_picture_rect(doc, &shown);
  set_tool(kLayerAdjuster);
  mask_list_reset();
  flo_reset(true);
  return l;
}
