// The commands that change the current document's selection as a whole: select all (as a
// rectangle), deselect, invert, a rectangle or oval made the selection, the marquee shown or
// hidden, and the script steps that record and replay them.
#pragma once

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;

constexpr short kTokenRectSelection = 25;
constexpr short kTokenMarqueeState = 29;
constexpr short kTokenDeselect = 30;
constexpr short kTokenInvertSelection = 279;
constexpr short kTokenTransformSelection = 285;
// Undo menu texts, the invert's progress title (string list 1) and the marquee's menu category.
constexpr short kRectSelectionMenuText = 25;
constexpr short kInvertSelectionMenuText = 279;
constexpr short kSelectionToPathMenuText = 285;
constexpr short kInvertProgressEntry = 393;
constexpr short kMarqueeMenuCategory = 19;
// Selection modes of the rectangle, oval and shape conversions.
enum SelectionMode : short { kSelectionNew = 0, kSelectionAdd = 1, kSelectionSubtract = 2 };

// The selection drawing mode of the current document: 0 paint anywhere; 1 and 2 obey the
// selection (2 the second way), which also activates the selection and shows its marquee.
void external_set_pencil(short mode);

// The mask of the current document changed within `r`, or anywhere without one: the marquee is
// traced again and the selection bounds follow.
void dirty_selection(Rect const* r);
// Every mask byte m of the current document becomes 255 - m. False when nothing changed (no
// document, no memory: stop alert 11, or cancelled: the mask is as it was).
bool invert_selection(bool undoable);
// Deselect: the selection stays in the mask and paths but is no longer active. Records the step.
void do_selection_none(canvas* doc);

bool make_rect_selection(canvas* doc, Rect const* r, short mode, bool undoable);
bool make_new_rect_selection(canvas* doc, Rect const* r, bool undoable);
void make_new_oval_selection(canvas* doc, Rect const* r);

// Select ▸ All: the whole page as a rectangular selection (the layers dropped first when asked).
void do_selection_all(bool drop_layers_first);
// Select all the layers, or the control points of shapes with a shape tool current.
void do_select_all();
// A script's new frame starts with the whole page selected.
void new_frame_select_all();
// The visible part of the current window becomes the selection (not while the view is rotated).
void sel_window();

// The selection mask becomes selection paths (traced outlines with their holes, one group,
// rendered and selected) as one undo step, and the path adjuster is chosen; only when the
// document has a mask selection and no paths yet. Recorded when an outline was traced.
void do_selection_to_path(canvas* doc);
// The selection (its paths, or the mask) becomes shape layers; only when the document has paths
// or a mask selection.
void do_selection_to_shape(canvas* doc);

void set_marquee_state(canvas* doc, bool show);
// The same, recorded.
void do_set_marquee_state(canvas* doc, bool show);
// Redraws the current window over the working rectangle, grown by 2 pixels.
void remove_marquee();

void rec_rect_selection(Rect const* r, short mode);
void rec_deselect(bool none);
void rec_marquee_state(bool show);
void rec_transform_selection();
void rec_invert_selection();

bool proc_rect_selection(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_deselect(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_marquee_state(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate);
bool proc_invert_selection(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
bool proc_transform_selection(short mode, session_channel* channel, token_header* header, char** text,
                              bool alternate);
