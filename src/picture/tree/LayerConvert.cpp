/*
 * Turns selected special items into image layers, choosing a route by item kind: groups are
 * collapsed, text goes to its own hook, and shapes, plug-in, watercolour and liquid-ink layers go
 * through one converter function each. The batch entry point clears a shared flag and then visits
 * the selection. The first item that passes its checks opens the undo frame and sets the flag, so
 * later items join that frame. Script playback runs the same entry point.
 */
#include "picture/tree/LayerConvert.h"

#include "picture/tree/LayerCollapse.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "base/hooks/HooksRegistry.h"

bool convert_to_floater_undo_going = false;

JOT_HOOKS_RECORD(LayerConvertHooks, layer_convert_hooks)

namespace {

using Converter = bool (*)(cruiser*);

// The engine's converter of an item of the kind; none: the kind has no converter.
Converter converter(LayerConvertHooks const& hooks, LayerKind const& kind) {
  if (kind.shape_item) return hooks.shape_to_floater;
  if (kind.plugin_item) return hooks.pf_to_floater;
  if (kind.medium == LayerMedium::kWatercolour) return hooks.commit_watercolour;
  if (kind.medium == LayerMedium::kLiquidInk) return hooks.commit_liquid_ink;
  return nullptr;
}

void open_batch_frame(short menu_text) {
  if (convert_to_floater_undo_going) return;
  init_operations_undo(menu_text);
  convert_to_floater_undo_going = true;
}

}  // namespace

void convert_to_floater_proc(cruiser* item) {
  if (!item) return;
  LayerKind const& kind = kind_of(item);
  if (!kind.convert_menu_text) return;
  if (kind.group) {
    open_batch_frame(kind.convert_menu_text);
    collapse_group(as_group(item));
    return;
  }
  auto const& hooks = layer_convert_hooks();
  // A shape with nothing to draw stays a shape.
  if (kind.shape_item && !(hooks.shape_has_drawing && hooks.shape_has_drawing(item))) return;
  // Opened only after the tests above, so a batch holding nothing but unconvertible kinds or empty
  // shapes adds no undo frame.
  open_batch_frame(kind.convert_menu_text);
  if (kind.text_item) {
    // Text reports its own failures.
    if (hooks.convert_text_to_layers) hooks.convert_text_to_layers(item, false);
    return;
  }
  auto convert = converter(hooks, kind);
  if (!(convert && convert(item))) host_stop_alert(kAlertConvertFailed);
}

bool convert_to_floater() {
  canvas* doc = canvas::main_buffer;
  if (!selection_is_floating(doc)) return false;
  // Cleared before the walk because the batch leaves it set when it ends. With a stale true,
  // open_batch_frame would return at once and the new conversions would have no frame of their
  // own.
  convert_to_floater_undo_going = false;
  for_all_selected_floaters(convert_to_floater_proc);
  doc->layers_changed = true;
  rec_convert_to_floater();
  host_inval_floating_selection(doc, doc->current_layer);
  return true;
}

void rec_convert_to_floater() { rec_token(kTokenConvertToLayer); }

bool proc_convert_to_floater(short mode, session_channel* channel, token_header*, char**, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_keyword("convert_to_floater", proc_convert_to_floater);
      register_token(kTokenConvertToLayer, proc_convert_to_floater, kNeedsDocument);
      return true;
    case kHandlerParseText:
      rec_token_direct(channel, kTokenConvertToLayer);
      return true;
    case kHandlerPrintText:
      script_output("convert_to_floater\n");
      return true;
    case kHandlerPlayBack:
      convert_to_floater();
      return true;
    default:
      return true;
  }
}
