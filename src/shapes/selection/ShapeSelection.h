// Shapes made into the selection: one shape for the selection tools, and the Convert to Selection
// command over the selected shapes with its script step.
#pragma once

class canvas;
class shape;
struct session_channel;
struct token_header;

// The script token and undo step of Convert to Selection.
constexpr short kTokenConvertToSelection = 175;
// Stop alert: some selected shapes were open paths and stayed shapes.
constexpr short kAlertOpenShapesStayed = 541;

// The shape's fill outline becomes the selection of `doc` (mode 0 replace, 1 add, 2 subtract) and
// the shape goes: kept for undo with `keep_undo`, else disposed of. False (nothing changed) when
// the path cannot be made.
bool shape_to_selection(canvas* doc, shape* s, short mode, bool keep_undo, bool record);

// Every selected closed shape (in groups too) becomes a selection path of the current document,
// in one undoable step; open shapes stay, with stop alert 541.
void convert_shapes_to_selections();
// A current layer, and a closed shape among the selected ones.
bool convert_shapes_to_selections_legal();
void rec_convert_sel();
// The handler of "convert_to_selection" (see ScriptHandler.h for the modes).
bool proc_convert_sel(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
