#include "documents/FrameNavigation.h"

#include "documents/DocumentsHooks.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "selection/SelectionCommands.h"
#include "selection/paths/FrisketSet.h"

namespace {

// The stack of a clone source that is a movie other than the painted document, else none.
multiframe_file* clone_movie_stack() {
  if (!picture_state.clone_movie) return nullptr;
  auto* source = dynamic_cast<canvas*>(picture_state.clone_source);
  if (!source || source == canvas::main_buffer) return nullptr;
  return get_frame_stack(source);
}

// The painted stack is about to move: the distance to the clone source is taken once.
void before_painted_frame_moves(multiframe_file const* painted) {
  if (!clone_movie_stack() || !picture_state.awaiting_movie_offset) return;
  picture_state.clone_movie_offset = short(picture_state.clone_source_cur_frame - painted->current_frame);
  picture_state.awaiting_movie_offset = false;
}

void after_painted_frame_moved(multiframe_file const* painted, bool quiet = false) {
  multiframe_file* source = clone_movie_stack();
  if (!source || source == painted) return;
  const long target = long{painted->current_frame} + picture_state.clone_movie_offset;
  if (target < 0 || target > long{source->header.frame_count} - 1) {
    if (!quiet) host_stop_alert(kAlertCloneMovieOutOfFrames);
    return;
  }
  goto_frame(source, short(target), false);
  picture_state.clone_source_cur_frame = source->current_frame;
}

// A move of the current document's stack with the clone-source rule, then the menus.
bool move_current_stack(short index, bool fill) {
  multiframe_file* mf = frame_chan;
  if (!mf) return false;
  before_painted_frame_moves(mf);
  const bool moved = goto_frame(mf, index, fill);
  if (moved) after_painted_frame_moved(mf);
  host_menu_update();
  return moved;
}

// What a frame change does to the document: the selection and the history were the old frame's.
void frame_changed(multiframe_file* mf) {
  canvas* doc = mf->owner_canvas;
  if (!doc) return;
  delete_all_friskets(doc);
  // The marquee is traced for the current document only (a clone-source movie is not).
  if (doc == canvas::main_buffer) dirty_selection(nullptr);
  Rect whole{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &whole);
  if (auto retitle = canvas_hooks().update_window_title; retitle && doc->GetEditArea())
    retitle(doc->GetEditArea());
  discard_undo_stacks(doc);
}

}  // namespace

void take_clone_movie_offset(multiframe_file const* painted) {
  if (painted) before_painted_frame_moves(painted);
}

void goto_frame_unsaved(multiframe_file* mf, short index, bool fill) {
  if (!mf) return;
  establish_frame(mf, index, fill);
  if (mf == frame_chan) frame_window_inval_thumbnails();
  frame_changed(mf);
}

void clone_movie_follows(multiframe_file* painted, short from) {
  if (!painted || !clone_movie_stack() || clone_movie_stack() == painted) return;
  if (picture_state.awaiting_movie_offset) {
    picture_state.clone_movie_offset = short(picture_state.clone_source_cur_frame - from);
    picture_state.awaiting_movie_offset = false;
  }
  after_painted_frame_moved(painted, true);
}

bool goto_frame(multiframe_file* mf, short index, bool fill) {
  if (!save_current_frame(mf)) return false;
  goto_frame_unsaved(mf, index, fill);
  return true;
}

bool frame_goto_start() { return move_current_stack(0, true); }

bool frame_goto_end() {
  multiframe_file* mf = frame_chan;
  if (!mf) return false;
  // The count before the save: from a new frame this is the frame before it.
  return move_current_stack(short(long{mf->header.frame_count} - 1), true);
}

bool frame_page_down() {
  multiframe_file* mf = frame_chan;
  if (!mf || mf->current_frame <= 0) return false;
  return move_current_stack(short(mf->current_frame - 1), true);
}

bool frame_page_up(bool fill) {
  multiframe_file* mf = frame_chan;
  if (!mf || long{mf->current_frame} > long{mf->header.frame_count}) return false;
  return move_current_stack(short(mf->current_frame + 1), fill);
}

bool frame_goto(short index) { return frame_goto(index, true); }

bool frame_goto(short index, bool fill) {
  multiframe_file* mf = frame_chan;
  if (!mf || index < 0 || long{index} >= long{mf->header.frame_count}) return false;
  return move_current_stack(index, fill);
}

void revert_frame() {
  multiframe_file* mf = frame_chan;
  if (!mf || !mf->owner_canvas) return;
  canvas* doc = mf->owner_canvas;
  if (long{mf->current_frame} < long{mf->header.frame_count})
    load_frame_from_file(mf, mf->current_frame, doc);
  Rect whole{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &whole);
}

void update_frames_for_tracing_paper() {
  canvas* doc = canvas::main_buffer;
  multiframe_file* mf = get_frame_stack(doc);
  if (!mf) return;
  // The canvas alone: what it shows is stored, not composited with its layers.
  const std::uint8_t kept = movie_auto_drop;
  movie_auto_drop = 0;
  const bool saved = save_current_frame(mf);
  movie_auto_drop = kept;
  if (!saved) return;
  establish_frame(mf, mf->current_frame, false);
  frame_window_inval_thumbnails();
}

void end_frame_access(canvas* doc) {
  multiframe_file* mf = get_frame_stack(doc);
  if (!mf) return;
  save_current_frame(mf);
  const bool was_current = mf == frame_chan;
  close_multiframe_file(mf);
  free_sheets(mf);
  if (was_current) {
    frame_chan = nullptr;
    host_menu_update();
  }
  delete mf;
  set_frame_stack(doc, nullptr);
}
