// The Layers menu's command on text layers.
#pragma once

#include "app/commands/CommandsTypes.h"

// Converts the current text layer into shapes; nothing for another kind of layer.
void CMDConvertTextToShapes(const CMDParams& params);
