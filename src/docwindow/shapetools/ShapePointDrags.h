// The drags of the point tools on shapes: an anchor with its wings, one wing (and on a smooth
// point its partner), a segment bent through the pointer or moved parallel, the corner tool's
// pulled-out wings, and every selected anchor at once. Each drag is one undo step.
#pragma once

#include <cstdint>

struct DocEvent;
class TsryEditArea;
class canvas;
class shape;
struct session_channel;
struct token_header;

// Undo labels (the script tokens' numbers).
constexpr short kOperationWingChange = 191;
constexpr short kOperationCurveMove = 193;
constexpr short kOperationCornerClick = 194;
constexpr short kOperationPointMove = 196;
// The curve_move token: four 16.16 picture coordinates after the header.
constexpr short kTokenCurveMove = 193;

// A handle under the pointer: code 1 the record's anchor, 2 its wing1, 3 its wing2.
struct HandleHit {
  shape* owner = nullptr;   // the top-level shape
  shape* holder = nullptr;  // the shape or member whose record it is
  short index = 0;
  short code = 0;
};
// The handle search, top layer first, every group descended: anchors first, then the wings of
// segments whose wings show, then member outlines. Nothing without an edit area.
bool vpi_search(TsryEditArea* area, canvas* doc, int32_t const* point, HandleHit* hit);

// Drags the anchor or wing under the press; false when the press is not for it (none there, or
// an anchor already selected or pressed with Shift).
bool shapes_vertex_down(DocEvent const& event, bool flag);
// Selects or toggles the anchor under the press; true when there was one, with whether it is now
// selected.
bool hit_in_control_point(DocEvent const& event, bool* now_selected);
// Bends (or moves, when straight) the segment under the press; false when there is none.
bool shapes_curve_down(DocEvent const& event);
// With an event: the live drag. Without one: the step from `from` to `to` at once (playback) on
// the current edit area.
bool do_curve_move(DocEvent const* event, int32_t const* from, int32_t const* to);
// The corner tool: Command hands the press to the point tool's; else corner_click.
void corner_tool_down(DocEvent const& event);
bool corner_click(DocEvent const* event, int32_t const* from, int32_t const* to);

// Drags every selected anchor with its wings; a drag that ends where it started leaves no undo step.
void control_point_trans_down(DocEvent const& event);

void rec_curve_move(int32_t const* from, int32_t const* to);
bool proc_curve_move(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
