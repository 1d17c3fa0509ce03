/*
 * Asks for a brush name in a modal loop and gives it back only once it passes both the character
 * test and the length limit. Two places control the OK button: an edit enables or disables it by
 * the characters, then the top of the loop disables it again when the name is too long. Both tests
 * are repeated when OK is chosen, so the caller's string changes only for a name that passed.
 */
#include "app/dialogs/BrushNameDialog.h"

#include <algorithm>
#include <string>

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

// Measured by TKVStringUTF8 and not by size(), which would count the bytes of a UTF-8 name.
std::size_t length_of(std::string const& text) { return TKVStringUTF8(text.c_str()).Length(); }
}  // namespace

// The cast to unsigned char matters where char is signed: the lead byte 0xC3 of an accented letter
// would be negative there and be refused as a control character. An embedded NUL is refused before
// c_str() could cut the name short.
bool brush_name_acceptable(std::string const& name) {
  // The name becomes a folder and a key in category data: control characters are refused too.
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
    return false;
  return TKVStringUTF8(name.c_str()).IsFolderNameCompliant();
}

// The menus are left as they are while it shows: their modal state is the shell's, above these
// dialogs.
bool get_brush_name(platform::DialogHost& host, std::string& name, std::string const& title) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kBrushNameDialog);
  if (!dialog) return false;
  if (!title.empty()) dialog->setTitle(title);
  dialog->setItemText(kNameField, name);
  dialog->selectText(kNameField, 0, 32767);
  set_arrow_cursor();
  dialog->show();
  for (;;) {
    // Has to run after the edit branch below, which looks at characters only: typing a 24th
    // character first enables OK there, and this disables it on the next pass.
    if (length_of(dialog->itemText(kNameField)) > kBrushNameMaxLength) dialog->setItemEnabled(kOk, false);
    int const hit = dialog->modal(StandardModalFilter());
    std::string const text = dialog->itemText(kNameField);
    if (hit == kCancel) return false;
    if (hit == kNameField) {
      dialog->setItemEnabled(kOk, brush_name_acceptable(text));
    } else if (hit == kOk) {
      if (length_of(text) > kBrushNameMaxLength) {
        ParamText(std::to_string(kBrushNameMaxLength).c_str(), nullptr, nullptr, nullptr);
        stop_alert(kBrushNameTooLongMessage);
      } else if (brush_name_acceptable(text)) {
        name = text;
        return true;
      } else {
        // OK stays off until an edit produces an acceptable name.
        dialog->setItemEnabled(kOk, false);
      }
    }
  }
}

bool get_brush_name(std::string& name, std::string const& title) {
  platform::DialogHost* host = platform::DialogHost::current();
  return host && get_brush_name(*host, name, title);
}

bool ask_replace_category_icon() {
  ParamText(EntryText(kMessagesList, kReplaceIconQuestion).c_str(), nullptr, nullptr, nullptr);
  // Every answer but item 2 counts as consent.
  return caution_alrt(kReplaceIconAlert) != kCancel;
}
