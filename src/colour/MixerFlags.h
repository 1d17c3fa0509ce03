// The mixer's bookkeeping: whether it changed since it was last saved or reset, and whether its
// files have been loaded once.
#pragma once

struct MixerFlags {
  bool something_changed = false;
  bool loaded_prefs = false;
};
MixerFlags& mixer_flags();
