#include "app/Startup.h"

#include "platform/BackendFactory.h"
#include "platform/QuitSignal.h"

namespace app {
namespace {

constexpr StartupStep kStartupSteps[] = {
    {"platform", startPlatform},
};

}  // namespace

std::span<const StartupStep> startupSteps() { return kStartupSteps; }

const StartupStep* runStartupSteps(std::span<const StartupStep> steps, AppContext& context, std::string& error) {
    for (const StartupStep& step : steps) {
        if (!step.run(context, error)) return &step;
    }
    return nullptr;
}

bool startPlatform(AppContext& context, std::string& error) {
    if (!platform::QuitSignal::install(error)) return false;
    const auto options = platform::backendOptionsFromEnvironment(error);
    if (!options) return false;
    context.backend = platform::openBackend(*options, error);
    return context.backend != nullptr;
}

}  // namespace app
