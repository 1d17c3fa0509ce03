/*
 * Opens the first document window, then takes events one at a time until a handler sets
 * context.quitRequested; the loop tests that flag before each wait.
 */
#include "app/EventLoop.h"

#include <algorithm>

namespace app {
namespace {

using platform::Event;
using platform::EventType;

// How long one wait may sleep when nothing happens.
constexpr std::uint64_t kIdleSleepTicks = 30;

constexpr std::uint32_t kPaperWhite = 0xFFFFFFFF;

// Other modifiers held along with Ctrl make no difference.
bool isQuitShortcut(const Event& e) {
    return e.type == EventType::KeyDown && (e.modifiers & platform::kControl) && (e.keyCode == 'q');
}

void drawWindow(AppContext& context, platform::WindowId id) {
    platform::Window* window = context.backend->screen().find(id);
    // When the screen finds no window of this id, nothing is drawn or presented.
    if (!window) return;
    if (id == context.documentWindow) window->surface().fill(kPaperWhite);
    context.backend->present();
}

}  // namespace

void openStartWindow(AppContext& context) {
    platform::Screen& screen = context.backend->screen();
    // Below where the menu bar will stand, filling most of the screen.
    const int x = std::min(40, screen.width() / 16);
    const int y = std::min(60, screen.height() / 12);
    // On a 1280 by 800 screen x is 40 and y is 60, which gives 1200 by 700: the side margin also
    // serves below. The floor of 1 keeps a tiny screen from yielding an empty window.
    const platform::Rect bounds{x, y, std::max(1, screen.width() - 2 * x), std::max(1, screen.height() - y - x)};
    context.documentWindow =
        screen.createWindow(platform::WindowLayer::Document, "Jotterine", bounds).id();
}

void handleEvent(AppContext& context, const Event& event) {
    switch (event.type) {
    case EventType::Quit:
        context.quitRequested = true;
        break;
    case EventType::KeyDown:
        if (isQuitShortcut(event)) context.quitRequested = true;
        break;
    case EventType::Update:
        drawWindow(context, event.window);
        break;
    default:
        break;
    }
}

void runEventLoop(AppContext& context) {
    while (!context.quitRequested) {
        const Event event = context.backend->waitNextEvent(platform::kEveryEvent, kIdleSleepTicks);
        handleEvent(context, event);
    }
}

}  // namespace app
