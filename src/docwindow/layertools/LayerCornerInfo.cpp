/*
 * Walks the layer tree to unite the bounds of the selected items and sends the result to the Info
 * read-outs.
 */
#include "docwindow/layertools/LayerCornerInfo.h"

#include "palettes/layers/InfoReadout.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerWalks.h"
#include "picture/records/RectOps.h"

namespace app {

namespace {
struct Union {
  Rect r{0, 0, 0, 0};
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
        if (!item->selected || item->is_document) return 1;
        // The first item replaces the zero rectangle. Uniting with it could stretch the result to
        // the picture's origin: a single layer at 100 to 150 would read 0 to 150.
        all.r = all.begun ? union_rect(all.r, item->bounds) : item->bounds;
        all.begun = true;
        return 1;
      },
      1, &u);
  return u.r;
}

void update_layer_corner_info(bool) {
  canvas* doc = canvas::main_buffer;
  const Rect none{0, 0, 0, 0};
  palettes::update_floater_rect_info(doc && doc->current_layer ? selected_layers_rect(doc) : none, false);
}

}  // namespace app
