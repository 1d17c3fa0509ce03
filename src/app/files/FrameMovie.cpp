/*
 * Plays the current frame stack in its document window. play_movie sets movie_playing and redraws
 * the play button around frame_movie, which loads one frame after another into the owner canvas,
 * waits for its tick, draws it and polls for a stop. The loop holds control until then, so it
 * pumps input and tracks the stop button itself. Afterwards it drops leftover input and loads the
 * frame to stop with.
 */
#include "app/files/FrameMovie.h"

#include <algorithm>

#include "app/base/ShellGlobals.h"
#include "app/files/FrameStackWindow.h"
#include "base/Clock.h"
#include "docwindow/view/ViewToggles.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "picture/display/DrawPicture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/windows/Frame.h"
#include "workspace/WorkspaceHost.h"

namespace {

void modal_menus(bool on) {
  if (auto f = workspace_host_hooks().modal_menu_state) f(on);
}

// Sleeps until the tick clock reaches `tick`.
void wait_for_tick(std::uint64_t tick) {
  platform::Clock& clock = platform::clock();
  while (clock.ticks() < tick) {
    const std::uint64_t due = platform::millisecondsFromTicks(tick), now = clock.milliseconds();
    // Sleeps at least 1 ms when the rounded due time has come but the tick has not; the loop then
    // looks at the clock again.
    clock.sleep(due > now ? due - now : 1, -1);
  }
}

enum class Stop { None, Start, Shown };

// A click in the stop button: shown pressed while the pointer is inside; released inside stops
// (on the frame shown with Option), released outside plays on.
Stop track_stop(platform::Backend& backend, const platform::Event& down) {
  FrameStackWindowState& s = frame_stack_window();
  if (!s.fs_window) return Stop::None;
  const platform::Rect content = s.fs_window->contentBounds();
  const platform::Rect r = s.fs_window->itemRect(kStopItem);
  auto inside = [&](platform::Point p) {
    // Pointer positions are in screen coordinates, the item's rectangle in those of the window's
    // content.
    return r.contains(platform::Point{p.x - content.x, p.y - content.y});
  };
  if (!inside(down.where)) return Stop::None;
  s.pressed_item = kStopItem;
  s.fs_window->drawItem(kStopItem);
  const platform::Point released = platform::trackMouse(backend, down.where, [&](platform::Point p) {
    const short shown = inside(p) ? short(kStopItem) : short(0);
    if (shown == s.pressed_item) return;
    s.pressed_item = shown;
    s.fs_window->drawItem(kStopItem);
  });
  s.pressed_item = 0;
  s.fs_window->drawItem(kStopItem);
  if (!inside(released)) return Stop::None;
  // Option counts as it was at the press, not at the release.
  return (down.modifiers & platform::kAlt) ? Stop::Shown : Stop::Start;
}

// What the user asked for since the frame was drawn; other clicks are dropped.
Stop check_for_stop(platform::Backend* backend) {
  if (!backend) return Stop::None;
  backend->pumpInput();
  platform::EventQueue& events = backend->events();
  if (platform::takeCancelKey(events)) return Stop::Start;
  while (std::optional<platform::Event> down =
             events.take(platform::maskOf(platform::EventType::MouseDown))) {
    const Stop stop = track_stop(*backend, *down);
    if (stop != Stop::None) return stop;
  }
  return Stop::None;
}

}  // namespace

void frame_movie() {
  multiframe_file* mf = frame_chan;
  if (!mf || !mf->owner_canvas) return;
  canvas* doc = mf->owner_canvas;
  // The played frames overwrite the canvas, so the frame being edited is stored first; if that
  // fails, nothing plays.
  if (!save_current_frame(mf)) return;
  const short start = mf->current_frame;
  const bool traced = tracing_paper_shown();
  if (traced) toggle_tracing_paper(true);
  modal_menus(true);
  // FPS_value is 16.16 fixed point, rounded to the nearest whole: 12.5 is 0xC8000 and gives 13.
  // The minimum of 1 keeps the division in movie_frame_tick valid.
  const int fps = std::max(1, int((std::int64_t{frame_stack_window().FPS_value} + 0x8000) >> 16));
  platform::DialogHost* host = platform::DialogHost::current();
  platform::Backend* backend = host ? &host->backend() : nullptr;
  short stop_with = start;
  for (bool stopped = false; !stopped;) {
    const std::uint64_t t0 = platform::clock().ticks();
    bool loaded = false;
    for (long i = 0; i < long{mf->header.frame_count} && !stopped; ++i) {
      mf->current_frame = short(i);
      if (!load_frame_from_file(mf, i, doc)) break;  // the pass starts again at frame 0
      loaded = true;
      inval_index_only();
      // Each deadline counts from the start of the pass, so one slow frame does not push back the
      // rest. At 24 fps frames 1, 2 and 3 are due at ticks 3, 5 and 8.
      wait_for_tick(t0 + movie_frame_tick(i, fps));
      Rect whole{0, 0, doc->height, doc->width};
      draw_picture(doc, &whole, nullptr);
      switch (check_for_stop(backend)) {
        case Stop::Start:
          // The break leaves only the switch; stopped is what ends both loops.
          stopped = true;
          break;
        case Stop::Shown:
          stop_with = short(i);
          stopped = true;
          break;
        case Stop::None:
          break;
      }
    }
    // Nothing could be read: no stop check would ever run.
    if (!loaded) break;
  }
  if (backend) {
    backend->pumpInput();
    // Clicks and keys left over from playing must not act on the document afterwards.
    backend->events().flush(platform::kMouseEvents | platform::kKeyEvents);
  }
  if (traced) toggle_tracing_paper(true);
  mf->current_frame = stop_with;
  // The canvas shows a played frame, not the one to stop with.
  goto_frame_unsaved(mf, stop_with, false);
  modal_menus(false);
  host_menu_update();
}

void play_movie() {
  // Refuses a second start while a movie is running.
  if (!frame_chan || movie_playing) return;
  movie_playing = true;
  if (frame_stack_window().fs_window) frame_stack_window().fs_window->drawItem(kPlayItem);
  frame_movie();
  movie_playing = false;
  if (frame_stack_window().fs_window) frame_stack_window().fs_window->drawItem(kPlayItem);
}

void CMDPlayMovie(const CMDParams&) { play_movie(); }
