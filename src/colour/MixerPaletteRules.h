// The mixer palette's small decisions: which swatch a control's name stands for, and which tool
// the modifier keys call up while the pointer is over the pad.
#pragma once

#include <string_view>

// The swatch (0..10) a swatch control's name stands for: "11" and "10" first, then the digits 9
// down to 1; −1 when the name holds none of them.
int mixer_swatch_index(std::string_view control_name);

inline constexpr unsigned long kNoSavedTool = 0xFFFFFFFF;
inline constexpr long kMixerSampler = 2, kMixerZoom = 4, kMixerPan = 5;
inline constexpr short kZoomInCursor = 208, kZoomOutCursor = 209;

struct MixerKeys {
  bool option = false;   // the sampler while held
  bool command = false;  // swaps paint and smear; with the space bar, zoom
  bool space = false;    // pan
};

struct MixerCursorStep {
  long select = -1;  // the tool to select now, −1 none
  short cursor = 0;  // a cursor the keys decide, 0 for the selected tool's own
};

// One look at the keys: the tool they call up (remembering in `saved_tool` the one to return to
// when they are released) and the zoom cursor while space and command are held.
MixerCursorStep mixer_cursor_step(MixerKeys keys, long selected, unsigned long& saved_tool);
