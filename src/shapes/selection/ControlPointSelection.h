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
struct control_point;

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

// The segment leaving the anchor changes with the drag under way (redraw, undo and bounds only).
inline constexpr uint32_t kSegmentAffected = 0x400000;

// --- Counting and searching ---------------------------------------------------------------------

// The last count of selected anchors: how many (stopping at 5) and the first four in layer order.
struct SelectedPointCount {
  short cps_count = 0;
  shape* cps_shape[4] = {nullptr, nullptr, nullptr, nullptr};
  short cps_index[4] = {0, 0, 0, 0};
};
SelectedPointCount& selected_point_count();
// Counts the selected anchors of every shape of the list, bottom first, members after their owner;
// callers set cps_count to 0 first. False (nothing counted) without a list.
bool control_point_scan(cruiser_group* g);
void control_point_shape_scan(shape* s);

// Some anchor of the shape (members too) is selected.
bool shape_contains_selected_curves(shape const* s);
bool shape_contains_affected_curves(shape const* s);

// Whether a shape takes part in picks at all: not hidden, not locked, with points.
bool shape_pickable(shape const* s);

// The anchor search: the first anchor, bottom layer first, whose hotspot (5 screen pixels of
// `one_pixel` each) holds `point`.
struct AnchorHit {
  shape* owner = nullptr;   // the top-level shape
  shape* holder = nullptr;  // the shape or member whose record it is
  short index = 0;
};
bool search_control_points(cruiser_group* g, int32_t const* point, int32_t one_pixel, AnchorHit* hit);

// The outline pick: the first shape of the list (bottom first) whose outline passes within reach
// of `point`, flattened at `tolerance` (16.16 picture units; callers pass 2 screen pixels).
struct PathHit {
  shape* owner = nullptr;
  shape* member = nullptr;  // the shape or member holding the segment
  short index = 0;          // the segment's record
  int32_t t = 0;            // 16.16, 0 to 1.0
};
bool rt_pick_path(cruiser_group* g, int32_t const* point, int32_t tolerance, int32_t one_pixel, PathHit* hit);
bool rt_pick_p_shape(shape* s, int32_t const* point, int32_t tolerance, int32_t one_pixel, PathHit* hit);
// The topmost filled shape whose filled area holds the point; groups searched the same way.
shape* rt_pick_inside_shape(cruiser_group* g, int32_t const* point);
// Whether a press at `point` hits the shape: an anchor, else its outline.
bool pt_hit_shape(int32_t const* point, shape* s, int32_t one_pixel);

// --- Selection changes --------------------------------------------------------------------------

// Starts a pick: with neither `shift` nor `keep` every point of the document is deselected; then
// every segment loses its affected bit.
void shape_pickstart(bool shift, bool keep, canvas* doc);
// Toggles (during a shift pick) or sets the anchor's or the segment's bit, marking it affected.
void selcpt(control_point* cp);
void selcurve(control_point* cp);
// selcpt on every anchor of the shape and its members.
void selshape(shape* s);
// Whether the pick toggles.
bool pick_toggles();

// Every anchor of every shape of the document selected (wings hidden), the shape layers selected.
void select_all_control_points(canvas* doc);
void deselect_all_control_points(canvas* doc);
// Select All under the point tools: every anchor, then the layers' scan.
void select_all_points_command(canvas* doc);
// After a pick: redraws the picture area of the shapes with affected segments.
void pick_inval(canvas* doc);

// Marquee picks (16.16 picture box: left, top, right, bottom): point mode selects anchors inside
// and segments the box meets; object mode selects the shapes the box touches.
void pick_control_points_within(cruiser_group* g, int32_t const* box);
void pick_shapes_within(cruiser_group* g, int32_t const* box);
// Whether the segment from a to b meets the box.
bool segment_meets_box(control_point const* a, control_point const* b, int32_t const* box);

// --- Moving -------------------------------------------------------------------------------------

// A segment is affected when the anchor at either end is selected; others lose the bit.
void set_affected_curves(cruiser_group* g);
// Each selected anchor moves with its outgoing wing, and the incoming wing of each selected anchor
// with it; closing copies are rewritten.
void move_selected_control_points(cruiser_group* g, int32_t const* delta);
void move_shape_selected_points(shape* s, int32_t const* delta);
// New bounds for the shapes with affected segments and the top-level groups that hold them.
void update_cp_bounds(cruiser_group* g);
// The box (16.16) of the shapes with affected segments, bounds and wings; false when none.
bool compute_affected_shape_inval(cruiser_group* g, int32_t* box);
// Keeps the points of every shape with an affected segment in the open undo frame.
void add_affected_shape_data_swaps(cruiser_group* g);
// Moves the selected anchors by a 16.16 delta at once (arrow keys, playback): bounds, redraw,
// menus; no undo frame of its own.
void move_control_points(canvas* doc, int32_t const* delta);

// For every shape with a selected anchor: shape_fn(shape, true), point_fn(shape, index) for each
// selected anchor, shape_fn(shape, false). Members after their owner; shape_fn may be none.
void for_all_selected_cpts(cruiser_group* g, void (*point_fn)(shape*, short), void (*shape_fn)(shape*, bool));

// Rewrites the closing copy (record point_count) from record 0.
void rewrite_closing_copy(shape* s);

// Installs the select and deselect hooks.
void install_control_point_selection();
