// The main loop on a real SDL window: the start window is drawn, moves by its
// title bar, and Ctrl+Q quits, with input as SDL reports it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "ShortcutTestSupport.h"
#include "app/hooks/WindowHooks.h"
#include "docwindow/input/EditKey.h"
#include "TempDataHome.h"
#include "app/base/AppContext.h"
#include "app/MainLoop.h"
#include "app/base/ShellGlobals.h"
#include "platform/windows/Frame.h"
#include "platform/backends/SdlBackend.h"

namespace {

void PushButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void PushMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key, Uint16 modifiers) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = modifiers;
  SDL_PushEvent(&e);
}

TEST(SdlMainLoop, TheStartWindowDrawsMovesAndControlQQuits) {
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  TempDataHome home;
  std::string error;
  app::AppContext context;
  context.backend = platform::SdlBackend::open(640, 400, error);
  ASSERT_TRUE(context.backend) << error;
  app::openStartWindow(context);
  platform::Window* window = context.backend->screen().find(context.documentWindow);
  ASSERT_NE(window, nullptr);

  // What SDL reports first (the pointer entering, say), then the first update, which draws the window.
  for (int event = 0; event < 100 && window->needsUpdate(); ++event)
    MainDispatcher::instance().Dispatch(context, context.backend->waitNextEvent(platform::kEveryEvent, 1),
                                        &idleParams, false);
  ASSERT_FALSE(window->needsUpdate());
  const platform::Surface& s = window->surface();
  EXPECT_EQ(s.pixel(s.width() / 2, s.height() / 2), 0xFFFFFFFFu);  // the paper
  EXPECT_NE(s.pixel(s.width() / 2, 5), 0xFFFFFFFFu);               // the title bar

  const platform::Rect before = window->bounds();
  const int x = before.x + before.width / 2, y = before.y + 5;
  PushButton(SDL_MOUSEBUTTONDOWN, x, y);
  PushMotion(x + 11, y + 6);
  PushButton(SDL_MOUSEBUTTONUP, x + 11, y + 6);
  PushKey(SDLK_q, KMOD_LCTRL);
  // Ctrl+Q reaches Quit through the shipped key table.
  ScopedShippedShortcuts shortcuts;
  ScopedEditKeyHooks keys{app::editKeyHooks()};
  gDoneTessary = were_done = false;
  main_loop(context, false);

  EXPECT_TRUE(gDoneTessary);
  EXPECT_EQ(window->bounds().x, before.x + 11);
  EXPECT_EQ(window->bounds().y, before.y + 6);
  gDoneTessary = were_done = can_quit = false;
}

}  // namespace
