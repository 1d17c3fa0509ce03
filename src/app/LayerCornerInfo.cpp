/*
 * Computes the rectangle enclosing the selected layers and passes it to the info palette, but only
 * while one of the listed tools is current.
 */
#include "app/LayerCornerInfo.h"

#include "docwindow/ToolSelector.h"
#include "palettes/InfoReadouts.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerWalks.h"
#include "picture/records/RectOps.h"

namespace app {

namespace {
// The layer adjuster and the rectangle and oval shape tools.
constexpr short kToolsShowingLayers[] = {2, 11, 12};

struct Union {
  Rect r{0, 0, 0, 0};
  // Keeps the starting zero rectangle out of the union: the first selected layer's bounds are
  // taken as they are.
  bool begun = false;
};
}  // namespace

Rect selected_layers_rect(canvas* doc) {
  Union u;
  if (!doc) return u.r;
  flo_list_traverse_init();
  flo_list_traverse_deep(
      doc,
      [](cruiser_group*, cruiser* item, short, short, void* user) -> short {
        auto& all = *static_cast<Union*>(user);
        // Skipped items return the same 1 as counted ones, so an unselected item does not end the
        // walk.
        if (!item->selected || item->is_document) return 1;
        all.r = all.begun ? union_rect(all.r, item->bounds) : item->bounds;
        all.begun = true;
        return 1;
      },
      1, &u);
  return u.r;
}

void update_floater_rect_info(Rect r, bool) {
  const short tool = CToolSelector::CurrentTool();
  bool shown = false;
  for (short t : kToolsShowingLayers) shown = shown || t == tool;
  // With another tool even an empty rectangle is not passed on, so the palette's rectangle stays
  // as it was.
  if (!shown) return;
  palettes::InfoPal_SetSelRect(r);
  for (short category : palettes::kInfoRectCategories) palettes::update_void_dispatcher(category, false);
}

void update_layer_corner_info(bool tracking) {
  canvas* doc = canvas::main_buffer;
  const Rect none{0, 0, 0, 0};
  update_floater_rect_info(doc && doc->current_layer ? selected_layers_rect(doc) : none, tracking);
}

}  // namespace app
