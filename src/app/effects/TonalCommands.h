#pragma once
// The Tonal Control items of the Effects menu that work on the current target (Negative,
// Brightness/Contrast, Equalize, Adjust Colors) and Edit ▸ Fade.

#include "app/commands/CommandsTypes.h"

void CMDNegative(const CMDParams& params);
// "MenuTonalControl|Adjust_Colors".
void CMDHueShift(const CMDParams& params);
void CMDBrightnessContrast(const CMDParams& params);
void CMDEqualize(const CMDParams& params);
void CMDFade(const CMDParams& params);
