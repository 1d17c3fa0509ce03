// The keys that act on the current document's selection and layers: the arrow keys move them a
// step (a screen pixel, at least a picture pixel for layers), Shift with them ten steps, and the
// Delete key deletes the selected pixels or layers; File > Clear empties the whole document.
#pragma once

#include "app/commands/CommandsTypes.h"

void CMDMoveSelectionLeft(const CMDParams& params);
void CMDMoveSelectionRight(const CMDParams& params);
void CMDMoveSelectionUp(const CMDParams& params);
void CMDMoveSelectionDown(const CMDParams& params);
void CMDNudgeSelectionLeft(const CMDParams& params);
void CMDNudgeSelectionRight(const CMDParams& params);
void CMDNudgeSelectionUp(const CMDParams& params);
void CMDNudgeSelectionDown(const CMDParams& params);
void CMDSelectionDelete(const CMDParams& params);
// Home, End, Page Up and Page Down under the point tools step the one selected control point
// to the shape's first record, its last, the previous and the next.
void CMDKeyHome(const CMDParams& params);
void CMDKeyEnd(const CMDParams& params);
void CMDKeyPageUp(const CMDParams& params);
void CMDKeyPageDown(const CMDParams& params);
void CMDClearCurrentCanvas(const CMDParams& params);
