#pragma once
// The Shapes menu's conversions: the selected shapes made into layers ("MenuShapes|Convert_To_Layer")
// and into the selection ("MenuShapes|Convert_To_Selection").

#include "app/commands/CommandsTypes.h"

void CMDConvertToFloater(const CMDParams& params);
void CMDConvertToSelection(const CMDParams& params);
// "MenuShapes|Show_Shape_Marquee": shape outlines drawn over the document or not.
void CMDToggleShapeMarquee(const CMDParams& params);
// "MenuShapes|Set_Shape_Attributes": the selected shapes' attributes, or without any the defaults.
void CMDSetShapeAttributes(const CMDParams& params);
// The layers list's and the dispatcher's way in: the defaults (`defaults`) or the selected shapes.
void run_shape_name_dialog(bool defaults);
