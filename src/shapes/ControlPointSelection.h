// The selection of shape points: it lives in the points' own flag bits, and a shape layer counts as
// selected in the layers list exactly when some point of it is selected (an anchor, or a segment
// whose wings show). The layers list selects and deselects all points of a layer through the
// picture's hooks; a press of a point tool ends with the scan that brings the layers' selected
// flags in step, recorded as its own script step.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

class canvas;
class cruiser;
class cruiser_group;
class shape;

// The token of the scan (header only).
inline constexpr short kTokenControlPointScan = 255;

// Some point of the shape (or a compound member) has its anchor selected or its wings shown.
bool any_selected_cpts_in(shape const* s);
// The same for any shape of the group, at every depth.
bool any_selected_cpts_in_group(cruiser_group const* g);
// Every anchor of the shape (members too) selected, the closing copy included.
bool all_points_selected(shape const* s);

// Clears the anchor and wing bits of every point of every shape of the group, at every depth; the
// layers' selected flags wait for the next scan.
void clear_all_selected_bits(cruiser_group* g);
// Selects every anchor of a shape (a group: of its shapes), clearing the wings; deselects clears
// both. Installed into the picture's hooks: the layers list calls them as layers are selected.
void select_all_control_points_of(cruiser* item);
void deselect_all_control_points_of(cruiser* item);

// True when the current tool edits points: direct selection (14, or 32), or one of the path tools
// with the Command key in `modifiers` (the lasso 5, pen 9, quick curve 10, rectangle 11, oval 12,
// scissors 15, add point 16, remove point 17, corner 18).
bool using_direct_select_tool(short tool, bool command_key);

// Sets each layer's selected flag of the document to whether it holds a selected point (other
// layers: false); when one changed, makes the first selected layer current (none when there is
// none) and refreshes the lists and menus. Always records the scan token. True when a flag changed.
bool control_point_shape_selection_scan(canvas* doc);
void rec_control_point_scan();
bool proc_control_point_scan(short mode, session_channel* channel, token_header* header, char** text,
                             bool alternate);
std::span<const script_handler> control_point_script_handlers();

// Installs the select and deselect hooks.
void install_control_point_selection();
