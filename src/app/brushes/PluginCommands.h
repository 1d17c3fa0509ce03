#pragma once
// The commands of plug-in layers: commit to an image layer, revert to the original, and the
// current plug-in layer kind's menu item.

#include "app/commands/CommandsTypes.h"

void CMDCommitPluginFloater(const CMDParams& params);
void CMDRevertToOriginal(const CMDParams& params);
// There is never a current plug-in layer kind, so the item stays disabled and runs nothing.
void CMDInvokeCurrentPluginFloater(const CMDParams& params);
