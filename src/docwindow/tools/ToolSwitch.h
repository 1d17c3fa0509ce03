// Picking a tool: from the toolbox, a tool command, a script or a tool that hands over. set_tool
// prepares what the tool needs and calls new_mode, which records the change, lets the tool
// selector replace the tool, and brings the toolbox and the data sources in line.
#pragma once

#include <array>

#include "framework/DataSource.h"

// The tools the Brush Creator's toolbox shows, by position.
constexpr std::array<short, 6> kBrushCreatorTools = {1, 3, 4, 5, 29, 30};

// Update categories of the toolbox.
constexpr short kToolboxCategory = 147;              // the current tool's name, or an index
constexpr short kBrushCreatorToolboxCategory = 402;  // the position in the Brush Creator toolbox
constexpr short kDirectSelectionToolboxIndex = 13;

void set_tool(short id);
void new_mode(short id);
// The current tool's id less 1.
short get_tool();
// The tools under which the control points of shapes are drawn.
bool shows_control_points(short id);

// A click on toolbox button `index`; in the Brush Creator the index is a position of its toolbox.
void set_tool_toolbox(short index);
// A double-click on a toolbox button, by index or by toolbox name (length-prefixed).
void tool_double_click(short index);
void tool_double_click(unsigned char* name);

// The data sources other palettes watch, made on first use.
Vonti::Tessary::Framework::DataSource<bool>& any_brush_tool_active();
Vonti::Tessary::Framework::DataSource<bool>& any_brush_tool_using_grain_active();
Vonti::Tessary::Framework::DataSource<bool>& dropper_tool_active();
