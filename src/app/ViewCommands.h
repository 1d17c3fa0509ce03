// Window > Zoom In, Zoom Out, Zoom to Fit and Zoom to Actual Pixels: the current document's view.
#pragma once

#include "app/commands/CommandsTypes.h"

void CMDZoomIn(const CMDParams& params);
void CMDZoomOut(const CMDParams& params);
void CMDZoomToFit(const CMDParams& params);
void CMDZoomToActual(const CMDParams& params);
void bind_view_commands();
