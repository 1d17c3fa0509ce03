// Undo and redo: reversing a frame exchanges the live state with the state the frame keeps, so one
// frame serves both directions; paired kinds turn into their partner. Frames of one meta group
// are undone and redone as one step.
#pragma once

#include "framework/DataSource.h"
#include "picture/model/UndoFrame.h"

// The area to redraw after a frame is reversed.
extern Rect undo_redraw;
// A plug-in layer must render again after this step.
extern bool do_pf_rerender;

// Undoes the current document's top frame (or its whole meta group). With `discard` the frames
// are disposed rather than kept for redo, and nothing is redrawn or recorded.
void undo(bool discard);
void redo();
// Reverses one frame in place.
void undo_redo_inner(undo_stack_entry* frame);
// Shrinks a finished pixel frame's saved tiles to what its step changed (see
// IPictureDatabase::compact_undo_tiles): done when the frame leaves the top of the undo stack,
// under a new step or by being undone (`undoing`: a swap follows). The number of tiles given up.
int compact_undo_frame(undo_stack_entry* frame, bool undoing = false);
// Exchanges the frame's saved selection paths with the live ones.
void undo_friskets(undo_stack_entry* frame, bool keep_display, bool swap_display_flags);

// "enable-undo" and "enable-redo": whether the current document's stacks hold a frame.
Vonti::Tessary::Framework::DataSource<bool>& enable_undo_source();
Vonti::Tessary::Framework::DataSource<bool>& enable_redo_source();
void update_undo_redo_state();

// A point to roll back to: the current document's top frame, or the document itself when its
// stack is empty.
void* get_undo_checkpoint();
// Undoes and discards every frame above the checkpoint. False for a checkpoint no longer on the
// stack or when nothing was reversed.
bool revert_to_undo_checkpoint(void* checkpoint);

// The top-level group of `root` containing `p` at any depth; none when `p` stands at the top.
cruiser_group* undo_outermost_enclosing_group(cruiser_group* root, cruiser const* p);
