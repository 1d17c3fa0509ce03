// The script handlers of the effects table, each once, in table order: start-up registers them.
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

std::span<const script_handler> effect_script_handlers();
