#pragma once

#include <string>

#include "app/base/AppContext.h"
// What the selection engine answers in the picture model's hooks: the layer selection and the
// drops, the selection paths of the layer attribute commands, the masks the display shows, the
// blends that bring protected pixels back, and the paths kept in undo frames.

namespace app {

// The layer selection (layer_selection_hooks()) and the drops (layer_command_hooks()).
void install_floater_selection_hooks();
// Removing representative paths and rendering outlined ones again (frisket_hooks()).
void install_frisket_path_hooks();
// The masks shown in place of pixels, and their overlays (band_imaging_hooks()).
void install_mask_display_hooks();
// The blends of the selection-obeying writes (selection_write_hooks()).
void install_mask_restore_hooks();
// Copying and freeing selection paths for undo frames (undo_hooks()).
void install_undo_selection_hooks();
// The mask list's rebuild, layer masks following their layers, freeing a picture's channels and
// mask rows, and the layer-mask undo reversals (picture_hooks(), canvas_hooks(), undo_hooks()).
void install_mask_hooks();
// The selection outline's pool, its rendered bitmaps and the idle marquee (canvas_hooks(),
// undo_hooks(), dispatcher_hooks()).
void install_marquee_hooks();
// The start-up row of the selection paths: the path the lasso and pen draw into, and its
// buffers (failure: start-up message 7), and the effects' feathering, flood fill and the
// transforms' resampling of layer masks (selection_effect_hooks()).
bool startSelectionPaths(AppContext& context, std::string& error);
void stopSelectionPaths();

}  // namespace app
