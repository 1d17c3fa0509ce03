/*
 * Translates between tool ids and a group with an index in it, and remembers the last index picked
 * in each group. Setters lead to set_group_subtool, which switches the tool through set_tool and
 * then records the index in tool_state(). Getters read that record; get_subtool and set_subtool
 * first find the group from the selector's current tool.
 */
#include "docwindow/tools/ToolSubtools.h"

#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerVisitors.h"

namespace {

// The group sizes a "sub_tool" line is read with, by tool.
struct ParseLimit {
  std::array<short, 12> tools;
  short size;
};
// Kept apart from kSubtoolGroups: tools 14 to 18 and 32 are read with size 5, so indexes 0 to 4,
// which stand for tools 14 to 18.
constexpr ParseLimit kParseLimits[] = {
    {{2, 8, 9, 10, 11, 12, 19, 20, 24, 25, 30, 31}, 2},
    {{3, 4, 5}, 3},
    {{21, 22, 23}, 3},
    {{14, 15, 16, 17, 18, 32}, 5},
};

}  // namespace

ToolState& tool_state() {
  // Zero-initialised, so every group starts out remembering its first index.
  static ToolState state;
  return state;
}

std::optional<SubtoolGroup> subtool_group_of(short id) {
  // Unused member places hold 0, so id 0 would otherwise match the padding of the first group.
  if (id <= 0) return std::nullopt;
  for (short g = 0; g < kSubtoolGroupCount; ++g)
    for (short member : kSubtoolGroups[std::size_t(g)].members)
      if (member == id) return SubtoolGroup(g);
  return std::nullopt;
}

short get_subtool() {
  const auto group = subtool_group_of(CToolSelector::CurrentTool());
  return group ? tool_state().subtool[std::size_t(*group)] : 0;
}

void set_group_subtool(SubtoolGroup group, short index) {
  // Pen index 1 gives 9 + 1 = 10. The index is only added, not checked, so callers must keep it
  // within the group.
  const short id = short(kSubtoolGroups[std::size_t(group)].first + index);
  if (CToolSelector::CurrentTool() == id) return;
  set_tool(id);
  tool_state().subtool[std::size_t(group)] = index;
  // Selected layers are invalidated only for the pointer group, and only while there is a main
  // buffer.
  if (group == kPointerGroup && canvas::main_buffer) for_all_selected_floaters(do_floater_inval);
}

void set_subtool(short index) {
  // An index has no meaning without a group, so a current tool outside the groups makes this call
  // do nothing.
  const auto group = subtool_group_of(CToolSelector::CurrentTool());
  if (!group) return;
  set_group_subtool(*group, index);
  if (*group != kPointerGroup) return;
  // The selection's handles show under the pointer group's tools.
  if (TsryEditArea* area = TsryEditArea::GetCurrent())
    if (auto show = tool_hooks().set_frisket_hotspot_display) show(area, true);
  host_menu_update();
}

// Reads the remembered index whatever tool is current, unlike get_subtool.
short get_pointer_subtool() { return tool_state().subtool[kPointerGroup]; }
short get_rect_subtool() { return tool_state().subtool[kRectangleGroup]; }
short get_pen_subtool() { return tool_state().subtool[kPenGroup]; }
short get_oval_subtool() { return tool_state().subtool[kOvalGroup]; }
short get_scissors_subtool() { return tool_state().subtool[kScissorsGroup]; }
short get_page_subtool() { return tool_state().subtool[kPageGroup]; }
// Switches to the group's tool even from a tool outside the group.
void set_pointer_subtool(short index) { set_group_subtool(kPointerGroup, index); }
void set_rect_subtool(short index) { set_group_subtool(kRectangleGroup, index); }
void set_pen_subtool(short index) { set_group_subtool(kPenGroup, index); }
void set_oval_subtool(short index) { set_group_subtool(kOvalGroup, index); }
void set_scissors_subtool(short index) { set_group_subtool(kScissorsGroup, index); }
void set_page_subtool(short index) { set_group_subtool(kPageGroup, index); }

short subtool_parse_limit(short tool) {
  // The rows are padded with 0, so tool 0 would otherwise be found in the padding and get a
  // group's size.
  if (tool <= 0) return 1;
  for (const ParseLimit& row : kParseLimits)
    for (short t : row.tools)
      if (t == tool) return row.size;
  return 1;
}
