#pragma once
// Start-up runs as an ordered list of named steps; the first that fails stops it.

#include "app/AppContext.h"

#include <span>
#include <string>

namespace app {

struct StartupStep {
    const char* name;
    bool (*run)(AppContext& context, std::string& error);
};

// The program's own steps, in the order they run.
std::span<const StartupStep> startupSteps();

// Runs `steps` in order. Returns the step that failed (with `error` set), or
// nullptr when all succeeded.
const StartupStep* runStartupSteps(std::span<const StartupStep> steps, AppContext& context, std::string& error);

// Signals become quit events; the backend the environment asks for opens.
bool startPlatform(AppContext& context, std::string& error);

}  // namespace app
