// Palette windows on a headless screen: a screen of a chosen size shown to the framework, a fake
// clock, a scratch user folder for "UserPrefs.xml" and an interface folder with the toolbox
// backgrounds, the framework's warnings and cursors recorded, and a fresh mouse-over tracker.
// `startRun` and `endRun` bracket one run of the program as the data sources see it. Everything
// is put back when a case ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "base/Clock.h"
#include "framework/DataSource.h"
#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/Messages.h"
#include "framework/MouseOverTracker.h"
#include "framework/macwindows/MacCustomWindow.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/events/ViewDispatch.h"

namespace palettetest {

using Attributes = std::map<std::string, std::string>;
using Vonti::Tessary::Framework::FrameworkMessage;

struct Warning {
  FrameworkMessage message;
  std::string file;
  std::string detail;
};

class PalettesTest : public ::testing::Test {
 protected:
  explicit PalettesTest(int screenWidth = 1280, int screenHeight = 1000)
      : backend(std::make_unique<platform::HeadlessBackend>(screenWidth, screenHeight)) {
    folder =
        ScratchRoot() / ("jot-palettes-" + std::to_string(::getpid()) + "-" + std::to_string(++serial()));
    std::filesystem::create_directories(folder / "user");
    std::filesystem::create_directories(folder / "interface" / "Images" / "toolbox");
    const std::filesystem::path toolbox =
        std::filesystem::path(SourceDir()) / "contents/interface/Images/toolbox";
    for (const auto& entry : std::filesystem::directory_iterator(toolbox))
      std::filesystem::copy_file(entry.path(),
                                 folder / "interface" / "Images" / "toolbox" / entry.path().filename());
    state() = State{};
    state().backend = backend.get();
    state().userFolder = (folder / "user").string();
    state().interfaceFolder = (folder / "interface").string();
    auto& hooks = Vonti::Tessary::Framework::framework_host_hooks();
    hooks = {};
    hooks.backend = [] { return state().backend; };
    hooks.user_folder = [] { return state().userFolder; };
    hooks.interface_folder = [] { return state().interfaceFolder; };
    hooks.default_file_name = [](std::string& out, short type) {
      out = type == Vonti::Tessary::Framework::kContentUserPrefs ? "UserPrefs.xml" : "";
      return !out.empty();
    };
    hooks.warn = [](FrameworkMessage m, const std::string& f, const std::string& d) {
      state().warnings.push_back({m, f, d});
    };
    hooks.show_scroll_bars = [] { return false; };
    hooks.set_cursor = [](int id) { state().cursors.push_back(id); };
    Vonti::Tessary::Framework::MouseOverTracker::ResetInstance();
  }
  ~PalettesTest() override {
    endRun();
    Vonti::Tessary::Framework::MouseOverTracker::ResetInstance();
    Vonti::Tessary::Framework::ItemFactory::finalize();
    state() = State{};
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // The data sources start: the preferences file is read.
  void startRun() {
    Vonti::Tessary::Framework::DataSourceRegistry::instance().initialize();
    running = true;
  }
  // The palettes go (their metrics stored), then the sources: the preferences file is written.
  void endRun() {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) delete *it;
    windows.clear();
    sources.clear();
    // Also when the run was not started: a persistent source made the serializer, which must
    // not outlive the case.
    Vonti::Tessary::Framework::DataSourceRegistry::instance().finalize();
    running = false;
  }

  // A persistent Boolean source, true at first, for a palette's "visible" attribute.
  void addVisibilitySource(const std::string& name) {
    sources.push_back(std::make_unique<Vonti::Tessary::Framework::DataSource<bool>>(name, true, true));
  }

  // A custom window made as the factory makes one, without children.
  Vonti::Tessary::Framework::Mac::CustomWindow* build(Attributes attributes) {
    using namespace Vonti::Tessary::Framework;
    IFrameworkObject* made = ItemFactory::instance()->createObject("custom", nullptr, attributes);
    auto* window = dynamic_cast<Mac::CustomWindow*>(made);
    if (!window) {
      delete made;
      return nullptr;
    }
    window->preCreate();
    window->create();
    window->postCreate();
    windows.push_back(window);
    return window;
  }
  void loaded() {
    for (auto* window : windows)
      window->notify(Vonti::Tessary::Framework::Messages::kApplication_FinishedLoading);
  }

  // The pointer as the event queue last saw it.
  void pointerAt(long x, long y) {
    platform::Event e;
    e.type = platform::EventType::MouseMoved;
    e.where = {int(x), int(y)};
    backend->events().post(e);
    backend->events().flush(platform::kMouseEvents);
  }
  // Moves the clock on by `ms`, running the timers as they fall due.
  void advance(std::uint64_t ms) {
    for (std::uint64_t i = 0; i < ms; ++i) {
      clock.advance(1);
      backend->timers().fireDueMs(clock.milliseconds());
    }
  }
  // Draws every window that asks for it, as the event loop's updates do.
  void drawUpdates() {
    while (auto id = backend->screen().takeUpdate())
      if (platform::Window* w = backend->screen().find(*id)) platform::drawViews(*w);
  }

  struct State {
    platform::Backend* backend = nullptr;
    std::string userFolder;
    std::string interfaceFolder;
    std::vector<Warning> warnings;
    std::vector<int> cursors;
  };
  static State& state() {
    static State s;
    return s;
  }
  static int& serial() {
    static int n = 0;
    return n;
  }

  ScopedRestore<Vonti::Tessary::Framework::FrameworkHostHooks> hooks{
      Vonti::Tessary::Framework::framework_host_hooks()};
  platform::FakeClock clock{1000};
  platform::ClockOverride useClock{clock};
  std::unique_ptr<platform::HeadlessBackend> backend;
  std::filesystem::path folder;
  std::vector<Vonti::Tessary::Framework::Mac::CustomWindow*> windows;
  std::vector<std::unique_ptr<Vonti::Tessary::Framework::DataSource<bool>>> sources;
  bool running = false;
};

}  // namespace palettetest
