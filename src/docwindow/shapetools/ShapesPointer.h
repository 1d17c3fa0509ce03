// The press of the point-editing tools: direct selection, and the path tools with Command (the
// text tool hands its Command presses here). On a text layer that follows a path the press drags
// the path's points, or with Command or Control inside the text the whole text along its path.
// On shapes a press drags the anchor or wing under it, selects (Shift toggles) the anchor, bends
// the segment, selects the shape, or starts a marquee; a press on what is selected drags the
// whole point selection.
#pragma once

struct DocEvent;

// The drag's cursor.
inline constexpr int kPointDragCursor = 143;

// Follows the pointer from the press to the release; true when the press was taken.
bool shapes_pointer_down(DocEvent const& event);
// The add-point and remove-point tools on a text layer that follows a path: a point is added to
// the path there and dragged, or the point there is removed, each one undo step and one script
// step. False, with nothing done, when the current layer is no such text.
bool text_path_add_point_down(DocEvent const& event);
bool text_path_remove_point_down(DocEvent const& event);
// The press of the object mode (Command held): whole shapes are selected and dragged.
void shapes_object_down(DocEvent const& event);
// The selection marquee from the press: whole shapes when `objects`, else anchors and segments.
void shapes_rt_select_down(DocEvent const& event, bool objects);
