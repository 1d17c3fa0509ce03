// The main event loop and the dispatcher every event goes through. The loop
// waits 30 ticks when idle and not at all while a script plays back; the
// dispatcher hands events on and does the idle work on null events: once the
// program is in the background, or 150 ticks after the last user event, it
// writes changed tiles of the raster engine out, one per pass.
#pragma once

#include "app/AppContext.h"
#include "app/ShellGlobals.h"
#include "platform/base/Event.h"

class MainDispatcher {
 public:
  static constexpr std::uint32_t kIdleSleepTicks = 30;
  static constexpr std::uint32_t kBackgroundAfterTicks = 150;

  static MainDispatcher& instance();

  // Handles one event. 1 when the loop must wait again at once (the idle
  // interval has not run out yet), 0 otherwise.
  int Dispatch(app::AppContext& context, const platform::Event& event, IdleStateParams& idle, bool flag);

  bool inBackground() const { return inBackground_; }
  // Draws a window of the program (also while a dialog runs in front of it).
  void drawWindow(app::AppContext& context, platform::WindowId id);

 private:
  void idlePass(IdleStateParams& idle, std::uint32_t now);
  void handleKey(app::AppContext& context, const platform::Event& event);
  void handleMouseDown(app::AppContext& context, const platform::Event& event);

  bool inBackground_ = false;
};

// The idle work of the raster engine: writes one changed tile out unless the
// preferences keep them in memory or the engine has had a disk error. True
// when a tile was written.
bool write_one_dirty_tile();

namespace app {
// Opens the empty document window the program starts with.
void openStartWindow(AppContext& context);
}  // namespace app

// Runs until gDoneTessary is set, then clean_up when `cleanUp`.
void main_loop(app::AppContext& context, bool cleanUp);
void clean_up();
