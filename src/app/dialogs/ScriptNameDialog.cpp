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

bool ask_script_name(platform::DialogHost& host, std::string& name) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kScriptNameDialog);
  if (!dialog) return false;
  dialog->setItemText(kNameField, EntryText(kMessagesList, 6));
  dialog->selectText(kNameField, 0, 32767);
  set_arrow_cursor();
  dialog->show();
  for (;;) {
    dialog->setItemEnabled(kOk, !dialog->itemText(kNameField).empty());
    int const hit = dialog->modal(StandardModalFilter());
    std::string const text = dialog->itemText(kNameField);
    if (hit == kCancel || hit <= 0) return false;
    if (hit != kOk || text.empty()) continue;
    if (length_of(text) > kScriptNameMaxLength || text.size() > 255) {
      ParamText(std::to_string(kScriptNameMaxLength).c_str(), nullptr, nullptr, nullptr);
      stop_alert(kNameTooLongMessage);
      continue;
    }
    name = text;
    return true;
  }
}

bool ask_script_name(unsigned char* name) {
  platform::DialogHost* host = platform::DialogHost::current();
  std::string text;
  if (!host || !ask_script_name(*host, text)) return false;
  std::memset(name, 0, 256);
  name[0] = static_cast<unsigned char>(std::min<std::size_t>(text.size(), 255));
  std::memcpy(name + 1, text.data(), name[0]);
  return true;
}
