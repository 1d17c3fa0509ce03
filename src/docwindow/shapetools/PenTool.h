// The pen tool (9): each press adds an anchor at the pointer, a drag before the release pulls out
// its wings; a press on the first anchor closes the path, on the last makes it a cusp, on an end
// of another open path continues that path. Delete takes back the end point just drawn.
#pragma once

#include <cstdint>

#include "docwindow/tools/Tool.h"

struct DocEvent;
class TsryEditArea;
class canvas;
class shape;

// Cursors of the pen and quick-curve tools.
constexpr int kPenCursor = 141, kPenDragCursor = 143, kQuickCurveEndCursor = 151, kPenCloseCursor = 152,
              kPenContinueCursor = 153, kQuickCurveCursor = 212;
// Undo labels.
constexpr short kOperationPenNewPath = 189, kOperationPenPoint = 190, kOperationDeleteBack = 192;

// Command hands the press to the direct selection's pointer; else do_pen_down.
void shapes_pen_down(DocEvent const& event);
// With an event the press and its drag (`from` and `to` are not read). Without one (playback)
// the press at `from` on the current edit area and the drag as one step to `to`; nothing
// without an edit area. Records one pen_point step; false when nothing was done.
bool do_pen_down(DocEvent const* event, int32_t const* from, int32_t const* to);
// The cursor while the pointer moves over the document unpressed; `quick_curve` chooses the
// quick-curve tool's set. Answers the number set.
int set_shapes_cursor(DocEvent const& event, bool quick_curve);
// Deletes the end point of the path being drawn (the one selected end anchor of an open path);
// false when that does not apply.
bool delete_last_shapes_point(TsryEditArea* area);
// Delete and Clear while the pen or quick curve is current on a shape (or text) layer: the end
// point drawn goes. True when the command is the pen's (whether or not a point went).
bool pen_tools_delete(TsryEditArea* area);

// The one selected anchor when it is an end (record 0 or the last) of a plain open shape.
bool selected_open_end(canvas* doc, shape** s, short* index);
// Reverses the anchors of an open path, so that its first becomes its last.
void reverse_open_path(shape* s);

class CShapesPenTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};
