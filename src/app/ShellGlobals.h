// The process-wide state of the application shell: resource files, start-up
// and quit flags, and the idle timing the main loop shares with the dispatcher.
#pragma once

#include <cstdint>

// Resource files: the program's own, and the localized one (-1 until opened).
extern short application_rsrcid;
extern short main_rsrcid;

// The folder that holds the program (UTF-8, no trailing '/').
extern char application_folder[4096];

extern bool after_init;     // the interface is up
extern bool gDoneTessary;   // the main loop must end
extern bool can_quit;       // true only while the main loop is between dispatches
extern bool were_done;      // the shut-down work has been done
extern bool full_playback;  // a script is playing back
extern bool need_DrawMenuBar;
extern bool movie_playing;
extern bool doing_mosaic;

// The idle timing record of the main loop and the dispatcher (ticks: 1/60 s).
struct IdleStateParams {
  bool backgroundWork = false;  // deferred work may run in the idle pass
  bool lastWasUserEvent = false;
  std::uint32_t lastUserEventTick = 0;
  std::uint32_t reserved = 0;
  std::uint32_t sleepTicks = 0;      // the sleep of the next wait
  std::uint32_t waitSleepTicks = 0;  // the sleep the last wait started with
  std::uint32_t waitStartTick = 0;   // when the last wait started
};
extern IdleStateParams idleParams;
