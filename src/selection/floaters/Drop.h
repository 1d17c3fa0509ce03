// Dropping layers back into the document: the selected layers, or every layer, composited into the
// document's pixels and taken out of the layer list in one undoable step.
#pragma once

class canvas;
class cruiser;
class picture;

// Menu texts of the two drops' undo frames, and the progress titles (string list 1).
constexpr short kDropMenuText = 89;
constexpr short kDropAllMenuText = 100;
constexpr short kDropProgressEntry = 345;
constexpr short kDropAllProgressEntry = 346;

// A shape or text item that cannot be rasterised for its drop; a shape that Drop All cannot.
constexpr short kAlertCannotRasterize = 11;
constexpr short kAlertDropAllShape = 568;

// Composites one item (a group: its members in order) into `destination`; false when a shape or
// text item cannot be rasterised, `alert` then shown.
bool imprint_item_subroutine(picture* destination, cruiser* item, short alert = kAlertCannotRasterize);
// Empties the document's selection: the mask under its bounds becomes unselected (255), the
// bounds empty, the selection paths go.
void clear_selection(canvas* doc);
// Drops the selected layers into `doc`; with `undoable` one frame (kind 10) takes them and the
// document's pixels under them, so that undo lifts them back. With drop with mask set, the
// selection gives way to the dropped layers' coverage (the old one is kept in the frame).
// Where both the document and a layer have depth planes, the layer's relief is merged by its depth
// method.
void drop(canvas* doc, bool undoable);
// Drops every layer of `doc` (hidden ones are removed without being drawn) in one undo step; the
// groups go into the frame with them.
void drop_all(canvas* doc);
