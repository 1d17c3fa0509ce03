/*
 * Guards two layer commands and hands their work to hooks; a hook that is not set is skipped, so
 * each command can run without the subsystem behind it.
 */
#include "picture/commands/LayerDelete.h"

#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"

void delete_btn_proc(bool skip_mask) {
  canvas* doc = canvas::main_buffer;
  if (!selection_is_floating(doc)) return;
  cruiser* item = doc->current_layer;
  if (item->flags & kCruiserLocked) return;
  auto const& hooks = layer_command_hooks();
  if (!skip_mask && item->layer_mask && hooks.is_layer_mask_selected &&
      hooks.is_layer_mask_selected(item, doc)) {
    if (hooks.layer_mask_delete) hooks.layer_mask_delete();
    return;
  }
  // Reached only when no selected layer mask took the command. The delete comes first and its
  // token second, and the mask branch above records nothing here.
  if (hooks.do_pixel_delete) hooks.do_pixel_delete(doc, true, false);
  if (hooks.rec_backspace) hooks.rec_backspace(true);
}

void expand_btn_proc() {
  canvas* doc = canvas::main_buffer;
  if (!selection_is_floating(doc)) return;
  if (auto canvas_size = layer_command_hooks().canvas_size) canvas_size(false, 0, 0, 0, 0);
  doc->changed = true;
  if (auto corner = picture_hooks().update_layer_corner_info) corner(false);
}
