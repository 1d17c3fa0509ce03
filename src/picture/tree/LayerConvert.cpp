#include "picture/tree/LayerConvert.h"

#include "picture/tree/LayerCollapse.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "scripting/Recorders.h"
#include "scripting/ScriptHandler.h"
#include "scripting/ScriptRegistry.h"
#include "scripting/ScriptText.h"

bool convert_to_floater_undo_going = false;

LayerConvertHooks& layer_convert_hooks() {
  static LayerConvertHooks hooks;
  return hooks;
}

namespace {

// How each kind converts: the menu text of the batch's frame and the engine's converter.
struct Conversion {
  unsigned short kind;
  short menu_text;
  bool (*LayerConvertHooks::*convert)(cruiser*);
};
constexpr Conversion kConversions[] = {
    {kCruiserShape, 195, &LayerConvertHooks::shape_to_floater},
    {kCruiserPlugin, 284, &LayerConvertHooks::pf_to_floater},
    {kCruiserWatercolour, 284, &LayerConvertHooks::commit_watercolour},
    {kCruiserLiquidInk, 284, &LayerConvertHooks::commit_liquid_ink},
    {kCruiserText, 312, &LayerConvertHooks::convert_text_to_layers},
};
constexpr short kCollapseMenuText = 136;

void open_batch_frame(short menu_text) {
  if (convert_to_floater_undo_going) return;
  init_operations_undo(menu_text);
  convert_to_floater_undo_going = true;
}

}  // namespace

void convert_to_floater_proc(cruiser* item) {
  if (!item) return;
  if (item->kind == kCruiserGroup) {
    open_batch_frame(kCollapseMenuText);
    collapse_group(as_group(item));
    return;
  }
  auto const& hooks = layer_convert_hooks();
  for (Conversion const& c : kConversions) {
    if (c.kind != item->kind) continue;
    // A shape with nothing to draw stays a shape.
    if (item->kind == kCruiserShape && !(hooks.shape_has_drawing && hooks.shape_has_drawing(item))) return;
    open_batch_frame(c.menu_text);
    auto convert = hooks.*c.convert;
    // Text reports its own failures.
    if (!(convert && convert(item)) && item->kind != kCruiserText) host_stop_alert(kAlertConvertFailed);
    return;
  }
}

bool convert_to_floater() {
  canvas* doc = canvas::main_buffer;
  if (!selection_is_floating(doc)) return false;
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
