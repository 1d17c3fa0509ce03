/*
 * Hands each command to its routine in the effects code with fixed arguments; the command's own
 * parameters are ignored.
 */
#include "app/EffectCommands.h"

#include "app/core/CommandsGeneric.h"
#include "effects/CanvasSize.h"
#include "effects/Fill.h"
#include "effects/Flips.h"
#include "effects/ResizeImage.h"
#include "effects/RotateCanvas.h"
#include "picture/model/Picture.h"

void CMDFill(const CMDParams&) { do_fill(-1, 1.0, true); }
void CMDFlipHorizontal(const CMDParams&) { do_flip_horizontal(); }
void CMDFlipVertical(const CMDParams&) { do_flip_vertical(); }
// The canvas flips go to routines of their own, apart from the two flips above.
void CMDFlipCanvasHoriz(const CMDParams&) { do_flip_canvas_horizontal(false); }
void CMDFlipCanvasVert(const CMDParams&) { do_flip_canvas_vertical(false); }
void CMDCanvasSize(const CMDParams&) { canvas_size(false, 0, 0, 0, 0); }
void CMDRotateCanvas180(const CMDParams&) { rotate_document_half_turn(); }
// Positive angles turn counterclockwise, so the clockwise quarter is -90.
void CMDRotateCanvas90CW(const CMDParams&) { do_rotate_document(-90.0, true); }
void CMDRotateCanvas90CCW(const CMDParams&) { do_rotate_document(90.0, true); }
// No angle is passed here, unlike the quarter turns.
void CMDRotateCanvas(const CMDParams&) { rotate_document(); }
void CMDResize(const CMDParams&) { do_resize(); }
