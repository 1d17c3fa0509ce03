/*
 * Hands the menu command straight to capture_penpic(), ignoring the command's parameters.
 */
#include "app/brushes/CaptureDabCommand.h"

#include "strokes/CaptureState.h"

void CMDCaptureBrush(const CMDParams&) { capture_penpic(); }
