// Canvas ▸ Surface Lighting…: the current document's impasto lighting edited on a lit sphere, with
// the impasto's amount, shine, picture share and reflection, and each light's brightness,
// concentration and colour.
#pragma once

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}
class canvas;

// 0 when cancelled (the lighting and the impasto's visibility as they were), 1 when confirmed
// (token 297 recorded, and 298 when the visibility changed), 11 when the dialog cannot be had
// (stop alert 11 shown).
short impasto_dialog(platform::DialogHost& host, canvas* doc);

void CMDImpastoLighting(const CMDParams& params);
