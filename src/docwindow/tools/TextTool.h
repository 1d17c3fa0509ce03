// The text tool (tool 13): a press in the current text layer's box places the caret or selects,
// a press elsewhere makes a new text layer there; typed keys edit the current text layer, and the
// idle pass blinks its caret.
#pragma once

#include <cstdint>

#include "docwindow/tools/Tool.h"

class canvas;
class text_cruiser;
struct DocEvent;
struct Point;
class TsryEditArea;
namespace platform {
struct Event;
}

// The text tool's number.
inline constexpr short kTextToolNumber = 13;
// The undo menu text of a new text layer.
inline constexpr short kUndoTextEntry = 309;

class CanvasTransforms;

void text_layer_down(DocEvent const& event);
// A new text layer at a 16.16 picture point (x then y) through a view's transforms, made as a
// press of the tool makes one: one undo step, its "text_create" step recorded, the current layer
// with the property bar's font, size and alignment. False when it cannot be made.
bool make_text_layer_at(canvas* doc, int32_t const* at, CanvasTransforms* view);
// The caret's blink while the current layer is a selected text layer and the text tool is chosen.
void text_loop(canvas* doc);

// The body and shadow coverage of one picture pixel as the edit area shows it: the window pixel pt,
// the layer at its drag offset when atDragOffset is set or it is selected.
void compute_text_mask_pixels(TsryEditArea& area, text_cruiser* t, unsigned char* body, unsigned char* shadow,
                              bool& shadowOutside, Point const& pt, bool atDragOffset);

// The keys of the text tool; each does nothing unless the current layer is a selected text layer.
void insert_text_character(canvas* doc, char c, char lead);
void delete_text_character(canvas* doc);
void text_tool_return(canvas* doc);
void text_arrow_key(canvas* doc, char arrow);
void text_arrow_key_select(canvas* doc, char arrow);
// A key press for the text tool: true when it was taken (typing, Return, Backspace, arrows).
bool text_tool_key(canvas* doc, platform::Event const& event);

class CTextTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnMouseMove(DocEvent const& event) override;
  void OnMouseUp(DocEvent const& event) override;
  void BeginTool(short previousTool) override;
};
