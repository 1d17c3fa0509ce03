// Closing the selected open curves (legacy command 64, the shape context menu, the
// "quick_curve_close" step), and stepping the one selected control point along its shape (Home,
// End, Page Down, Page Up under the point tools).
#pragma once

#include "scripting/tokens/ScriptHandler.h"

class cruiser;
class shape;

// Closes every selected open shape of the main document, each one undo step and one step recorded.
void quick_curve_close();
// An open shape of two anchors or more gets a straight closing segment and the closing fill and
// stroke of the pen tools; others are left alone.
void close_curve_proc(cruiser* item);
// The closing segment alone (a straight one to the first anchor): no undo step, no paint, no step
// recorded. False, nothing changed, for a closed shape or one of fewer than two anchors.
bool close_open_path(shape* s);

// The one selected control point of the main document moves to the shape's first record, its
// last, the next (staying on the last) or the previous (staying on the first); nothing unless
// exactly one is selected.
void quick_curve_start_point();
void quick_curve_end_point();
void quick_curve_next_point();
void quick_curve_prev_point();

void rec_quick_curve_close();
bool proc_quick_curve_close(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);
