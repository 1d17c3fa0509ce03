// The process-wide state of the application shell: resource files, start-up
// and quit flags, the idle timing the main loop shares with the dispatcher, and
// the tablet. One record, reached through shell_state(), so that a test saves and
// restores it at once; the names the code uses are bound to its members.
#pragma once

#include <cstdint>

#include "mosaic/MosaicSession.h"
#include "scripting/ScriptingState.h"

class TKVTablet;

// The idle timing record of the main loop and the dispatcher (ticks: 1/60 s).
struct IdleStateParams {
  bool background_ok = false;    // background idle work may run on this pass
  bool user_event_seen = false;  // the previous event was the user's
  std::uint32_t last_user_event_ticks = 0;
  std::uint32_t sleep_ticks = 0;       // out: the sleep of the next wait
  std::uint32_t wait_ticks = 0;        // in: the sleep the current wait started with
  std::uint32_t wait_start_ticks = 0;  // in: when the current wait started
};

struct ShellState {
  // Resource files: the program's own, and the localized one (-1 until opened). The brush
  // engine reads both through its host context.
  short application_rsrcid = -1;
  short main_rsrcid = -1;

  // The folder that holds the program (UTF-8, no trailing '/').
  char application_folder[4096] = {};

  bool after_init = false;    // the interface is up
  bool gDoneTessary = false;  // the main loop must end
  bool can_quit = false;      // true only while the main loop is between dispatches
  bool were_done = false;     // the shut-down work has been done
  bool need_DrawMenuBar = false;
  bool movie_playing = false;
  // A dialog lets the current tool work in a document window behind it (the surface lighting):
  // the modal events pass a press there to the document.
  bool documents_take_clicks = false;

  IdleStateParams idleParams;

  // The foundation library's tablet object (null without one), and whether it found a tablet.
  TKVTablet* tablet = nullptr;
  bool wacom_available = false;
};

ShellState& shell_state();

inline short& application_rsrcid = shell_state().application_rsrcid;
inline short& main_rsrcid = shell_state().main_rsrcid;
inline char (&application_folder)[4096] = shell_state().application_folder;
inline bool& after_init = shell_state().after_init;
inline bool& gDoneTessary = shell_state().gDoneTessary;
inline bool& can_quit = shell_state().can_quit;
inline bool& were_done = shell_state().were_done;
// A script is playing back: scripting's own state, which its controls switch.
inline bool& full_playback = scripting_state().full_playback;
inline bool& need_DrawMenuBar = shell_state().need_DrawMenuBar;
inline bool& movie_playing = shell_state().movie_playing;
// The mosaic dialog is running: the mosaic's own state, which the document window reads.
inline bool& doing_mosaic = mosaic_session().doing_mosaic;
inline bool& documents_take_clicks = shell_state().documents_take_clicks;
inline IdleStateParams& idleParams = shell_state().idleParams;
