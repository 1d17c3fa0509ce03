// Window > Zoom In, Zoom Out, Zoom to Fit and Zoom to Actual Pixels: the current document's view;
// the tracing paper, impasto and colour-management switches.
#pragma once

#include "app/commands/CommandsTypes.h"

void CMDZoomIn(const CMDParams& params);
void CMDZoomOut(const CMDParams& params);
void CMDZoomToFit(const CMDParams& params);
void CMDZoomToActual(const CMDParams& params);
void CMDToggleTracingPaper(const CMDParams& params);
void CMDTracingPaper(const CMDParams& params);
void CMDToggleRenderImpasto(const CMDParams& params);
// Output preview through the colour profiles on or off, every document redrawn.
void toggle_color_management();
void CMDToggleColorManagement(const CMDParams& params);
// Canvas > Color Management…: the settings dialog; confirmed, output preview is turned on.
void CMDOutputPreviewOptions(const CMDParams& params);
