/*
 * Runs the naming dialogs for scripts and looks through one shared loop, run_name_dialog. The
 * overloads taking a DialogHost work on std::string; those taking bytes find the current host,
 * call them and convert the answer to a length-prefixed name. Such a buffer must have room for 256
 * bytes, because set_pascal clears all of it.
 */
#include "app/dialogs/ScriptNameDialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/StringTableIds.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/dialogs/DialogHost.h"

namespace {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kNameField = 3;

std::size_t length_of(std::string const& text) { return TKVStringUTF8(text.c_str()).Length(); }
}  // namespace

// Runs a naming dialog whose item 3 starts as `proposal`, fully selected; kOk with the name typed,
// kCancel, or 0 when the dialog cannot be shown.
static int run_name_dialog(platform::DialogHost& host, short id, std::string const& proposal,
                           std::string& name) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, id);
  if (!dialog) return 0;
  dialog->setItemText(kNameField, proposal.empty() ? EntryText(kMessagesList, 6) : proposal);
  dialog->selectText(kNameField, 0, 32767);
  set_arrow_cursor();
  dialog->show();
  for (;;) {
    dialog->setItemEnabled(kOk, !dialog->itemText(kNameField).empty());
    int const hit = dialog->modal(StandardModalFilter());
    std::string const text = dialog->itemText(kNameField);
    // A hit of 0 or less also becomes kCancel, which leaves 0 to mean that the dialog could not be
    // shown.
    if (hit == kCancel || hit <= 0) return kCancel;
    if (hit != kOk || text.empty()) continue;
    // The byte test is separate from the character limit because the length prefix is one byte and
    // holds at most 255. After the alert the typed text stays in the field for correction.
    if (length_of(text) > kScriptNameMaxLength || text.size() > 255) {
      ParamText(std::to_string(kScriptNameMaxLength).c_str(), nullptr, nullptr, nullptr);
      stop_alert(kNameTooLongMessage);
      continue;
    }
    name = text;
    return kOk;
  }
}

// Writes the length, the bytes and zeros up to 256: "Ink" becomes 3, 'I', 'n', 'k', 0 and so on.
// Longer text is cut at 255 bytes.
static void set_pascal(unsigned char* out, std::string const& text) {
  std::memset(out, 0, 256);
  out[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

bool ask_script_name(platform::DialogHost& host, std::string& name) {
  return run_name_dialog(host, kScriptNameDialog, std::string(), name) == kOk;
}

bool ask_look_name(platform::DialogHost& host, std::string& name, short& result) {
  std::string typed;
  // Typed text goes to a separate string, so a cancel returns true with `name` still holding the
  // proposal.
  int const hit = run_name_dialog(host, kLookNameDialog, name, typed);
  if (hit == 0) return false;
  result = static_cast<short>(hit);
  if (hit == kOk) name = typed;
  return true;
}

bool ask_look_name(unsigned char* name, short& result) {
  platform::DialogHost* host = platform::DialogHost::current();
  std::string text(reinterpret_cast<char const*>(name + 1), name[0]);
  if (!host || !ask_look_name(*host, text, result)) return false;
  // On a cancel the caller's buffer is not rewritten; `result` alone tells the two cases apart.
  if (result == kOk) set_pascal(name, text);
  return true;
}

bool ask_script_name(unsigned char* name) {
  platform::DialogHost* host = platform::DialogHost::current();
  std::string text;
  if (!host || !ask_script_name(*host, text)) return false;
  set_pascal(name, text);
  return true;
}
