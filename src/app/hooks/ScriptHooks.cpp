#include "app/hooks/ScriptHooks.h"

#include <string>
#include <vector>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Progress.h"
#include "app/dialogs/ScriptNameDialog.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/LayerAlign.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/commands/LayerOpTokens.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoTokens.h"
#include "picture/tree/LayerConvert.h"
#include "picture/tree/LayerCreateToken.h"
#include "picture/tree/LayerQueries.h"
#include "scripting/Playback.h"
#include "scripting/Recorders.h"
#include "scripting/Recording.h"
#include "scripting/ScriptControls.h"
#include "scripting/ScriptDataFile.h"
#include "scripting/ScriptRegistry.h"
#include "scripting/ScriptingHost.h"
#include "scripting/Sessions.h"
#include "selection/FloaterSelection.h"

namespace app {
namespace {

bool HasDocument() { return canvas::main_buffer != nullptr; }

bool DocumentOffers(std::uint16_t need) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  bool rect = false;
  const bool selection = is_selection(doc, &rect);
  switch (need) {
    case kNeedsFloatingLayer:
      return is_floating(doc);
    case kNeedsSelectionOrFloatingLayer:
      return selection || is_floating(doc);
    case kNeedsNonRectangularSelection:
      return selection && !rect;
    case kNeedsLayers:
      return number_of_floating_pictures(doc) > 0;
    default:
      // The clipboard's layers and watercolour layers are not kept yet: such tokens are skipped.
      return false;
  }
}

bool RectangularSelection(std::int16_t rect[4]) {
  canvas* doc = canvas::main_buffer;
  bool isRect = false;
  if (!doc || !is_selection(doc, &isRect) || !isRect) return false;
  const Rect& r = doc->selection_rect;
  rect[0] = r.top;
  rect[1] = r.left;
  rect[2] = r.bottom;
  rect[3] = r.right;
  return true;
}

void RecordShort(session_channel* channel, std::uint16_t parameter, std::int16_t value) {
  if (channel) rec_short_parameter_change_direct(channel, parameter, value);
  else rec_short_parameter_change(parameter, value);
}

// The painting-state entries of the subsystems that exist: the layer preferences.
void RecordStateEntries(session_channel* channel) {
  RecordShort(channel, 127, pref_preserve_transparency() ? 1 : 0);
  if (pref_pick_up_underlying_color()) RecordShort(channel, 129, 1);
}

short AlertChoice(short id, const unsigned char* text) {
  const std::string name(reinterpret_cast<const char*>(text + 1), text[0]);
  ParamText(name.c_str(), nullptr, nullptr, nullptr);
  return caution_alrt(id);
}

void UpdateBool(short category, bool value, bool redraw) {
  palettes::update_bool_dispatcher(category, value, redraw);
}
void UpdateText(short category, const unsigned char* text, bool redraw) {
  palettes::update_text_dispatcher(category, text, redraw);
}

}  // namespace

std::span<const script_handler> program_script_handlers() {
  static const std::vector<script_handler> handlers = [] {
    std::vector<script_handler> all;
    for (auto list : {session_script_handlers(), layer_script_handlers(), layer_list_script_handlers()})
      all.insert(all.end(), list.begin(), list.end());
    for (script_handler h : {proc_undo, proc_redo, proc_create_floater, proc_convert_to_floater, proc_align})
      all.push_back(h);
    return all;
  }();
  return handlers;
}

bool startScriptParser(AppContext&, std::string& error) {
  if (!initialize_scripts(program_script_handlers())) {
    error = "the script registries could not be made";
    return false;
  }
  ScriptingHost& host = scripting_host();
  host.has_document = HasDocument;
  host.document_offers = DocumentOffers;
  host.rectangular_selection = RectangularSelection;
  host.test_abort = test_abort;
  host.record_state_entries = RecordStateEntries;
  host.ask_script_name = [](unsigned char* name) { return ask_script_name(name); };
  host.alert_choice = AlertChoice;
  host.update_bool_dispatcher = UpdateBool;
  host.update_text_dispatcher = UpdateText;
  return true;
}

void stopScriptParser() {
  playback_stop(true);
  terminate_scripts();
  kill_all_sessions();
  while (!script_files().empty()) close_script_file(script_files().back());
}

}  // namespace app
