// The SDL backend end to end on SDL's dummy video driver (no display needed;
// the off-screen driver loads GL libraries that leak): the window opens, the
// screen shows, and events SDL queues reach the program's queue.

#include "platform/backends/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

// A driver chosen by whoever runs the tests stays; ours is set only while SDL starts,
// so that the cases after this one see the environment they were given.
std::unique_ptr<SdlBackend> openWithoutDisplay(std::string& error) {
  const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (!chosen) ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto backend = SdlBackend::open(320, 200, error);
  if (!chosen) ::unsetenv("SDL_VIDEODRIVER");
  return backend;
}

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

TEST(SdlBackend, ShowsTheScreenAndQueuesWhatSdlReports) {
  std::string error;
  auto backend = openWithoutDisplay(error);
  if (!backend) GTEST_SKIP() << "no SDL video here: " << error;
  EXPECT_STREQ(backend->name(), "sdl");
  EXPECT_TRUE(backend->deliversLiveInput());
  backend->screen().createWindow(WindowLayer::Document, "doc", {10, 10, 100, 80});
  backend->present();

  SDL_Event e{};
  e.type = SDL_DROPBEGIN;
  push(e);
  e.type = SDL_DROPFILE;
  e.drop.file = SDL_strdup("/tmp/dropped picture.jot");  // SDL's to free once read
  push(e);
  e.type = SDL_DROPCOMPLETE;
  e.drop.file = nullptr;
  push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);

  const EventMask notUpdates = kEveryEvent & ~maskOf(EventType::Update);
  const Event open = backend->waitNextEvent(notUpdates, 5);
  ASSERT_EQ(open.type, EventType::OpenDocuments);
  EXPECT_EQ(open.documents, std::vector<std::string>{"/tmp/dropped picture.jot"});
  const Event key = backend->waitNextEvent(notUpdates, 5);
  EXPECT_EQ(key.type, EventType::KeyDown);
  EXPECT_EQ(key.keyCode, kKeyEscape);
  EXPECT_EQ(backend->waitNextEvent(notUpdates, 5).type, EventType::Quit);
  // Nothing more: the wait runs out with a null event.
  EXPECT_EQ(backend->waitNextEvent(notUpdates, 1).type, EventType::Null);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Only a driver that shows a window counts, unless SDL_VIDEODRIVER asked for
// one that does not: otherwise the program would run on unseen.
TEST(SdlVideoDriver, OnlyADisplayOrTheDriverAskedForIsAccepted) {
  struct Case {
    const char* driver;
    const char* requested;
    bool accepted;
  };
  const Case cases[] = {
      {"x11", nullptr, true},
      {"wayland", nullptr, true},
      {"kmsdrm", "", true},
      {"offscreen", nullptr, false},
      {"dummy", nullptr, false},
      {"evdev", nullptr, false},
      {"offscreen", "x11", false},
      {"dummy", "dummy", true},
      {"offscreen", "offscreen", true},
      {nullptr, nullptr, false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    const std::string problem = videoDriverProblem(c.driver, c.requested);
    SCOPED_TRACE(std::string(c.driver ? c.driver : "(none)") + " asked " +
                 (c.requested ? c.requested : "(none)"));
    EXPECT_EQ(problem.empty(), c.accepted) << problem;
    if (!c.accepted) {
      EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
    }
  }
}

}  // namespace
}  // namespace platform
