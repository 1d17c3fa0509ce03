/*
 * Plugs the layers palette into the callback slots of the canvas, dispatcher, layer-operation and
 * layer-control code. Those callers then reach the thumbnail cache, the row drawing and the list
 * through function pointers. Each slot holds a plain function or a captureless lambda, so the
 * list, the current canvas and the backend are looked up at the time of a call, not at
 * installation.
 */
#include "app/layers/LayersPaletteHooks.h"

#include "app/base/DispatcherHooks.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/layers/LayersPaletteModel.h"
#include "palettes/windows/ListRefresh.h"
#include "palettes/layers/Thumbnails.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerQueries.h"
#include "strokes/MediaLayers.h"
#include "platform/backends/Backend.h"

namespace app {

namespace {
// Without a backend the button counts as up.
bool button_down() {
  platform::Backend* backend = window_object_hooks().backend;
  return backend && backend->buttonState() != 0;
}
}  // namespace

void install_layers_palette_hooks() {
  canvas_hooks().create_thumbnail_container = palettes::CreateThumbnailContainer;
  canvas_hooks().document_changed = palettes::mark_changed_thumbnails;
  dispatcher_hooks().update_thumbnails = [] { palettes::update_list_thumbnails(button_down()); };
  // The layer operations redraw a row, scroll to the current layer and size rows through the list.
  layer_ops_hooks().draw_list_row = [](cruiser* item) {
    palettes::draw_floating_selection(palettes::flo_list_object(), item, get_floating_picture_index(item), 0);
  };
  layer_ops_hooks().flo_accomodate = [] { palettes::accomodate_floating_selection(); };
  // A played-back ink setting: the whole layer is drawn again.
  layer_ops_hooks().set_liquid_ink_options = [](cruiser* item, float threshold, float amount) {
    auto* ink = dynamic_cast<liquid_ink_layer*>(item);
    // A null item or another kind of layer returns false with nothing changed.
    if (!ink) return false;
    ink->threshold = threshold;
    ink->amount = amount;
    // Both settings are stored before this, so the redraw runs with the new values.
    ink->m2d_draw_R(nullptr);
    if (canvas::main_buffer) canvas::main_buffer->Invalidate();
    return true;
  };
  palettes::install_layers_model();
  layer_control_hooks().floater_thumbnail_size = palettes::CFloThumbList::ThumbSize;
  layer_control_hooks().layer_list_exists = [] { return palettes::flo_list_control() != nullptr; };
  // The listener receives index then icon, while the drawing call takes icon first. Both are
  // shorts, so the compiler would not notice a swap.
  Layers::water_color_flow_listener = [](cruiser*, short index, short icon) {
    palettes::draw_water_color_flow(icon, index);
  };
}

}  // namespace app
