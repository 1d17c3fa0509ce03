#include "app/hooks/WorkspaceDialogHooks.h"

#include "app/Prefs.h"
#include "docwindow/TsryEditArea.h"
#include "docwindow/UntitledName.h"
#include "workspace/DialogHooks.h"

namespace app {

namespace {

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
  return true;
}

}  // namespace app
