#pragma once
// The Edit menu's clipboard commands: Cut, Copy, Paste, Paste in Place and Clear over the
// clipboard's private scrap, and their enable states.

#include "app/commands/CommandsTypes.h"

void CMDCut(const CMDParams& params);
void CMDCopy(const CMDParams& params);
void CMDPaste(const CMDParams& params);
void CMDPasteInPlace(const CMDParams& params);
void CMDClear(const CMDParams& params);
