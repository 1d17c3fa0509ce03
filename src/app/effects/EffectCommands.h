#pragma once
// The Effects ▸ Fill command, the flips of the Orientation and Canvas menus and Canvas ▸ Canvas Size.

#include "app/commands/CommandsTypes.h"

// "MenuEffects|Fill": the Fill dialog, then the fill.
void CMDFill(const CMDParams& params);
// "MenuOrientation|Flip_Horizontal" and "…|Flip_Vertical": the selection, layers or mask channel.
void CMDFlipHorizontal(const CMDParams& params);
void CMDFlipVertical(const CMDParams& params);
// "MenuCanvas|Flip_Canvas_Horizontal" and "…|Flip_Canvas_Vertical": the whole document.
void CMDFlipCanvasHoriz(const CMDParams& params);
void CMDFlipCanvasVert(const CMDParams& params);
// "MenuCanvas|Canvas_Size": the margins asked in the Canvas Size dialog, added to the current layer,
// group or the document.
void CMDCanvasSize(const CMDParams& params);
// "MenuCanvas|Rotate_…" (and the short rows): the whole document turned by a half turn, a quarter
// turn either way, or the angle the dialog asks for.
void CMDRotateCanvas180(const CMDParams& params);
void CMDRotateCanvas90CW(const CMDParams& params);
void CMDRotateCanvas90CCW(const CMDParams& params);
void CMDRotateCanvas(const CMDParams& params);
// "MenuCanvas|Resize": the document's pixel size and resolution.
void CMDResize(const CMDParams& params);
