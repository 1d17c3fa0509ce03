// What scripting keeps for the whole run: where sessions are stored, the current script, and
// whether a recording or a playback runs.
#pragma once

#include <cstdint>

struct session_channel;

struct ScriptingState {
  short session_rsrc_file = -1;              // the scripts resource file (a resource file reference)
  short brush_looks_file = -1;               // the brush-looks resource file, set by the brush library
  short session_storage_type = 0;            // 0 resources, 1 the script data file
  unsigned char cur_session_name[256] = {};  // length-prefixed
  bool record_state = true;                  // a recording starts with a snapshot of the settings
  bool full_recording = false;
  // Recorded material changes carry their items' whole data, so that a script plays back where
  // the libraries lack them.
  bool script_fully_self_contained = false;
  session_channel* rec_chan = nullptr;
  bool full_playback = false;
  bool play_paused = false;
  bool single_stepping = false;
};

ScriptingState& scripting_state();
