#pragma once

namespace app {

// The program from start to end: start-up, the main loop, shut-down. Words on
// the command line name documents to open. Returns the process exit code:
// 0 after a normal quit, 1 when start-up failed.
int runApplication(int argc, char** argv);

}  // namespace app
