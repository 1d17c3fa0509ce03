// The script tokens of the gradient commands: capturing a gradient ("capture_gradation") and
// Express in Image, old ("express_in_image") and with its bias ("new_express_in_image").
#pragma once

#include <span>
#include <string>

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenCaptureGradation = 120;
constexpr short kTokenExpressInImage = 125;
constexpr short kTokenNewExpressInImage = 148;

void rec_capture_gradation(const std::string& name);
void rec_express_in_image();
void rec_new_express_in_image(double bias);

std::span<const script_handler> gradient_command_script_handlers();
