// Shapes > Blend: the settings dialog (303) and the command that blends the selection with them.
#pragma once

#include "app/commands/CommandsTypes.h"

inline constexpr short kBlendDialog = 303;

// The settings dialog: true for OK, which stores the six settings.
bool tween_dlog();
// Blendable selection -> dialog -> blend, recorded as one script step.
void tweenloop();

void CMDBlend(const CMDParams& params);
