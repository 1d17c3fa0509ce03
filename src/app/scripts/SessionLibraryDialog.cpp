/*
 * Runs the script library dialog and the commands that start playback, show a script's details or
 * set recording options. slib_dialog is the centre: it lists the scripts of the current storage,
 * keeps its buttons in step with the selected row, and returns the id that do_playback_script then
 * plays. File dialogs run with the library closed, so it is built anew after each one, while a
 * flag remembers whether anything changed. Both playback commands stop a running playback and set
 * the modal menu state before playback_init, and take that state back if it fails.
 */
#include "app/scripts/SessionLibraryDialog.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/commands/CommandsMenuState.h"
#include "app/core/FileDialogs.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/ScriptNameDialog.h"
#include "app/dialogs/SysBeep.h"
#include "documents/files/SavedSFState.h"
#include "framework/FrameworkHost.h"
#include "platform/backends/Backend.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "scripting/Playback.h"
#include "scripting/ScriptControls.h"
#include "scripting/ScriptingState.h"
#include "scripting/SessionLibrary.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/Sessions.h"
#include "workspace/StringSubstitution.h"

namespace app {
namespace {

// The values are the dialog's item numbers, except kDoubleClick, which the list's mouse filter
// reports so that the loop can treat a double click like the main button.
enum LibraryItem {
  kMain = 1,
  kCancel = 2,
  kDelete = 3,
  kInfo = 4,
  kSessionFile = 5,
  kList = 6,
  kFileName = 7,
  kImportText = 8,
  kExportText = 9,
  kSizeText = 11,
  kDoubleClick = 20,
};

constexpr std::uint32_t kTextType = 0x54455854;  // 'TEXT'

// Stored names may need substitution before they are shown; when that yields nothing, the stored
// name itself is used, so a row is not left blank for that reason.
std::string display_of(const std::string& stored, CReverseLookup& lookup) {
  std::string display;
  CStringSubstitution::getInstance().getDisplayString(stored, display, lookup);
  return display.empty() ? stored : display;
}

// Only script file storage gives a name here; other storage types, or no open file, give an empty
// string. "/a/b/tour" gives "tour", and a path without a slash is returned whole.
std::string session_file_name() {
  const ScriptingState& s = scripting_state();
  std::string path;
  if (s.session_storage_type == kStorageScriptFile) {
    if (scr_file* file = GetSessionScriptFile()) path = file->path;
  }
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Asks for a name for the imported script (the file's name proposed) until it is free or the user
// agrees to replace the script of that name; false on Cancel.
bool name_for_import(platform::DialogHost& host, const std::string& file, std::string& name) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string proposal = file.substr(file.find_last_of('/') + 1);
  // Only the last extension goes: "demo.v2.txt" proposes "demo.v2". The test for dot > 0 keeps a
  // name such as ".notes" from becoming empty.
  if (const std::size_t dot = proposal.rfind('.'); dot != std::string::npos && dot > 0) proposal.resize(dot);
  for (;;) {
    // ask_look_name takes and returns the name in this Pascal buffer, so a longer proposal is cut
    // to the 255 characters a length byte can count.
    unsigned char pascal[256] = {};
    pascal[0] = static_cast<unsigned char>(std::min<std::size_t>(proposal.size(), 255));
    std::memcpy(pascal + 1, proposal.data(), pascal[0]);
    short result = 0;
    if (!ask_look_name(pascal, result) || result != 1) return false;
    name.assign(reinterpret_cast<char*>(pascal + 1), pascal[0]);
    // A negative id means that no script has this name yet.
    if (session_id_named(name) < 0) return true;
    ParamText(name.c_str(), nullptr, nullptr, nullptr);
    if (caution_alrt(83) == 1) return true;
    // When the user declines to replace, the name just typed is offered again for editing, not the
    // file's name.
    proposal = name;
  }
  (void)host;
}

// Both questions come before the import, so cancelling either the file dialog or the name dialog
// changes nothing and returns false.
bool import_text(platform::DialogHost& host) {
  std::string file;
  std::uint32_t type = 0;
  if (!POpenFileDialog(&file, type, EntryText(1, 240), 1, &kTextType, SavedSFState::Sessions())) return false;
  std::string name;
  if (!name_for_import(host, file, name)) return false;
  return import_script_text(file, name);
}

// A script without a display name is proposed under a text from the string list instead, so the
// file name is never just ".txt".
void export_text(short id, const std::string& display) {
  std::string file;
  const std::string name = display.empty() ? EntryText(1, 6) : display;
  if (!PSaveFileDialog(&file, EntryText(1, 231), name + ".txt", kTextType, SavedSFState::Sessions())) return;
  export_script_text(id, file);
}

}  // namespace

// Each turn of the outer loop builds the dialog, list and name lookup afresh; only `changed`
// carries over. It returns -1 for a storage type without a library, for a dialog that cannot be
// made, and when no script was chosen.
short slib_dialog(platform::DialogHost& host, short button_title, short window_title) {
  const short storage = scripting_state().session_storage_type;
  if (storage != kStorageScriptFile && storage != kStorageChunks) return -1;
  bool changed = false;
  for (;;) {  // reopened after each file dialog
    set_arrow_cursor();
    std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kSessionLibraryDialog);
    if (!dialog) {
      stop_alrt(kAlertDialogNotShown);
      return -1;
    }
    if (window_title == kOpenScriptTitle || window_title == kPlayScriptTitle)
      dialog->setTitle(EntryText(400, window_title));
    if (button_title != -1) dialog->setItemText(kMain, EntryText(1, button_title));
    dialog->setItemText(kFileName, session_file_name());
    std::vector<SessionEntry> sessions;
    std::vector<std::string> shown;
    CReverseLookup lookup;
    platform::ListView list({{"Script", dialog->itemRect(kList).width - 15}}, [&](std::uint32_t row, int) {
      // Rows count from 1 and the vectors from 0. Row 0 would wrap to the largest unsigned value,
      // fail the comparison and give an empty cell.
      return row - 1 < shown.size() ? shown[row - 1] : std::string();
    });
    const platform::Rect bounds = dialog->itemRect(kList);
    // sessions and shown must be refilled together and in the same order: row n of the list is
    // entry n - 1 of both, and the rest of the dialog relies on that to get from the selection to
    // a script.
    auto fill = [&] {
      sessions = session_list();
      shown.clear();
      list.clear();
      lookup = CReverseLookup();
      for (const SessionEntry& entry : sessions) shown.push_back(display_of(entry.name, lookup));
      for (std::uint32_t row = 1; row <= shown.size(); ++row) list.addRow(row, 0, false);
    };
    // The buttons follow the selected row.
    auto follow = [&](platform::Dialog& d) {
      const std::uint32_t row = list.selected();
      bool enable = row != 0;
      bool main = enable;
      std::string size = "---";
      if (row != 0) {
        const SessionEntry& entry = sessions[row - 1];
        size = std::to_string(get_session_size(entry.id));
        // With chunk storage and a button title from the caller, no script can be picked or
        // changed, so every button that depends on the row is off.
        if (storage == kStorageChunks && button_title != -1) {
          enable = main = false;
        } else if (session_being_recorded(entry.id)) {
          // A script still being recorded cannot be deleted, described or exported. The main
          // button stays on only if the caller named it; do_playback_script passes -1, so there it
          // is off.
          enable = false;
          main = button_title != -1;
        }
      }
      d.setItemEnabled(kMain, main);
      for (int item : {kDelete, kInfo, kExportText}) d.setItemEnabled(item, enable);
      d.setItemText(kSizeText, size);
    };
    fill();
    dialog->setUserItemDraw(kList, [&](platform::Dialog&, int, cairo_t* cr) { list.drawFramed(cr, bounds); });
    const platform::ModalFilter standard = StandardModalFilter();
    const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& event, int& hit) {
      if (event.type == platform::EventType::MouseDown) {
        const platform::Rect content = d.contentBounds();
        // The event's position is made relative to the dialog's content, because the list's bounds
        // are in those coordinates.
        const platform::Point at{event.where.x - content.x, event.where.y - content.y};
        if (bounds.contains(at)) {
          const platform::ListView::Hit click = list.click(bounds, at);
          follow(d);
          d.drawItem(kList);
          hit = list.doubleClicked(click, event.when) ? kDoubleClick : 0;
          return true;
        }
      }
      return standard ? standard(d, event, hit) : false;
    };
    // The buttons are set before the dialog shows, so it does not appear with buttons enabled for
    // a selection that is not there.
    follow(*dialog);
    dialog->show();
    ModalMenus modal;
    short chosen = -1;
    int reopen = 0;  // the file dialog to run with this dialog closed
    for (;;) {
      const int hit = dialog->modal(filter);
      if (hit == kCancel || hit <= 0) break;
      const std::uint32_t row = list.selected();
      if (hit == kMain || hit == kDoubleClick) {
        // Without a selected row the dialog closes and chosen stays -1. The storage test repeats
        // the one in follow, because a double click does not pass through the disabled button.
        if (row != 0 && !(storage == kStorageChunks && button_title != -1)) chosen = sessions[row - 1].id;
        break;
      }
      if (hit == kDelete && row != 0) {
        // Deletion goes by the stored name, not the displayed one. The list is then read again,
        // since the old row positions no longer match the storage.
        delete_session(sessions[row - 1].name);
        changed = true;
        fill();
        follow(*dialog);
        dialog->drawItem(kList);
      } else if (hit == kInfo && row != 0) {
        show_session_info(host, sessions[row - 1].name);
      } else if (hit == kSessionFile || hit == kImportText || (hit == kExportText && row != 0)) {
        // The inner loop ends here so that the library can be closed first; the outer loop runs
        // the file dialog and then opens the library again.
        reopen = hit;
        if (hit == kExportText) chosen = sessions[row - 1].id;
        break;
      }
    }
    const std::string exportName = reopen == kExportText ? shown[list.selected() - 1] : std::string();
    dialog.reset();
    if (reopen == 0) {
      // The session is begun again once, on the final close, if a deletion, import or file change
      // happened in any turn of the loop.
      if (changed) session_begin();
      return chosen;
    }
    // The call stands before `|| changed` on purpose: the other way round, an earlier change would
    // short-circuit it and the file dialog would not open.
    if (reopen == kSessionFile) changed = sessions_library_btn_proc() || changed;
    else if (reopen == kImportText) changed = import_text(host) || changed;
    else export_text(chosen, exportName);
  }
}

void show_session_info(platform::DialogHost& host, const std::string& name) {
  SessionInfo info;
  // The details are read before the dialog is made, so a script without them only beeps.
  if (!get_session_info(name, info)) {
    SysBeep(1);
    return;
  }
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kScriptInfoDialog);
  if (!dialog) {
    stop_alrt(kAlertDialogNotShown);
    return;
  }
  char when[64];
  // Parts are padded with zeros: 9 March 2004 at 7:05 reads "2004-03-09  07:05".
  std::snprintf(when, sizeof when, "%04d-%02d-%02d  %02d:%02d", info.start.year, info.start.month,
                info.start.day, info.start.hour, info.start.minute);
  CReverseLookup lookup;
  dialog->setItemText(2, display_of(name, lookup));
  dialog->setItemText(3, when);
  dialog->setItemText(4, info.artist);
  dialog->setItemText(5, std::to_string(info.size));
  dialog->show();
  // Item 1, or a result of 0 or less, ends the loop; hits on other items keep the dialog open.
  while (dialog->modal(StandardModalFilter()) > 1) {
  }
}

void session_options(platform::DialogHost& host) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kScriptOptionsDialog);
  if (!dialog) return;
  PlaybackGlobals& playback = playback_globals();
  ScriptingState& s = scripting_state();
  dialog->setItemValue(3, s.record_state ? 1 : 0);
  dialog->setItemValue(4, playback.save_frames_on_playback ? 1 : 0);
  // The field shows tenths of a second, 6 units of frame_time_delta each: 30 shows as 5. The
  // division drops a remainder, so 32 also shows as 5, and OK would then store 30.
  dialog->setItemText(5, std::to_string(playback.frame_time_delta / 6));
  dialog->show();
  ModalMenus modal;
  for (;;) {
    const int hit = dialog->modal(StandardModalFilter());
    if (hit == 2 || hit <= 0) return;
    if (hit != 1) continue;  // the check boxes toggle by themselves
    const std::string& text = dialog->itemText(5);
    char* end = nullptr;
    const long tenths = std::strtol(text.c_str(), &end, 10);
    // Accepted entries run from 1 to 1000, stored as 6 to 6000. The settings are written only
    // after this test, so a refused entry, like Cancel, leaves all three as they were.
    if (text.empty() || *end != 0 || tenths < 1 || tenths > 1000) {
      stop_alrt(kAlertFrameDelay);
      continue;
    }
    playback.frame_time_delta = static_cast<std::uint32_t>(tenths * 6);
    s.record_state = dialog->itemValue(3) != 0;
    playback.save_frames_on_playback = dialog->itemValue(4) != 0;
    return;
  }
}

void do_playback_script(platform::DialogHost& host) {
  const short id = slib_dialog(host, -1, kPlayScriptTitle);
  if (id < 0) return;
  playback_stop(true);
  modal_menu_state(true);
  // On success the modal menu state stays on for the playback; only a failed start takes it back
  // here.
  if (playback_init(id, 1)) session_begin();
  else modal_menu_state(false);
}

void execute_recording() {
  // The hook itself may be unset and may also return null; either way the command does nothing.
  platform::Backend* backend = Vonti::Tessary::Framework::framework_host_hooks().backend
                                   ? Vonti::Tessary::Framework::framework_host_hooks().backend()
                                   : nullptr;
  if (!backend) return;
  const platform::Event key = backend->waitNextEvent(platform::maskOf(platform::EventType::KeyDown), 120);
  // Only characters 1 to 127 are looked up. A timeout leaves an event of another type, which gives
  // -1 and so the same beep as a key without a script.
  const short id = key.type == platform::EventType::KeyDown && key.character > 0 && key.character < 128
                       ? script_for_shortcut(static_cast<char>(key.character))
                       : -1;
  if (id < 0) {
    SysBeep(1);
    return;
  }
  playback_stop(true);
  modal_menu_state(true);
  if (playback_init(id, 1)) {
    session_begin();
  } else {
    modal_menu_state(false);
    menu_update();
  }
}

}  // namespace app
