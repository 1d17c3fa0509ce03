/*
 * Carries out drop, drop all, collapse and trim on the current document's layers, for the menu and
 * for scripts. Each command checks that there is something to act on, asks or opens an undo frame
 * where it needs to, lets a hook or the layer tree do the work and records its token last.
 * Playback runs the same work through the token descriptions, whose actions do their own
 * recording.
 */
#include "picture/commands/LayerListCommands.h"

#include <array>

#include "picture/tree/LayerCollapse.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/commands/LayerGroupCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/tree/LayerVisitors.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(LayerCommandHooks, layer_command_hooks)

namespace {

constexpr std::uint16_t kNeedsCurrentLayer = kNeedsDocument | kNeedsFloatingLayer;

// Answers false for no item or an unset hook as well as for a refusal, so callers simply stop.
bool ask_commit(cruiser* item) {
  auto ask = layer_command_hooks().commit_all_dialog;
  return item && ask && ask(item);
}

// Walks the circular member list until it is back at its head and descends into groups, so one
// locked item at any depth is enough for false. An empty group counts as unlocked.
bool all_unlocked(cruiser_group* group) {
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (item->flags & kCruiserLocked) return false;
    if (is_container(item) && !all_unlocked(as_group(item))) return false;
  }
  return true;
}

constexpr BareToken kDropToken{"drop_command", kTokenDrop, kNeedsCurrentLayer, "drop_command\n", [] {
                                 if (auto drop = layer_command_hooks().drop) drop(canvas::main_buffer, true);
                                 rec_drop();
                               }};
constexpr BareToken kDropAllToken{"drop_all", kTokenDropAll, kNeedsCurrentLayer, "drop_all\n", [] {
                                    do_drop_all();
                                    rec_floatwin_dropall();
                                  }};
// The button procedures serve as playback actions unchanged because they record the token
// themselves.
constexpr BareToken kCollapseToken{"collapse", kTokenCollapse, kNeedsCurrentLayer, "collapse\n",
                                   collapse_btn_proc};
constexpr BareToken kTrimToken{"trim", kTokenTrim, kNeedsCurrentLayer, "trim\n", trim_btn_proc};

}  // namespace

void rec_drop() { rec_token(kTokenDrop); }
void rec_floatwin_dropall() { rec_token(kTokenDropAll); }
void rec_collapse() { rec_token(kTokenCollapse); }
void rec_trim() { rec_token(kTokenTrim); }

void drop_btn_proc() {
  canvas* doc = canvas::main_buffer;
  if (!selection_is_floating(doc)) return;
  if (auto drop = layer_command_hooks().drop) drop(doc, true);
  rec_drop();
}

void do_drop_all() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !all_unlocked(doc)) return;
  if (auto drop_all = layer_command_hooks().drop_all) drop_all(doc);
  // The mask list, layer list and menu are refreshed after the drop, when the layers they showed
  // may be gone.
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
}

void drop_all_btn_proc() {
  if (!canvas::main_buffer) return;
  do_drop_all();
  rec_floatwin_dropall();
}

void collapse_btn_proc() {
  canvas* doc = canvas::main_buffer;
  if (!selection_is_floating(doc)) return;
  cruiser* current = doc->current_layer;
  // A single selected group is collapsed as it is, without first being wrapped in another group.
  if (count_selected_floaters(doc) == 1 && kind_of(current).group) {
    if (group_needs_commit(current) && !ask_commit(current)) return;
    init_operations_undo(kMenuTextCollapse);
    collapse_group(as_group(current));
    rec_collapse();
    return;
  }
  cruiser* top_most = nullptr;
  bool needs_commit = false;
  for (queue* q = doc->members.next; q != &doc->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (!item->selected) continue;
    // Each selected item overwrites the one before, so the last in list order supplies the name:
    // with the second and fourth items selected, it is the fourth.
    top_most = item;
    needs_commit = needs_commit || group_needs_commit(item);
  }
  if (needs_commit && !ask_commit(current)) return;
  // The name is copied before grouping and collapsing, which may do away with the item; afterwards
  // top_most is only tested for null.
  TKVStringUTF8 const name = top_most ? top_most->name : TKVStringUTF8();
  // The frame is opened before the tree changes. Passing true to group_btn_proc keeps the group
  // token out, so the script gets the collapse token alone.
  init_other_undo(doc, kUndoGroup, kMenuTextCollapse, false);
  if (group_btn_proc(true) && doc->current_layer && kind_of(doc->current_layer).group) {
    collapse_group(as_group(doc->current_layer));
    // The frame was opened before the resulting layer existed, so it is told of that layer now.
    if (undo_stack_entry* frame = top_undo_frame(doc)) frame->layer_a = doc->current_layer;
  }
  cruiser* result = doc->current_layer;
  if (result && result->selected && top_most) result->name = name;
  rec_collapse();
}

void trim_btn_proc() {
  auto const& hooks = layer_command_hooks();
  canvas* doc = hooks.edit_area_document ? hooks.edit_area_document() : nullptr;
  if (!doc || !selection_is_floating(doc)) return;
  cruiser* item = doc->current_layer;
  if (kind_of(item).shape_item) return;
  // The undo frame must exist before anything is trimmed; if it cannot be opened, the layer stays
  // as it was and no token is recorded.
  if (!init_other_undo(doc, kUndoCanvasSize, kMenuTextTrim, false)) {
    host_stop_alert(kAlertUndoPlaneCopy);
    return;
  }
  if (hooks.trim_proc) hooks.trim_proc(item);
  rec_trim();
}

bool proc_drop(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kDropToken, proc_drop, mode, channel, text);
}
bool proc_floatwin_dropall(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kDropAllToken, proc_floatwin_dropall, mode, channel, text);
}
bool proc_collapse(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kCollapseToken, proc_collapse, mode, channel, text);
}
bool proc_trim(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kTrimToken, proc_trim, mode, channel, text);
}

std::span<script_handler const> layer_list_script_handlers() {
  // Static storage keeps the returned span valid. The size must follow the list: with a larger
  // number the spare entries would be null handlers.
  static constexpr std::array<script_handler, 7> handlers = {
      proc_drop,           proc_floatwin_dropall,       proc_collapse, proc_trim, proc_float_group,
      proc_drop_with_mask, proc_show_selection_marquee,
  };
  return handlers;
}
