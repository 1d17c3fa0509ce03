#pragma once
// The Shapes menu's conversions: the selected shapes made into layers ("MenuShapes|Convert_To_Layer")
// and into the selection ("MenuShapes|Convert_To_Selection").

#include "app/commands/CommandsTypes.h"

void CMDConvertToFloater(const CMDParams& params);
// A document is open, a shape is among the selected layers, the selected layers are shapes or
// groups, and each is writable.
void CMDConvertToFloaterUpdate(const CMDUpdateParams& params);
void CMDConvertToSelection(const CMDParams& params);
// Some selected shape is closed; the modal state of the menus does not matter.
void CMDConvertToSelectionUpdate(const CMDUpdateParams& params);
