// Alerts on a real SDL window: a termination signal and the keys each end the
// alert while it waits for the user, from another thread as they would come
// from outside.

#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "framework/IndexString.h"
#include "platform/dialogs/Dialog.h"
#include "platform/backends/SdlBackend.h"
#include "base/QuitSignal.h"
#include "base/ResourceStore.h"
#include "TestPaths.h"

namespace {

constexpr auto kWhileTheAlertWaits = std::chrono::milliseconds(400);

// The text is a length-prefixed string: byte 13, then the 13 characters of "Really go on?". It is
// static because the caller gets a bare pointer into it, which must outlive the call. Any pair
// other than list 1, index 30 yields null.
const unsigned char* Messages(short list, short index) {
  static const std::string really = std::string(1, char(13)) + "Really go on?";
  return list == 1 && index == 30 ? reinterpret_cast<const unsigned char*>(really.data()) : nullptr;
}

class SdlAlertTest : public ::testing::Test {
 protected:
  // The video driver is set before the backend opens, since SDL reads it when video starts. Each
  // later object is built on the one before: backend, host, presenter.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    ASSERT_TRUE(platform::QuitSignal::install(error)) << error;
    backend = platform::SdlBackend::open(640, 400, error);
    ASSERT_TRUE(backend) << error;
    host = std::make_unique<platform::DialogHost>(*backend);
    presenter = std::make_unique<DialogAlertPresenter>(*host);
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc");
    ASSERT_NE(resources, -1);
    SetIndexStringSource(Messages);
    SetAlertPresenter(presenter.get());
  }
  // Joins first, because destroying a joinable std::thread terminates the process. The presenter
  // is uninstalled before it is destroyed, then the objects go in reverse order of building. The
  // checks matter because gtest also runs this after a fatal failure in SetUp.
  void TearDown() override {
    if (later.joinable()) later.join();
    SetAlertPresenter(nullptr);
    SetIndexStringSource(nullptr);
    if (resources != -1) platform::ResourceStore::Instance().CloseFile(resources);
    presenter.reset();
    host.reset();
    backend.reset();
  }
  // Does `what` once the alert has had time to come up and wait.
  void meanwhile(void (*what)()) {
    // Assigning over a thread still joinable would terminate the process, so a test calling this
    // twice must join in between. A plain function pointer is taken, so the lambdas passed in
    // cannot capture.
    later = std::thread([what] {
      std::this_thread::sleep_for(kWhileTheAlertWaits);
      what();
    });
  }
  // Takes events off the queue up to the first Quit, so false also means that the queue has been
  // emptied.
  bool quitQueued() {
    while (auto e = backend->events().take(platform::kEveryEvent))
      if (e->type == platform::EventType::Quit) return true;
    return false;
  }

  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<platform::DialogHost> host;
  std::unique_ptr<DialogAlertPresenter> presenter;
  // -1 while no resource file is open.
  std::int16_t resources = -1;
  std::thread later;
};

TEST_F(SdlAlertTest, SigtermEndsTheAlertAsCancelAndLeavesTheQuitRequest) {
  meanwhile([] { ::kill(::getpid(), SIGTERM); });
  EXPECT_EQ(stop_cancel_alert(30), 2);
  EXPECT_EQ(host->recorder().last()->automaticAnswers, 0);
  EXPECT_TRUE(quitQueued());
}

TEST_F(SdlAlertTest, SigtermEndsAnOkOnlyAlertWithOk) {
  meanwhile([] { ::kill(::getpid(), SIGTERM); });
  EXPECT_EQ(stop_alert(1, 30, nullptr), 1);
  EXPECT_TRUE(quitQueued());
}

// An alert whose default (OK) and cancel buttons differ tells the keys apart:
// Return and keypad Enter press the default, Escape and Control-period Cancel.
TEST_F(SdlAlertTest, KeysPressTheDefaultOrTheCancelButton) {
  // Static, so that the captureless lambda below can read them.
  static SDL_Keycode key;
  static Uint16 modifiers;
  const struct {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
    short expected;
  } cases[] = {
      {"Return", SDLK_RETURN, KMOD_NONE, 1},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, 1},
      {"Escape", SDLK_ESCAPE, KMOD_NONE, 2},
      {"Control-period", SDLK_PERIOD, KMOD_LCTRL, 2},
  };
  for (const auto& c : cases) {
    key = c.key;
    modifiers = c.modifiers;
    meanwhile([] {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      e.key.keysym.mod = modifiers;
      SDL_PushEvent(&e);
    });
    EXPECT_EQ(stop_cancel_alert(30), c.expected) << c.name;
    // The thread must be done before the next round rewrites the statics and assigns `later`
    // again.
    later.join();
    EXPECT_FALSE(quitQueued()) << c.name;
  }
}

TEST_F(SdlAlertTest, EscapeAnswersAnOkOnlyAlertWithOk) {
  meanwhile([] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&e);
  });
  // With OK alone Escape gives 1, where the alert with two buttons gives 2.
  EXPECT_EQ(stop_alert(1, 30, nullptr), 1);
  EXPECT_EQ(host->recorder().last()->itemHit, 1);
  EXPECT_FALSE(quitQueued());
}

}  // namespace
