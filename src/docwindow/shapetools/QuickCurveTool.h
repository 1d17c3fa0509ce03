// The quick curve tool (10): a freehand drag fitted into a bezier shape on release. A drag that
// starts at the selected end anchor of an open shape extends that shape, and closes it when the
// extension comes back to its other end.
#pragma once

#include <cstdint>

#include "docwindow/tools/Tool.h"
#include "scripting/tokens/ScriptHandler.h"

struct DocEvent;
class shape;

// Undo labels of a new curve, an extension and closing.
constexpr short kOperationQuickCurveJoin = 186, kOperationQuickCurve = 187;
constexpr short kTokenQuickCurveData = 187;

// Stores the lasso's selection style when it is 0, 1 or 2.
void set_selstyle(short style);
// The drag, fit and attach of one curve; `style` is the lasso's selection style.
void quick_curve_down(DocEvent const& event, short style);
// Makes the fitted shape (already last in the layer list) part of the document: joined to
// `target` when it starts within the hotspot of its selected end `end_anchor` (`at_start`: the
// target's first record), else kept as a new shape, each one undo step. None without a current
// edit area.
shape* attach_quick_curve_data(shape* made, shape* target, bool at_start, int32_t const* end_anchor);

// The fitted shape packed into the "quick_curve_data" step.
void rec_quick_curve_data(shape const* s);
bool proc_quick_curve_data(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);

class CShapesQuickCurveTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};
