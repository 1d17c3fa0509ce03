#pragma once
// The Select menu's whole-selection commands: All ("MenuSelect|All"), None, Reselect, Invert and the
// marquee shown or hidden ("MenuSelect|ShowHide_Marquee").

#include "app/commands/CommandsTypes.h"

void CMDSelectAll(const CMDParams& params);
void CMDRemoveSelection(const CMDParams& params);
void CMDReselect(const CMDParams& params);
void CMDInvertSelection(const CMDParams& params);
void CMDConvertSelectiontoPath(const CMDParams& params);
void CMDConvertSelectiontoShape(const CMDParams& params);
void CMDToggleSelectionMarquee(const CMDParams& params);
// Select ▸ Modify on the selected paths: Widen, Contract and Border ask their amount; Smooth.
void CMDWidenSelection(const CMDParams& params);
void CMDContractSelection(const CMDParams& params);
void CMDBorderSelection(const CMDParams& params);
void CMDSmoothSelection(const CMDParams& params);
