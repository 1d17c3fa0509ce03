/*
 * Connects reference layers to the picture model, the layer commands and script playback. Two
 * installers fill separate groups of hooks, and the handler table is returned as a span.
 */
#include "app/layers/ReferenceLayerHooks.h"

#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "transform_layers/ReferenceLayers.h"
#include "transform_layers/TransformTokens.h"

namespace app {

void install_reference_layer_model_hooks() {
  canvas_hooks().dispose_pyramid = dispose_pyramid;
  // The hook passes any layer item; one that is not a `layer`, or is null, is left alone.
  undo_hooks().redo_reference = [](cruiser* item) {
    if (auto* l = dynamic_cast<layer*>(item)) redo_reference(l);
  };
}

void install_reference_layer_command_hooks() {
  layer_command_hooks().reference_to_floater = [](cruiser* item) { reference_to_floater(item); };
  layer_copy_hooks().share_pyramid = share_pyramid;
}

}  // namespace app

std::span<const script_handler> transform_script_handlers() {
  // Static storage keeps the array alive after the return, which the span needs.
  static constexpr script_handler kHandlers[] = {proc_free_transform, proc_commit_transform,
                                                 proc_set_transform, proc_place,
                                                 proc_set_duplicate_transform};
  return kHandlers;
}
