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
  bool background_ok = false;    // background idle work may run on this pass
  bool user_event_seen = false;  // the previous event was the user's
  std::uint32_t last_user_event_ticks = 0;
  std::uint32_t sleep_ticks = 0;       // out: the sleep of the next wait
  std::uint32_t wait_ticks = 0;        // in: the sleep the current wait started with
  std::uint32_t wait_start_ticks = 0;  // in: when the current wait started
};
extern IdleStateParams idleParams;
