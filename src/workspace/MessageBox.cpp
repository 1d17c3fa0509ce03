/*
 * Shows messages through the host's hooks and returns the answer as a number. The Show overloads
 * settle the text, and ShowInternal picks the button labels, calls the host and maps its reply.
 * Hooks are tested before each call, and with none installed the message goes to stderr.
 */
#include "workspace/MessageBox.h"

#include <cstdio>

#include "base/hooks/HooksRegistry.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "workspace/WorkspaceHost.h"

JOT_HOOKS_RECORD(WorkspaceHostHooks, workspace_host_hooks)
JOT_HOOKS_RECORD(WorkspaceStepHooks, workspace_step_hooks)

namespace {

using Vonti::Tessary::Framework::String::Table;

std::string Utf8(const std::wstring& text) { return TKVStringUTF8(text).ToUTF8(); }

std::string TableText(const std::string& fullKey) { return Utf8(Table::instance().getString(fullKey)); }

struct Buttons {
  const char* first;
  const char* second;  // none for information
};

// Results follow button position, not meaning: 1 is No for kMessageNoYes but Yes for
// kMessageYesNo.
Buttons ButtonsOf(std::uint8_t type) {
  switch (type) {
    case kMessageInfo:
      return {"Dialogs|OK", nullptr};
    case kMessageNoYes:
      return {"Dialogs|No", "Dialogs|Yes"};
    case kMessageYesNo:
      return {"Dialogs|Yes", "Dialogs|No"};
    default:
      return {"Dialogs|OK", "Dialogs|Cancel"};
  }
}

}  // namespace

std::uint8_t MessageBox::Show(const std::string& key, std::uint8_t type) {
  // A key that already names its table, such as "Dialogs|OK", is used whole.
  const std::string fullKey = key.find('|') == std::string::npos ? "Message Boxes|" + key : key;
  return ShowInternal(TableText(fullKey), type);
}

std::uint8_t MessageBox::Show(const std::string& text) { return ShowInternal(text, kMessageInfo); }

std::uint8_t MessageBox::Show(const std::string& text, const std::string& argument) {
  std::string message;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The argument is not scanned again, so a "%s" inside it stays; a lone '%' at the end is
    // copied.
    if (text.compare(i, 2, "%s") == 0) {
      message += argument;
      ++i;
    } else {
      message += text[i];
    }
  }
  return ShowInternal(message, kMessageInfo);
}

std::uint8_t MessageBox::ShowInternal(const std::string& text, std::uint8_t type) {
  const WorkspaceHostHooks& host = workspace_host_hooks();
  if (host.modal_menu_state) host.modal_menu_state(true);
  const std::string caption = TableText("Branding|AppName");
  // Stands when no alert is shown, as if the first button were chosen.
  std::uint8_t result = 1;
  if (host.no_alerts && host.no_alerts()) {
    if (host.log_alert) host.log_alert(text);
  } else if (host.show_alert) {
    const Buttons buttons = ButtonsOf(type);
    const short item = host.show_alert(caption, text, TableText(buttons.first),
                                       buttons.second ? TableText(buttons.second) : std::string());
    // Items 2 and 3 both count as the second button; any other item but 1 gives 3.
    result = item == 1 ? 1 : (item == 2 || item == 3) ? 2 : 3;
  } else {
    // Nowhere to show it: the message still reaches the user's terminal.
    std::fprintf(stderr, "jotterine: %s\n", text.c_str());
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  return result;
}
