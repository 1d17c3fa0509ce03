#include "app/effects/EffectCommands.h"

#include "app/CommandsGeneric.h"
#include "effects/canvas/CanvasSize.h"
#include "effects/fill/Fill.h"
#include "effects/orientation/Flips.h"
#include "effects/canvas/ResizeImage.h"
#include "effects/canvas/RotateCanvas.h"
#include "picture/model/Picture.h"

void CMDFill(const CMDParams&) { do_fill(-1, 1.0, true); }
void CMDFlipHorizontal(const CMDParams&) { do_flip_horizontal(); }
void CMDFlipVertical(const CMDParams&) { do_flip_vertical(); }
void CMDFlipCanvasHoriz(const CMDParams&) { do_flip_canvas_horizontal(false); }
void CMDFlipCanvasVert(const CMDParams&) { do_flip_canvas_vertical(false); }
void CMDCanvasSize(const CMDParams&) { canvas_size(false, 0, 0, 0, 0); }
void CMDRotateCanvas180(const CMDParams&) { rotate_document_half_turn(); }
void CMDRotateCanvas90CW(const CMDParams&) { do_rotate_document(-90.0, true); }
void CMDRotateCanvas90CCW(const CMDParams&) { do_rotate_document(90.0, true); }
void CMDRotateCanvas(const CMDParams&) { rotate_document(); }
void CMDResize(const CMDParams&) { do_resize(); }
