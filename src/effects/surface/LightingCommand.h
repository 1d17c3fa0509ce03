// Apply Lighting: the target lit by the light list, ambient light and exposure of the lighting
// model, from its dialog or from token 62, which carries the whole setup. The light list is
// emptied after every run; exposure and ambient light persist.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

namespace effects {

constexpr uint16_t kTokenApplyLighting = 62;
constexpr short kMenuTextApplyLighting = 62;
constexpr uint32_t lighting_token_length(int n) { return 26 + 36 * uint32_t(n); }

// The dialog: true on OK with the light list and globals as it left them.
using LightingDialog = bool (*)(picture* target, const Rect& rect, bool use_mask);

// The command; without a dialog it runs from a script with the lights as they stand.
void do_lighting(LightingDialog dialog);
void rec_lighting();
bool proc_lighting(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
