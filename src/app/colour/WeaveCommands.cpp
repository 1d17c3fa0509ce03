/*
 * Carries out the weave card's commands and remembers which weave library to open next time. The
 * path lives in a fixed-size preferences slot: opening a library writes it, going back to the
 * default empties it, and start-up reads it. Saving asks for a name, stores the weave, then brings
 * the shared weaving state and the selector into line with it.
 */
#include "app/colour/WeaveCommands.h"

#include <cstring>
#include <memory>
#include <string>

#include "app/core/FunctionDispatcherFunctions.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "materials/MaterialHooks.h"
#include "materials/weaves/WeaveChoice.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials/weaves/Weaving.h"
#include "materials_selectors/LibraryButtons.h"
#include "materials_selectors/MaterialSelectors.h"
#include "materials_selectors/WeaveSelector.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/StandardCards.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"

namespace {

constexpr int kSave = 1;
constexpr int kCancel = 2;
constexpr int kNameField = 3;
constexpr short kReplaceAnswer = 1;

char* weave_slot() { return prefs_libraries.entries[kLibWeaves]; }

void keep_weave_path(const std::string& path) {
  char* slot = weave_slot();
  // The whole slot is zeroed first, so a shorter path leaves no tail of the old one and the strict
  // size test below keeps a closing zero. An empty path simply clears the slot.
  std::memset(slot, 0, kPrefsLibsEntrySize);
  // A path that does not fit is not kept: a cut one would name another file.
  if (path.size() < kPrefsLibsEntrySize) std::memcpy(slot, path.data(), path.size());
}

}  // namespace

bool get_save_name(std::string& name) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      platform::Dialog::load(*host, kSaveWeaveDialog, error, platform::Dialog::Showing::Hidden);
  if (!dialog) return false;
  dialog->setItemText(kNameField, name);
  dialog->setFocus(kNameField);
  dialog->show();
  for (;;) {
    // Set again before every pass, so Save follows whether the field holds text after each event
    // that returns here.
    dialog->setItemEnabled(kSave, !dialog->itemText(kNameField).empty());
    const int hit = dialog->modal();
    if (hit == kCancel || hit <= 0) return false;
    if (hit != kSave) continue;
    const std::string chosen = dialog->itemText(kNameField);
    if (chosen.empty()) continue;
    // The size counts bytes, so a name with multi-byte characters reaches the limit sooner. The
    // alert shows the longest length allowed, one below the limit.
    if (chosen.size() >= size_t(kWeaveSaveNameLimit)) {
      material_stop_alert(kAlertWeaveNameTooLong, std::to_string(kWeaveSaveNameLimit - 1));
      continue;
    }
    // Written only here, so the caller's name is untouched on every false return.
    name = chosen;
    return true;
  }
}

bool save_weaving_btn() {
  weaving* w = global_weaving();
  if (!w) return false;
  // The name in the shared state wins over the weave's own; it serves both as the prompt's
  // starting text and as the name put back when saving fails.
  const std::string kept =
      weaving_state().global_weaving_name.empty() ? w->name : weaving_state().global_weaving_name;
  std::string name = kept;
  if (!get_save_name(name)) return false;
  // The weave takes the new name before it is saved, and any result but Saved undoes that. The
  // shared state changes only after success.
  w->name = name;
  if (save_weaving_as(*w, name, true) != SaveWeaveResult::Saved) {
    w->name = kept;
    return false;
  }
  weaving_state().global_weaving_name = name;
  // The selector is brought up to date before it is asked to go to the new name.
  update_weave_selector();
  goto_weaving_by_key(name);
  return true;
}

void CMDSaveWeave(const CMDParams&) { save_weaving_btn(); }
void CMDGetWeaveColorSet(const CMDParams&) { get_weaving_color_set(); }
void CMDPutColorSetInWeave(const CMDParams&) { put_weaving_color_set(); }

void CMDOpenWeavingLibrary(const CMDParams&) {
  std::string chosen;
  if (weaving_library_btn_proc(chosen)) keep_weave_path(chosen);
}

void CMDOpenDefaultWeavingLibrary(const CMDParams&) {
  if (stop_cancel_alert(kAlertOpenDefaultLibrary) != kReplaceAnswer) return;
  // With the slot emptied, the next start skips the kept path and opens the default library.
  if (weaving_library_default_proc()) keep_weave_path({});
}

void CMDLaunchWeavePal(const CMDParams&) {
  palettes::ShowHideScoreCardByIndex(palettes::kWeavesCard, true, true);
}

void open_start_weave_library() {
  const char* slot = weave_slot();
  // strnlen bounds the read to the slot even if it holds no closing zero.
  const std::string path(slot, strnlen(slot, kPrefsLibsEntrySize));
  // A kept path that no longer opens falls through to the default library.
  if (!path.empty() && open_weaving_file(path)) return;
  open_default_weaving_library();
}

void bind_weave_palette_functions(DispatcherFunctions& functions) {
  functions.bind("set_fiber_h_scale", &set_fiber_h_scale);
  functions.bind("set_fiber_v_scale", &set_fiber_v_scale);
  functions.bind("set_fiber_h_thickness", &set_fiber_h_thickness);
  functions.bind("set_fiber_v_thickness", &set_fiber_v_thickness);
  functions.bind("fiber_h_respond_proc", &fiber_h_respond_proc);
  functions.bind("fiber_v_respond_proc", &fiber_v_respond_proc);
  functions.bind("fiber_h_thick_respond_proc", &fiber_h_thick_respond_proc);
  functions.bind("fiber_v_thick_respond_proc", &fiber_v_thick_respond_proc);
  functions.bind("fiber_type_changeproc", &fiber_type_changeproc);
}
