#include "app/hooks/WorkspaceDialogHooks.h"

#include "app/menus/CommandBarMenus.h"
#include "app/core/CommandsShortcuts.h"
#include "app/core/Prefs.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/newfile/UntitledName.h"
#include "app/AppleEvents.h"
#include "app/base/AppleEventTargets.h"
#include "app/files/FileCommands.h"
#include "app/files/Templates.h"
#include "app/menus/MenuChoices.h"
#include "app/windows/ViewCommands.h"
#include "workspace/PrefsDialogData.h"
#include "workspace/DialogHooks.h"
#include "workspace/WelcomeDialog.h"
#include "workspace/WelcomeHooks.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/web/Honeyglaze.h"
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
  // The welcome window: its preference fields, its queued action after it is gone, and what the
  // menus and the program's own requests reach of it.
  WelcomeHooks& welcome = welcome_hooks();
  welcome.show_at_launch = [] { return &prefs.welcome_at_launch; };
  welcome.first_time = [] { return &prefs.welcome_first_page; };
  welcome.featured_artist_index = [] { return &prefs.welcome_page_number; };
  welcome.tutorial_index = [] { return &prefs.tutorial_counter; };
  welcome.post_queued_action = [] {
    SendAppleEvent(kProgramEventClass, EventCode("qact"), EventCode("null"), nullptr, 0);
  };
  welcome.new_document = [] { CMDNewFile(CMDParams(0, 0, true)); };
  welcome.open_document = [] { CMDOpenFile(CMDParams(0, 0, true)); };
  welcome.output_preview_options = [] { CMDOutputPreviewOptions(CMDParams(0, 0, true)); };
  welcome.preferences = [](short page) { activate_prefs_dialog(page); };
  welcome.html_help = [](short index) { do_html_help(601, index, false); };
  welcome.open_file = [](const std::string& path) {
    if (auto open = apple_event_targets().auto_open_file) open(path, false);
  };
  welcome.open_template = [](const std::string& path) { app::open_template_with_path(path); };
  apple_event_targets().do_welcome_screen = do_welcome_screen;
  apple_event_targets().dispose_welcome_screen = [] { dispose_welcome_screen(); };
  apple_event_targets().do_queued_action = CWelcomeDialog::DoQueuedAction;
  // The menus and the stored sources are there: the recent documents go into their submenu.
  add_recent_documents_list_to_menu();
  return true;
}

bool prepareWelcome(AppContext&, std::string&) {
  prep_welcome();
  const auto noAlerts = workspace_host_hooks().no_alerts;
  if (prefs.welcome_at_launch && !(noAlerts && noAlerts()))
    SendAppleEvent(kProgramEventClass, EventCode("welc"), EventCode("null"), nullptr, 0);
  return true;
}

void closeWelcome() {
  dispose_welcome_screen();
  Honeyglaze::finalize();
}

}  // namespace app
