// How the selection tools combine a new outline with the selection: the mode the rectangle, oval
// and lasso tools use, 2 at start; the magic wand keeps its own (MagicWandTool.h).
#pragma once

short GetSelectionMode();
// Sets the mode and shows it in the selection tools' mode buttons.
void SetSelectionMode(short mode);
