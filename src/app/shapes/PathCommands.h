// The Shapes menu's path commands: Join Endpoints, Average Points (dialog 315), Make Compound and
// Release Compound; and the Average Points dialog itself.
#pragma once

#include "app/commands/CommandsTypes.h"

inline constexpr short kAveragePointsDialog = 315;

// Both coordinates (item 3), y only (4) or x only (5); true for OK, which stores the choice.
bool get_average();

void CMDJoinEndpoints(const CMDParams& params);
void CMDAveragePoints(const CMDParams& params);
void CMDMakeCompound(const CMDParams& params);
void CMDReleaseCompound(const CMDParams& params);
