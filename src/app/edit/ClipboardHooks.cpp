#include "app/edit/ClipboardHooks.h"

#include "docwindow/input/EditKeyActions.h"
#include "docwindow/input/EditWindowTokens.h"
#include "docwindow/tools/ToolSelector.h"
#include "documents/DocumentsHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "shapes/pathedit/PathEdit.h"

namespace app {

namespace {

// The tools whose Clear acts on the shape's points or on the selection paths: the lasso and the
// pen tools delete the last point drawn, the direct selection tools the selected points, the path
// adjuster the paths.
constexpr short kPointTools[] = {5, 8, 9, 10, 14, 32};
constexpr short kDirectSelectionTools[] = {14, 32};
constexpr short kTextTool = 13;

bool editsPoints(short tool) {
  for (short t : kPointTools)
    if (t == tool) return true;
  return false;
}

}  // namespace

bool direct_selection_current() {
  const short tool = CToolSelector::CurrentTool();
  for (short t : kDirectSelectionTools)
    if (t == tool) return true;
  return false;
}

void clear_shape_layer_by_tool(canvas* doc) {
  if (!doc) return;
  const short tool = CToolSelector::CurrentTool();
  if (direct_selection_current()) {
    kill_control_points(doc, true);
    return;
  }
  if (editsPoints(tool)) return;
  do_pixel_delete(doc, false, false);
  rec_backspace(false);
  if (tool == kTextTool) {
    host_mask_list_reset();
    host_flo_reset(true);
  }
}

void install_clipboard_hooks() { documents_hooks().clear_shape_layer = clear_shape_layer_by_tool; }

}  // namespace app
