#pragma once

namespace app {

// Starts the program, runs it until the user quits and shuts it down.
// Returns the process exit code.
int runApplication();

}  // namespace app
