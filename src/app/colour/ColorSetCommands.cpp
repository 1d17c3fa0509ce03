#include "app/colour/ColorSetCommands.h"

#include <vector>

#include "app/colour/ColorSetPaletteCommands.h"
#include "app/core/FileDialogs.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "platform/dialogs/DialogHost.h"
#include "colour/ColorSetView.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "base/ResourceStore.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSetTokens.h"
#include "colour/ColorSets.h"
#include "documents/files/SavedSFState.h"
#include "framework/IndexString.h"
#include "palettes/dialogs/LineReader.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "scripting/ScriptingState.h"

namespace {

// 226 of the list is the alert text of a brush that covers; the save prompt has a number of its own.
constexpr short kStringList = 1, kSavePrompt = 229, kOpenPrompt = 227;
constexpr short kAlertMalformed = 294, kAlertCannotOpen = 605;
// Asked before a changed set is replaced: 1 replaces it, 2 cancels, 3 appends the file instead.
constexpr short kAlertSetChanged = 546;
constexpr short kCancelAnswer = 2, kAppendAnswer = 3;
// The label of the open-colour-set token names what changed.
constexpr short kTokenLabels = 22, kOpenSetLabel = 122;
constexpr std::uint32_t kTextType = 0x54455854;  // 'TEXT'
constexpr std::uint32_t kEveryFile = 0;
constexpr short kAlertMemory = 11;
// The longest line of a colour set that is read whole.
constexpr std::size_t kLineCapacity = 256;

std::string prompt(short index) {
  TKVStringUTF8 text;
  GetIndexString(text, kStringList, index);
  return text.ToUTF8();
}

std::string default_file() {
  ColorSetHooks& h = color_set_hooks();
  if (!h.colours_folder || !h.default_set_name) return {};
  const std::string folder = h.colours_folder();
  return folder.empty() ? std::string() : folder + h.default_set_name();
}

std::string leaf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A named file, or one the user picks; false when there is none or it cannot be read (alert 605
// for a file that cannot be opened, 11 when memory is short). Lines come through the line reader:
// empty ones are left out, and a line longer than the reader's buffer is cut.
bool file_text(std::string path, std::string& text) {
  const bool ask = path.empty();
  const std::string question = ask ? prompt(kOpenPrompt) : std::string();
  // Every file is offered: colour sets need not carry a text file's extension.
  const short opened = palettes::text_file_start(path, ask ? question.c_str() : nullptr, kEveryFile,
                                                 SavedSFState::ColorSets(), true);
  if (opened == palettes::kTextFileCancelled) return false;
  if (opened != palettes::kTextFileOk) {
    palettes::text_file_end();
    if (opened == palettes::kTextFileNoMemory) {
      stop_alert(kAlertMemory);
      return false;
    }
    ParamText("", "", "", leaf(path).c_str());
    stop_alert(kAlertCannotOpen);
    return false;
  }
  text.clear();
  char line[kLineCapacity];
  while (palettes::get_next_line(line, sizeof line) == 0) {
    text += line;
    text += '\n';
  }
  palettes::text_file_end();
  return true;
}

bool report(const ColorSetReport& r, const std::string& path) {
  if (!r) return true;
  if (r.alert == kAlertMalformed) ParamText("", std::to_string(r.line).c_str(), "", "");
  else ParamText("", "", "", leaf(path).c_str());
  stop_alert(r.alert);
  return false;
}

void refresh_list() {
  if (auto f = colour_hooks().update_void) f("Color Set List", true);
}
void redo_window_list() {
  if (auto f = color_set_hooks().redo_window_list) f();
}

// The set's layout and sort order into the palette's controls.
void push_layout() {
  const ColorSetState& s = color_set_state();
  const ColorSetLayout& l = s.layout;
  if (auto f = colour_hooks().update_short) {
    f("Color Set Square Height", l.height, true);
    f("Color Set Square Width", l.width, true);
    f("Color Set Rows", l.rows, true);
    f("Color Set Columns", l.cols, true);
    f("Color Set Sort Type", s.global_sorttype, true);
  }
  if (auto f = colour_hooks().update_bool) {
    f("Color Set Display Text", l.textheight != 0, true);
    f("Color Set Display Grid", l.spacing != 0, true);
  }
}

// The name the alerts give the current set.
std::string current_set_name() {
  const ColorSetHooks& h = color_set_hooks();
  return h.default_set_name ? h.default_set_name() : std::string();
}

bool write_text(const std::string& path) {
  const std::string text = write_color_set_text();
  return platform::WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end())) == 0;
}

}  // namespace

bool save_color_set(bool to_default) {
  if (!has_color_set()) return false;
  std::string path = to_default ? default_file() : std::string();
  if (!to_default) {
    const ColorSetHooks& h = color_set_hooks();
    const std::string name = h.default_set_name ? h.default_set_name() : std::string("Colors");
    if (!PSaveFileDialog(&path, prompt(kSavePrompt), name, kTextType, SavedSFState::ColorSets()))
      return false;
  }
  if (path.empty() || !write_text(path)) return false;
  color_set_state().global_sorttype = 0;
  push_layout();
  refresh_list();
  return true;
}

bool read_color_set_file(const std::string& path) {
  const bool playing = scripting_state().full_playback;
  // A set with changes is kept in the default file before it is replaced.
  if (!playing && color_set_state().color_set_changes && !save_color_set(true)) return false;
  if (color_set_state().color_set_changes) {
    ParamText(EntryText(kTokenLabels, kOpenSetLabel).c_str(), current_set_name().c_str(), nullptr, nullptr);
    const short answer = caution_alrt(kAlertSetChanged);
    if (answer == kCancelAnswer) return false;
    if (answer == kAppendAnswer) {
      append_color_set_file({});
      return true;
    }
  }
  std::string text;
  if (!file_text(path, text)) return false;
  if (!report(read_color_set_text(text), path)) return false;
  redo_window_list();
  if (path.empty()) save_color_set(true);  // the set opened from the dialog becomes the default set
  push_layout();
  update_color_set_lock();
  color_set_view().swatch_row_scroll = 0;
  refresh_list();
  return true;
}

bool append_color_set_file(const std::string& path) {
  if (color_set_state().color_set_locked && !scripting_state().full_playback) return false;
  std::string text;
  if (!file_text(path, text)) return false;
  int added = 0;
  const ColorSetReport r = append_color_set_text(text, &added);
  for (int i = 0; i < added; ++i) rec_add_color_to_color_set();
  if (!report(r, path)) return false;
  redo_window_list();
  push_layout();
  update_color_set_lock();
  refresh_list();
  return true;
}

void CMDOpenColorSet(const CMDParams&) {
  if (read_color_set_file({})) rec_color_set_change();
}
void CMDAppendColorSet(const CMDParams&) { append_color_set_file({}); }
void CMDSaveSwatchSet(const CMDParams&) { save_color_set(false); }
void CMDNewColorSet(const CMDParams&) {
  if (color_set_state().color_set_changes) save_color_set(true);
  if (make_new_color_set()) rec_new_color_set();
}

namespace {

constexpr short kNameDialog = 115, kFindDialog = 133;
constexpr short kAlertLocked = 287;
constexpr int kOk = 1, kCancel = 2;
constexpr int kNameField = 3;
constexpr int kByName = 3, kByColour = 4, kFindField = 5, kFind = 6, kFound = 7;

// The colour the picker edits: the foreground until one is chosen.
uint32_t& edited_colour() {
  return colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color;
}

// The entry the Find dialog finds: by name, or the nearest to the edited colour.
short found_entry(bool by_name, const std::string& text) {
  if (by_name) return find_color_by_name(text);
  bool exact = false;
  return lookup_color2(edited_colour(), &exact);
}

}  // namespace

void set_color_name(short index) {
  if (!color_at(index)) return;
  if (color_set_state().color_set_locked) {
    stop_alert(kAlertLocked);
    return;
  }
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kNameDialog);
  if (!dialog) return;
  dialog->setItemText(kNameField, std::string(color_name(index)));
  dialog->selectText(kNameField, 0, 32767);
  dialog->show();
  for (;;) {
    const int hit = dialog->modal(StandardModalFilter());
    if (hit == kCancel || hit <= 0) return;
    if (hit != kOk) continue;
    if (!set_color_name_at(index, dialog->itemText(kNameField))) stop_alert(11);
    if (auto f = colour_hooks().update_void) f("Color Set List", true);
    return;
  }
}

void find_color() {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kFindDialog);
  if (!dialog) return;
  bool by_name = false;
  short found = -1;
  auto show_mode = [&] {
    dialog->setItemValue(kByName, by_name ? 1 : 0);
    dialog->setItemValue(kByColour, by_name ? 0 : 1);
  };
  show_mode();
  dialog->setItemText(kFindField, "");
  dialog->selectText(kFindField, 0, 32767);
  dialog->setItemEnabled(kOk, false);
  dialog->show();
  for (;;) {
    const int hit = dialog->modal(StandardModalFilter());
    if (hit == kCancel || hit <= 0) return;
    if (hit == kByName || hit == kFindField || hit == kByColour) {
      by_name = hit != kByColour;
      show_mode();
    } else if (hit == kFind) {
      found = has_color_set() ? found_entry(by_name, dialog->itemText(kFindField)) : short(-1);
      dialog->setItemText(kFound, found >= 0 ? std::string(color_name(found)) : std::string());
      dialog->setItemEnabled(kOk, found >= 0);
    } else if (hit == kOk && found >= 0 && color_at(found)) {
      edited_colour() = color_at(found)->color;
      total_rgb_change(kEditedColour);
      ShowEntry(found);
      return;
    }
  }
}

void CMDFindColor(const CMDParams&) { find_color(); }

bool open_startup_color_set() {
  const std::string path = default_file();
  // Without a colours folder there is nothing to open.
  if (path.empty()) return true;
  // The workspace's default set that cannot be read stops its set-up (alert 605 names it).
  std::string text;
  if (!file_text(path, text)) return false;
  if (!report(read_color_set_text(text), path)) return false;
  color_set_view().swatch_row_scroll = 0;
  return true;
}
