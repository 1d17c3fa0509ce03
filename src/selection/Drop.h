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

// Composites one item (a group: its members in order) into `destination`; false when a shape or
// text item cannot be rasterised.
bool imprint_item_subroutine(picture* destination, cruiser* item);
// Drops the selected layers into `doc`; with `undoable` one frame (kind 10) takes them and the
// document's pixels under them, so that undo lifts them back.
void drop(canvas* doc, bool undoable);
// Drops every layer of `doc` (hidden ones are removed without being drawn) in one undo step; the
// groups go into the frame with them.
void drop_all(canvas* doc);
