#include "app/hooks/plugins/PluginHooks.h"

#include <string>

#include "app/commands/CommandsLabels.h"
#include "app/dialogs/Cursor.h"
#include "base/CursorData.h"
#include "builtins/frame/BuiltinHooks.h"
#include "platform/backends/Backend.h"

namespace app {

void install_builtin_plugin_hooks() {
  BuiltinPluginHooks& h = builtin_plugin_hooks();
  h.ui_item_text = [](const char* key, std::u32string& text) {
    std::wstring label;
    if (!GetUIItemString(key, label) || label.empty()) return false;
    text.assign(label.begin(), label.end());
    return true;
  };
  h.has_cursor = [](int id) { return CCursor::load_cursor(id) != nullptr; };
  h.show_cursor = [](int id) { CCursor::set_cursor(id); };
  h.show_busy_cursor = [] {
    // The system's own wait cursor: the backend shows it for the watch's number.
    if (platform::Backend* backend = CCursor::ShownOn()) {
      platform::CursorPicture busy;
      busy.id = CCursor::kWait;
      backend->setCursor(busy);
    }
  };
}

}  // namespace app
