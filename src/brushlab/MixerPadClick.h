// A press in the colour mixer's pad view: a tablet stroke starts, the mixer counts as changed,
// and the press zooms (space bar and command key), pans (space bar) or goes to the pad's tool.
#pragma once

#include "colour_mixer/ColorMixView.h"
#include "raster/RasterTypes.h"

// The legacy modifier bits a press carries.
inline constexpr short kMixerCommandKey = 0x100, kMixerOptionKey = 0x800;

// `where` is in the window's local coordinates; `space` whether the space bar is held. False when
// the pad's tool reported a failure. `cursor`, when given, gets the cursor the press shows (208,
// 209 zooming, 205 panning; 0 for the tool's own).
bool MixerLButtonDown(const ColorMixView& view, Point where, short modifiers, bool space, long when,
                      short* cursor = nullptr);
