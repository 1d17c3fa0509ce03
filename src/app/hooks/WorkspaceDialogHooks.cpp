#include "app/hooks/WorkspaceDialogHooks.h"

#include "app/menus/CommandBarMenus.h"
#include "app/core/CommandsShortcuts.h"
#include "app/core/Prefs.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/newfile/UntitledName.h"
#include "workspace/DialogHooks.h"
#include "workspace/RecentDocuments.h"
#include "app/shapes/ShapePrefsDialog.h"
#include "shapes/ShapePrefs.h"
#include "shapes/ShapesState.h"

namespace app {

namespace {

constexpr const char* kRecentMenuKey = "MenuFile|Recent";
constexpr const char* kOpenRecentKey = "MenuFile|OpenRecent";

void SetBrushCursor(short kind, bool brushGhost, bool enhancedGhost) {
  prefs.brush_cursor_kind = static_cast<std::uint16_t>(kind);
  prefs.brush_ghost = brushGhost ? 1 : 0;
  prefs.enhanced_brush_cursor = enhancedGhost ? 1 : 0;
  init_cursors();
}

}  // namespace

bool installApplicationDialogs(AppContext&, std::string&) {
  WorkspaceDialogHooks& hooks = workspace_dialog_hooks();
  hooks.untitled_name = get_untitled_name;
  hooks.show_scroll_bars = TsryEditArea::EditAreasShowScrollBars;
  hooks.set_brush_cursor = SetBrushCursor;
  // Looked up without making a record: the submenu may not be in the command bars.
  hooks.recent_menu = []() -> platform::Menu* {
    const auto found = g_menuMap.find(kRecentMenuKey);
    return found == g_menuMap.end() ? nullptr : found->second.menu;
  };
  hooks.open_recent_item = []() -> const void* { return CSCKManager::GetItem(kOpenRecentKey); };
  hooks.shape_preferences = [] {
    // The panel's boxes change the record as they are ticked: it is kept however the panel ends.
    shape_prefs_dialog(shapes_preferences);
    save_shape_prefs();
  };
  // The menus and the stored sources are there: the recent documents go into their submenu.
  add_recent_documents_list_to_menu();
  return true;
}

}  // namespace app
