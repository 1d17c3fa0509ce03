// Subtool groups: tools that share one toolbox slot. Each group remembers which member was
// chosen last; picking a group's member by index selects the group's first tool plus the index.
#pragma once

#include <array>
#include <optional>

enum SubtoolGroup : short {
  kPointerGroup,
  kRectangleGroup,
  kPenGroup,
  kOvalGroup,
  kScissorsGroup,
  kPageGroup,
  kSubtoolGroupCount
};

struct SubtoolGroupRow {
  std::array<short, 6> members;  // the tools of the group (0 after the last)
  short first;                   // index i selects tool first + i
};
constexpr std::array<SubtoolGroupRow, kSubtoolGroupCount> kSubtoolGroups = {{
    {{2, 8}, 2},
    {{3, 4, 5}, 3},
    {{9, 10}, 9},
    {{11, 12}, 11},
    {{14, 15, 16, 17, 18, 32}, 14},
    {{23, 30, 31}, 30},
}};

// The chosen index of each group, for the whole run.
struct ToolState {
  std::array<short, kSubtoolGroupCount> subtool{};
};
ToolState& tool_state();

// The group tool `id` belongs to, if any.
std::optional<SubtoolGroup> subtool_group_of(short id);

// The remembered index of the current tool's group (0 outside the groups).
short get_subtool();
// Picks member `index` of the current tool's group.
void set_subtool(short index);
// Picks member `index` of `group`: nothing when that tool is current already.
void set_group_subtool(SubtoolGroup group, short index);

short get_pointer_subtool();
short get_rect_subtool();
short get_pen_subtool();
short get_oval_subtool();
short get_scissors_subtool();
short get_page_subtool();
void set_pointer_subtool(short index);
void set_rect_subtool(short index);
void set_pen_subtool(short index);
void set_oval_subtool(short index);
void set_scissors_subtool(short index);
void set_page_subtool(short index);

// The number of indexes a "sub_tool" text line may give for a tool: its group's size as the
// script reader knows it; 1 (only index 0) for a tool outside the groups.
short subtool_parse_limit(short tool);
