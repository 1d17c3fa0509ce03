// Moving between the frames of a frame stack: the canvas is stored back, the new frame loaded with
// its neighbours, and the selection and the undo history dropped, since they belonged to the frame
// left. Home, End, Page Up and Page Down and script playback into a movie come here.
#pragma once

class canvas;
struct multiframe_file;

// Alert 265: a clone-source movie has no frame where the painted one moved to.
inline constexpr short kAlertCloneMovieOutOfFrames = 265;

// Saves the current frame, then establishes `index`; false (nothing changed) when the save fails.
bool goto_frame(multiframe_file* mf, short index, bool fill);
// The same without storing the canvas first (after frames moved in the file, after playback).
void goto_frame_unsaved(multiframe_file* mf, short index, bool fill);

// Frames of `painted` moved in its file (from frame `from`, now on its current frame): a
// clone-source movie follows by the same distance, without the alert when it has no such frame.
void clone_movie_follows(multiframe_file* painted, short from);

// Navigation on the current document's stack; each keeps a clone-source movie in step and
// updates the menus. End lands on the last stored frame; Page Up past the last starts a new one.
bool frame_goto_start();
bool frame_goto_end();
bool frame_page_down();
bool frame_page_up(bool fill);
// Goes to `index` of the current stack with the clone-source rule (Go To Frame, thumbnail clicks).
bool frame_goto(short index);
// The same with the new frame's fill chosen (script playback over a movie goes with fill off).
bool frame_goto(short index, bool fill);

// A clone-source movie awaiting its distance to the painted stack takes it now (before a run
// over the painted stack's frames).
void take_clone_movie_offset(multiframe_file const* painted);

// Reloads the current frame into the canvas (File ▸ Revert of a frame stack).
void revert_frame();
// Tracing paper (or what the onion skin depends on) changed: the sheets are loaded again.
void update_frames_for_tracing_paper();
// A document window closes: its frame is stored, its stack closed and freed.
void end_frame_access(canvas* doc);
