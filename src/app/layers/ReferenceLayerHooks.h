#pragma once
// Reference layers as the picture model, the layer commands and script playback reach them.

#include <span>

#include "scripting/tokens/ScriptHandler.h"

namespace app {

// The pyramid's release and the re-rendering after an undone transform ("picture model").
void install_reference_layer_model_hooks();
// Commit Transform for the commits of every kind, and sharing a pyramid with a copy ("layer commands").
void install_reference_layer_command_hooks();

}  // namespace app

// The handlers of the free transform script steps.
std::span<const script_handler> transform_script_handlers();
