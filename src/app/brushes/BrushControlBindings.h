// Binds the brush settings' procedures where the palettes and the command dispatcher find them by
// name, and lists their script handlers.
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

class DispatcherFunctions;

// The setters and respond procedures of the release commands.
void bind_brush_control_functions(DispatcherFunctions& functions);
// The change and stuffing procedures of the palette sliders, and the brush library's readouts.
void bind_brush_slider_procedures();
// Every handler of the brush settings.
std::span<const script_handler> brush_control_script_handlers();
