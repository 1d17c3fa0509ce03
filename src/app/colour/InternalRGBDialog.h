// The internal RGB settings of the current colour-management style: its render intent and its
// colour engine, written into the style when confirmed.
#pragma once

#include <cstdint>

namespace platform {
class DialogHost;
}

class CCMStyleList;

inline constexpr short kInternalRGBDialog = 15502;
// The intents' menu (item n + 1 is RGBRenderIntent n) and the engines' menu (item n + 1 is
// ColorEngine n).
inline constexpr short kRenderIntentMenu = 15580, kColourEngineMenu = 15581;

// The pop-ups' items for a style's numbers: an intent outside the menu shows the first one.
int16_t RenderIntentChoice(int32_t intent);
int16_t ColourEngineChoice(int32_t engine);

// Runs the dialog on the list's current style; false without a current style or when the dialog
// or its menus cannot be loaded, else true (confirmed or not).
bool InternalRGBDialog(platform::DialogHost& host, CCMStyleList* styles);
