#pragma once
// File ▸ Capture Dab: the rectangle selection becomes the current brush's dab.

#include "app/commands/CommandsTypes.h"

// "MenuFile|Capture_Dab".
void CMDCaptureBrush(const CMDParams& params);
