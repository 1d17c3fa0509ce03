#include "palettes/layers/InfoReadout.h"

#include <algorithm>
#include <initializer_list>

#include "palettes/UpdateTable.h"
#include "picture/hooks/ToolTrackingHooks.h"

namespace palettes {
namespace {

// The Info palette's fields of the pointer position, the size and the two corners.
constexpr short kInfoFields[] = {367, 368, 369, 370};

Rect shown_rect{0, 0, 0, 0};

bool current_tool_in(std::initializer_list<short> tools) {
  auto current = tool_tracking_hooks().current_tool;
  if (!current) return false;
  short const tool = current();
  return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

void show(Rect r, bool redraw) {
  InfoPal_SetSelRect(r);
  for (short category : kInfoFields) update_void_dispatcher(category, redraw);
}

}  // namespace

void InfoPal_SetSelRect(Rect r) { shown_rect = r; }
Rect InfoPal_GetSelRect() { return shown_rect; }

void update_selection_rect_info(Rect r, bool redraw) {
  if (current_tool_in({3, 4, 7, 8})) show(r, redraw);
}

void update_floater_rect_info(Rect r, bool redraw) {
  if (current_tool_in({2, 11, 12})) show(r, redraw);
}

}  // namespace palettes
