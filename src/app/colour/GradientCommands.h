#pragma once
// The gradient commands of the Gradients palette's menu: capturing a gradient from the document,
// saving the current gradient under a name, and expressing the gradient in the image.

#include <string>

#include "app/commands/CommandsTypes.h"

// "MenuGradientsPal|Capture_Gradient": the colours along the longer side of the selection's
// rectangle (the top row, or the left column) become a new gradient of the library.
void CMDCaptureGrad(const CMDParams& params);
// "MenuGradientsPal|Save_Gradient": the current gradient under a name the user gives.
void CMDSaveGrad(const CMDParams& params);
// "MenuGradientsPal|Express_in_Image": the document (or the selection) recoloured through the
// gradient by luminance, with the kept bias, as one undoable step.
void CMDExpressInImage(const CMDParams& params);

// Captures the gradient under `name` (asking before replacing one when `interactive`), makes it
// current and records the step.
bool capture_gradient(const std::string& name, bool interactive);
// Express in Image: asks for the bias over a preview unless `fromScript`, then recolours the
// area as one undoable step and records it; false when nothing changed.
bool do_grad_express(bool fromScript);
// The older Express in Image of old scripts: no bias, no dialog.
bool express_image_in_ramp();

class DispatcherFunctions;
// The Gradients palette's type and order pop-ups under the names the legacy operations use: the
// gradient takes the value and becomes what fills paint with.
void bind_gradient_palette_functions(DispatcherFunctions& functions);
