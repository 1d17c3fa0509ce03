#pragma once
// What start-up builds and the event loop uses.

#include "platform/Backend.h"

#include <memory>

namespace app {

struct AppContext {
    std::unique_ptr<platform::Backend> backend;
    platform::WindowId documentWindow = 0;
    bool quitRequested = false;
};

}  // namespace app
