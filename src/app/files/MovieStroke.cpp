/*
 * Replays the kept stroke across the current movie, one piece of its points for each frame. The
 * shown frame is stored first, then each frame is loaded, given its drawing targets, painted and
 * stored before the next one replaces it in the canvas. Playback flags and the stroke's offset are
 * changed for the run and restored by a scope object.
 */
#include "app/files/MovieStroke.h"

#include <vector>

#include "app/files/MovieGrain.h"
#include "app/files/MovieStrokePieces.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "raster/BrushState.h"
#include "strokes/DrawingTarget.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeReplay.h"
#include "strokes/StrokeUpdates.h"

namespace {

// Stroke playback on and the kept stroke back where it was drawn while the frames are painted.
class StrokeAtItsPlace {
 public:
  // The old flags are copied before they are overwritten; the destructor reverses the offset and
  // puts both back, so the early returns after construction need no cleanup of their own.
  StrokeAtItsPlace() : kept_playback(stroke_playback), kept_output(draw_in_output_point) {
    stroke_playback = true;
    draw_in_output_point = true;
    unoffset_stroke(true);
  }
  ~StrokeAtItsPlace() {
    unoffset_stroke(false);
    stroke_playback = kept_playback;
    draw_in_output_point = kept_output;
  }
  StrokeAtItsPlace(StrokeAtItsPlace const&) = delete;
  StrokeAtItsPlace& operator=(StrokeAtItsPlace const&) = delete;

 private:
  bool kept_playback, kept_output;
};

}  // namespace

bool multiframe_play_stroke(std::int32_t overlap) {
  multiframe_file* mf = frame_chan;
  canvas* doc = mf ? mf->owner_canvas : nullptr;
  // A stroke still being recorded is refused, as is an empty one.
  if (!doc || stroke_record || !stroke_array || nstroke <= 0) return false;
  if (!save_current_frame(mf)) return false;
  const short shown = mf->current_frame;
  CloneSourceSaver clone;
  // Declared after the clone saver and so destroyed before it: the stroke is offset again and the
  // flags restored first.
  StrokeAtItsPlace placed;
  if (!set_drawing_buffer()) {
    host_stop_alert(kAlertNoDrawingTarget);
    return false;
  }
  if (!prepare_stroke_replay(0, 0, 0, 0, BSR.cur_color)) return false;
  reset_frame_grain();
  // One piece comes back for each frame, so the index of a piece is also its frame number.
  const std::vector<StrokePiece> pieces = stroke_pieces(nstroke, long{mf->header.frame_count}, overlap);
  bool complete = true;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // The canvas now holds another frame: its targets are chosen again.
    if (!frame_goto(short(i), false) || !set_drawing_buffer()) {
      complete = false;
      break;
    }
    replay_stroke_range(pieces[i].first, pieces[i].end);
    doc->changed = true;
    if (!save_current_frame(mf)) {
      complete = false;
      break;
    }
    advance_frame_grain();
  }
  // Runs after a failed pass too; the scope objects are still alive here and end only on return.
  frame_goto(shown, false);
  return complete;
}

void CMDApplyBrushStrokeToMovie(const CMDParams&) {
  if (frame_chan) multiframe_play_stroke(kStrokeMovieOverlap);
}
