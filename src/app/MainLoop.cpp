/*
 * Connects the window objects to the screen, makes and frees the start and selector windows, and
 * runs the event loop. Both window makers connect the hooks and the queue before they make an
 * object. The loop waits for an event, hands it to the dispatcher and goes on until gDoneTessary
 * is set; idleParams carries the sleep time from one dispatch to the next wait.
 */
#include "app/MainLoop.h"

#include <algorithm>

#include "app/AppleEvents.h"
#include "app/menus/CommandsTable.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/hooks/WindowHooks.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/input/EditKey.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/PowerNotices.h"
#include "base/Clock.h"
#include "workspace/ContentsError.h"

namespace {

std::uint32_t Now() { return static_cast<std::uint32_t>(platform::clock().ticks()); }

}  // namespace

namespace app {

void connectWindowObjects(AppContext& context) {
  installWindowObjectHooks(context);
  make_window_queue();
  // Title bars stay on the screen.
  const platform::Screen& screen = context.backend->screen();
  dragLimitRect = {0, 0, screen.width(), screen.height()};
}

void openStartWindow(AppContext& context) {
  connectWindowObjects(context);
  platform::Screen& screen = context.backend->screen();
  // Below where the menu bar will stand, filling most of the screen.
  const int x = std::min(40, screen.width() / 16);
  // On a 640 by 480 screen x and y both come to 40, so the window is 560 by 400. The max calls
  // keep both sides at least 1 on a tiny screen.
  const int y = std::min(60, screen.height() / 12);
  const platform::Rect bounds{x, y, std::max(1, screen.width() - 2 * x),
                              std::max(1, screen.height() - y - x)};
  platform::Window& window = screen.createWindow(platform::WindowLayer::Document, "Jotterine", bounds);
  context.documentWindow = window.id();
  // A start window from an earlier call is destroyed here, before its pointer is overwritten.
  if (context.startWindow) destroy_document_window(context.startWindow);
  context.startWindow = make_document_window(&window);
  set_current_document_window(context.startWindow);
}

void makeSelectorWindow(AppContext& context) {
  connectWindowObjects(context);
  platform::Window& window =
      context.backend->screen().createWindow(platform::WindowLayer::Floating, "", {0, 0, 200, 240}, false);
  window.setFrameBoxes(false, false);
  auto* object = new selector_window_obj;
  blessD(object, kSelectorWindowKind);
  object->Init(object, &window);
  context.selectorWindow = object;
  glSelectorWindow = &window;
}

void releaseWindowObjects(AppContext& context) {
  if (context.startWindow) destroy_document_window(context.startWindow);
  context.startWindow = nullptr;
  if (selector_window_obj* selector = context.selectorWindow) {
    // The global is cleared when it points to this object's window, and left alone if it has been
    // set to another.
    if (glSelectorWindow == selector->window) glSelectorWindow = nullptr;
    selector->Destroy(selector);
    delete selector;
    context.selectorWindow = nullptr;
  }
  releaseWindowObjectHooks(context);
}

}  // namespace app

void main_loop(app::AppContext& context, bool cleanUp) {
  MainDispatcher& dispatcher = MainDispatcher::instance();
  while (!gDoneTessary) {
    if (full_playback) idleParams.sleep_ticks = 0;
    if (need_DrawMenuBar) {
      need_DrawMenuBar = false;  // there is no menu bar to draw
    }
    int result;
    do {
      // quit_check refuses while can_quit is false, so it is set again before each wait.
      can_quit = true;
      idleParams.wait_ticks = idleParams.sleep_ticks;
      idleParams.wait_start_ticks = Now();
      if (platform::PowerNotices* power = power_notices()) power->pump();
      const platform::Event event =
          context.backend->waitNextEvent(platform::kEveryEvent, idleParams.sleep_ticks);
      try {
        result = dispatcher.Dispatch(context, event, &idleParams, false);
      } catch (const ContentsError& problem) {
        // A content folder the command needed cannot be had: the user is told, the loop runs on.
        error(problem.what());
        // Any result but 1 leaves the inner loop, so after a failed command gDoneTessary is looked
        // at again.
        result = 0;
      }
    } while (result == 1);
  }
  can_quit = false;
  if (cleanUp) clean_up();
}

void clean_up() {
  // The loop holds nothing of its own; the subsystems released theirs in their shut-down tasks.
}
