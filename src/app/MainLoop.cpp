#include "app/MainLoop.h"

#include <algorithm>
#include <cstdio>

#include "app/Prefs.h"
#include "app/Quit.h"
#include "app/Subsystems.h"
#include "app/hooks/RasterHooks.h"
#include "platform/base/Clock.h"
#include "platform/Frame.h"
#include "raster/RIP.h"

namespace {

using platform::Event;
using platform::EventType;

constexpr std::uint32_t kPaperWhite = 0xFFFFFFFF;

std::uint32_t Now() { return static_cast<std::uint32_t>(platform::clock().ticks()); }

// Everything but null events and pointer motion is the user's doing.
bool IsUserEvent(const Event& e) { return e.type != EventType::Null && e.type != EventType::MouseMoved; }

bool IsQuitShortcut(const Event& e) {
  return e.type == EventType::KeyDown && (e.modifiers & platform::kControl) && e.keyCode == 'q';
}

}  // namespace

namespace app {

void openStartWindow(AppContext& context) {
  platform::Screen& screen = context.backend->screen();
  // Below where the menu bar will stand, filling most of the screen.
  const int x = std::min(40, screen.width() / 16);
  const int y = std::min(60, screen.height() / 12);
  const platform::Rect bounds{x, y, std::max(1, screen.width() - 2 * x),
                              std::max(1, screen.height() - y - x)};
  context.documentWindow = screen.createWindow(platform::WindowLayer::Document, "Jotterine", bounds).id();
}

}  // namespace app

MainDispatcher& MainDispatcher::instance() {
  static MainDispatcher dispatcher;
  return dispatcher;
}

bool write_one_dirty_tile() {
  if (prefs.option_bits & kPrefNoIdleTileWrites) return false;
  // After a disk error the engine has told the user; writing on would only fail again.
  if (RIP_GetDiskError()) return false;
  return RIP_write_dirty_buffer();
}

void MainDispatcher::idlePass(IdleStateParams& idle, std::uint32_t now) {
  if (inBackground_ || now - idle.lastUserEventTick > kBackgroundAfterTicks) idle.backgroundWork = true;
  // Engine errors are shown here, outside any pixel operation.
  app::showEngineAlerts();
  // The subsystems' idle tasks; when more work waits, the loop does not sleep (unless in the background).
  if (app::runIdleTasks({.backgroundWork = idle.backgroundWork}) && !inBackground_) idle.sleepTicks = 0;
}

void MainDispatcher::drawWindow(app::AppContext& context, platform::WindowId id) {
  platform::Window* window = context.backend->screen().find(id);
  if (!window) return;
  if (id == context.documentWindow) window->surface().fill(kPaperWhite);
  platform::drawFrame(*window, !inBackground_);
  context.backend->present();
}

// A press in a window's frame moves, resizes or closes it; a press in the
// content only brings the window forward until tools can take it.
void MainDispatcher::handleMouseDown(app::AppContext& context, const Event& event) {
  platform::Backend& backend = *context.backend;
  platform::Screen& screen = backend.screen();
  const platform::WindowHit hit = platform::findWindow(screen, event.where);
  if (!hit.window) return;
  platform::Window& window = *hit.window;
  screen.bringToFront(window.id());
  const platform::Rect desktop{0, 0, screen.width(), screen.height()};
  switch (hit.part) {
    case platform::WindowPart::TitleBar:
      platform::dragWindow(backend, window, event.where, desktop);
      break;
    case platform::WindowPart::GrowBox:
      if (platform::growWindow(backend, window, event.where, 120, 80, screen.width(), screen.height()))
        drawWindow(context, window.id());
      break;
    case platform::WindowPart::CloseBox:
      if (platform::trackCloseBox(backend, window, event.where)) window.setVisible(false);
      break;
    default:
      break;
  }
  backend.present();
}

void MainDispatcher::handleKey(app::AppContext& context, const Event& event) {
  (void)context;
  if (IsQuitShortcut(event)) quit_check();
}

int MainDispatcher::Dispatch(app::AppContext& context, const Event& event, IdleStateParams& idle, bool) {
  const std::uint32_t now = Now();
  const bool quitAllowed = can_quit;  // the gate is open only for this event's own quit request
  can_quit = false;
  idle.sleepTicks = 0;
  const bool user = IsUserEvent(event);
  if (user || idle.lastWasUserEvent) {
    idle.backgroundWork = false;
    idle.lastUserEventTick = now;
  }
  // The engine reports a disk error or a full temp file once through its error
  // callback and then keeps quiet while its flag stays set. Clearing the flags
  // when the user acts again lets idle writing retry and a new failure be told,
  // without an alert on every idle pass while the disk stays broken.
  if (event.type == EventType::MouseDown || event.type == EventType::KeyDown) {
    if (RIP_GetDiskError()) RIP_SetDiskError(false);
    if (RIP_GetTempFileOverflow()) RIP_SetTempFileOverflow(false);
  }
  idle.lastWasUserEvent = user;

  switch (event.type) {
    case EventType::Null:
    case EventType::MouseMoved: {
      if (event.type == EventType::MouseMoved && idle.waitSleepTicks != 0) {
        idle.sleepTicks = kIdleSleepTicks;
        idlePass(idle, now);
        return 0;
      }
      idle.sleepTicks = kIdleSleepTicks;
      if (full_playback) {
        // A playing script takes every pass: no sleep and no idle work.
        idle.sleepTicks = 0;
        return 0;
      }
      const std::uint32_t due = idle.waitStartTick + idle.waitSleepTicks;
      if (now < due) {
        idle.sleepTicks = due - now;  // woke early: wait out the rest first
        return 1;
      }
      idlePass(idle, now);
      return 0;
    }
    case EventType::Quit:
      can_quit = quitAllowed;
      quit_check();
      can_quit = false;
      return 0;
    case EventType::KeyDown:
      can_quit = quitAllowed;
      handleKey(context, event);
      can_quit = false;
      return 0;
    case EventType::MouseDown:
      handleMouseDown(context, event);
      return 0;
    case EventType::Update:
      drawWindow(context, event.window);
      return 0;
    case EventType::OpenDocuments:
      for (const std::string& document : event.documents)
        std::fprintf(stderr, "jotterine: cannot open %s: opening documents is not available yet\n",
                     document.c_str());
      return 0;
    case EventType::Activate:
      if (event.window == 0) inBackground_ = !event.active;
      return 0;
    default:
      return 0;
  }
}

void main_loop(app::AppContext& context, bool cleanUp) {
  MainDispatcher& dispatcher = MainDispatcher::instance();
  while (!gDoneTessary) {
    if (full_playback) idleParams.sleepTicks = 0;
    if (need_DrawMenuBar) {
      need_DrawMenuBar = false;  // there is no menu bar to draw
    }
    int result;
    do {
      can_quit = true;
      idleParams.waitSleepTicks = idleParams.sleepTicks;
      idleParams.waitStartTick = Now();
      const Event event = context.backend->waitNextEvent(platform::kEveryEvent, idleParams.sleepTicks);
      result = dispatcher.Dispatch(context, event, idleParams, false);
    } while (result == 1);
  }
  can_quit = false;
  if (cleanUp) clean_up();
}

void clean_up() {
  // The loop holds nothing of its own; the subsystems released theirs in their shut-down tasks.
}
