#pragma once
// The script parser's row of the subsystem table: the registries of every script handler the
// program has, and what recording and playback need of the subsystems above scripting.

#include <span>
#include <string>

#include "app/base/AppContext.h"
#include "scripting/tokens/ScriptHandler.h"

namespace app {

// Every script handler of the program, in the order of registration.
std::span<const script_handler> program_script_handlers();
bool startScriptParser(AppContext& context, std::string& error);
void stopScriptParser();

}  // namespace app
