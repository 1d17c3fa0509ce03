#include "plugins/PluginLayerCommands.h"

#include <cstring>

#include "brushlibrary/BrushDefinition.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerOrder.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"

void pf_backwards_btn_proc() { backwards_btn_proc(); }
void pf_forwards_btn_proc() { forwards_btn_proc(); }
void pf_back_btn_proc() { back_btn_proc(); }
void pf_front_btn_proc() { front_btn_proc(); }

void pf_set_opacity(long opacity) {
  canvas* doc = canvas::main_buffer;
  if (doc && doc->current_layer) new_opacity_value(doc->current_layer, opacity);
}

void pf_set_composite_method(short method) {
  set_composite_method(method);
  respond_composite_menu();
}

int32_t pf_variant_load(const BrushDefinition* def) {
  if (!def || !(def->pen_control_flags & kPenPluginFloater)) return kPluginOK;
  AI_plugin_instance* kind = lookup_plugin_floater(def->pf_identifier);
  if (!kind) return kPluginOK;
  // The length byte comes from a variant file: a string that would run past its field is refused.
  std::size_t const length = def->pf_private_data[0];
  if (length + 1 > sizeof def->pf_private_data) return kPluginBadParameter;
  // The string overlays the message from the word after the three basic ones; the rest is 0.
  PFloaterMessage message;
  auto* after_basic = reinterpret_cast<unsigned char*>(&message) + sizeof(AIPluginMessage);
  std::memcpy(after_basic, def->pf_private_data, length + 1);
  PluginCallState& s = plugin_calls();
  AI_plugin_instance* const outer = s.gPcp;
  int32_t const result = call_AIplugin(kind, kSelFloaterUnpack, &message);
  s.gPcp = outer;
  return result;
}
