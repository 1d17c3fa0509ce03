// The Info card menu's commands: the colour numbers as values, percentages or hexadecimal, and the
// preview of the document alone or on its printed page.
#pragma once

#include "app/commands/CommandsTypes.h"

void CMDInfoRGBActual(const CMDParams& params);
void CMDInfoRGBPercentage(const CMDParams& params);
void CMDInfoRGBHex(const CMDParams& params);
void CMDInfoPreviewCanvas(const CMDParams& params);
void CMDInfoPreviewLayout(const CMDParams& params);
