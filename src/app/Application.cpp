#include "app/Application.h"

#include "app/EventLoop.h"
#include "app/Startup.h"

#include <cstdio>
#include <string>

namespace app {

int runApplication() {
    AppContext context;
    std::string error;
    if (const StartupStep* failed = runStartupSteps(startupSteps(), context, error)) {
        std::fprintf(stderr, "jotterine: cannot start (%s): %s\n", failed->name, error.c_str());
        return 1;
    }
    openStartWindow(context);
    // Scripts that drive a run without a display wait for this line.
    if (std::string(context.backend->name()) == "headless") {
        std::printf("jotterine: ready\n");
        std::fflush(stdout);
    }
    runEventLoop(context);
    context.backend.reset();
    return 0;
}

}  // namespace app
