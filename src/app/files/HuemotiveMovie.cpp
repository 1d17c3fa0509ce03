/*
 * Runs one compiled line of channel operations over each frame of the front movie in turn. The
 * editor supplies the line, which is compiled once and reused; each step loads a frame, evaluates
 * into the canvas, stores the frame and advances the grain. The canvas is the shared workspace, so
 * a frame must be stored before the next is loaded.
 */
#include "app/files/HuemotiveMovie.h"

#include <vector>

#include "app/effects/EffectDialogs.h"
#include "app/files/MovieGrain.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "documents/FrameStackState.h"
#include "effects/core/EffectFrame.h"
#include "effects/huemotive/HuemotiveEvaluator.h"
#include "effects/huemotive/HuemotiveHistory.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"

namespace {

// The clone source's own stack when cloning reads another open movie, else none.
multiframe_file* CloneMovie(canvas* painted) {
  if (!picture_state.clone_movie) return nullptr;
  auto* source = dynamic_cast<canvas*>(picture_state.clone_source);
  if (!source || source == painted) return nullptr;
  return get_frame_stack(source);
}

}  // namespace

void huemotive_movie(HuemotiveEditor editor) {
  canvas* doc = canvas::main_buffer;
  multiframe_file* mf = get_frame_stack(doc);
  if (!doc || !mf || mf != frame_chan || !editor) return;
  std::vector<element> line;
  if (!editor(line)) return;
  const channel_operation* code = nullptr;
  short count = 0;
  if (!parse2(line, &code, &count)) return;
  // Saved only after it compiled, so a faulty line does not get this far.
  save_line_elts(line);
  line.clear();
  multiframe_file* clone = CloneMovie(doc);
  // Stores the canvas before the loop loads other frames over it; if that fails, nothing is run.
  if (!save_current_frame(mf)) return;
  const short started = mf->current_frame;
  reset_frame_grain();
  if (clone) take_clone_movie_offset(mf);
  host_progress_start(kHuemotiveMovieProgress);
  const long frames = long{mf->header.frame_count};
  for (long f = 0; f < frames; ++f) {
    if (clone) {
      const short target = short(f + picture_state.clone_movie_offset);
      // With an offset of 5 and a 10-frame clone movie, f = 4 uses index 9 and f = 5 stops the
      // run. A negative target passes this test.
      if (target >= 0 && long{target} > long{clone->header.frame_count} - 1) {
        host_stop_alert(kAlertCloneMovieOutOfFrames);
        break;
      }
    }
    if (!frame_goto(short(f), false)) break;
    const pic_slice source = make_slice(doc, Rect{0, 0, doc->height, doc->width});
    canvas* below = clone ? clone->owner_canvas : nullptr;
    const pic_slice destination =
        below ? make_slice(below, Rect{0, 0, below->height, below->width}) : pic_slice{};
    // An error stops this frame only: it is stored with the rows it did.
    evaluate(&source, below ? &destination : nullptr, code, count);
    if (effects::aborted) {
      // The flag is shared, so it is cleared here. The break comes before the save, so the loop
      // does not store the interrupted frame.
      effects::aborted = false;
      break;
    }
    doc->changed = true;
    Rect whole{0, 0, doc->height, doc->width};
    inval_picture_rect(doc, &whole);
    if (!save_current_frame(mf)) break;
    advance_frame_grain();
    // Four frames report 0, 0.25, 0.5 and 0.75; the end is signalled by host_progress_done.
    host_progress_report(float(f) / float(frames));
    if (host_test_abort()) break;
  }
  host_progress_done();
  // Back where the run started, also after a stop; a clone movie follows by its offset.
  frame_goto(started, false);
}

void CMDHuemotiveMovie(const CMDParams&) { huemotive_movie(huemotive_edit_dialog); }
