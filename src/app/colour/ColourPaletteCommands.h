#pragma once
// The Colors palette's commands, the current and background colours' swap, the Color Set's Add
// Color and the commands that show the papers and gradients palettes.

#include "app/commands/CommandsTypes.h"

// "MenuOther|Swap_colors": the current and background colours change places.
void CMDSwapColors(const CMDParams& params);
// "MenuOther|Add_Color_to_Color_Set": the current colour joins the current colour set.
void CMDAddColor(const CMDParams& params);
// "MenuColorsPal|Standard_Colors" and "MenuColorsPal|Small_Colors": the Colors palette's size.
void CMDStandardColors(const CMDParams& params);
void CMDCompactColors(const CMDParams& params);
// "MenuColorSetPal|Display_as_RGB": the colour readouts between RGB and HSV.
void CMDToggleColorInfoHSV(const CMDParams& params);
// "MenuColorsPal|Display_as_HSV": a click on the colour square with the command's modifiers.
void CMDToggleHSVRGBSquare(const CMDParams& params);
// "MenuUnknown|LaunchGradPal" and "MenuUnknown|LaunchPaperPal": the palette shown and opened.
void CMDLaunchGradPal(const CMDParams& params);
void CMDLaunchPaperPal(const CMDParams& params);
