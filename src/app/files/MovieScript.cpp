/*
 * Plays one script on every frame of the current movie, loading a frame into the movie's canvas,
 * playing, and storing it before the next is loaded. The playback's own frame saving is switched
 * off for the run and put back on the way out. The grain state is reset before the loop and moved
 * after each stored frame.
 */
#include "app/files/MovieScript.h"

#include <string>

#include "app/files/MovieGrain.h"
#include "app/scripts/SessionLibraryDialog.h"
#include "docwindow/view/TsryEditArea.h"
#include "selection/SelectionEffect.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "framework/StringTable.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "platform/dialogs/DialogHost.h"
#include "scripting/Playback.h"

namespace fw = Vonti::Tessary::Framework;

namespace {

// Played once through, without the progress display of its own.
constexpr short kPlayOnceQuietly = 3;

}  // namespace

bool apply_session_to_movie(short script) {
  multiframe_file* mf = frame_chan;
  canvas* doc = mf ? mf->owner_canvas : nullptr;
  if (!doc) return false;
  // The frames are stored here, one a pass, not by the playback's frame output.
  bool& saving = playback_globals().save_frames_on_playback;
  // Every return below this point has to put the kept value back, the early one included.
  const bool kept = saving;
  saving = false;
  // The loop loads other frames into the same canvas, so the shown frame is stored before it
  // starts.
  if (!save_current_frame(mf)) {
    saving = kept;
    return false;
  }
  const short shown = mf->current_frame;
  // Read once before the loop, because each pass replaces the canvas contents and the script may
  // change the selection.
  const bool rectangle = doc->rectangle_selection != 0;
  reset_frame_grain();
  take_clone_movie_offset(mf);
  host_progress_start(TKVStringUTF8(fw::String::Table::instance().getString(std::string(kApplyingScriptKey)))
                          .ToUTF8()
                          .c_str());
  bool complete = true;
  const long count = long{mf->header.frame_count};
  for (long i = 0; i < count; ++i) {
    if (!frame_goto(short(i), false)) {
      complete = false;
      break;
    }
    // A rectangular selection at the start works on each whole frame.
    if (rectangle) {
      doc->effect_rect = Rect{0, 0, doc->height, doc->width};
      if (TsryEditArea* area = doc->GetEditArea())
        area->picture_rect_to_window_rect(&doc->effect_rect, &doc->effect_screen_rect);
      doc->selected = true;
      host_menu_update();
      update_rt_corner_info(false);
    }
    const bool played = playback_session(script, kPlayOnceQuietly);
    Rect whole{0, 0, doc->height, doc->width};
    inval_picture_rect(doc, &whole);
    if (!played) {
      complete = false;
      break;
    }
    doc->changed = true;
    if (!save_current_frame(mf)) {
      complete = false;
      break;
    }
    advance_frame_grain();
    if (host_progress_fraction(float(i) / float(count))) {
      // Stopping on the last frame still counts as complete, since that frame is already stored:
      // with 5 frames, a stop at i = 4 gives true and at i = 3 false.
      complete = i + 1 >= count;
      break;
    }
  }
  host_progress_done();
  // Reached after success, failure and stop alike, so the user returns to the frame shown before.
  frame_goto(shown, false);
  saving = kept;
  return complete;
}

void CMDApplyScriptToMovie(const CMDParams&) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host || !frame_chan) return;
  // A negative answer means no script was chosen.
  const short script = app::slib_dialog(*host, -1, app::kPlayScriptTitle);
  if (script >= 0) apply_session_to_movie(script);
}
