// A screen, a clock and a window for the framework's controls: a headless backend shown to the
// framework, a fake clock in place, a document-layer window held by a framework object with a
// window-system side, and an interface folder in the scratch root with the four default button
// backgrounds and a few pictures drawn here. Everything is put back when a case ends.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <map>
#include <string>

#include "EventBuilders.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "base/Clock.h"
#include "framework/FrameworkHost.h"
#include "framework/FrameworkObject.h"
#include "framework/ItemFactory.h"
#include "framework/mac/MacObject.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Window.h"

// The framework object of a window: the parent of the controls under test.
class TestWindowObject : public Vonti::Tessary::Framework::Object,
                         public Vonti::Tessary::Framework::Mac::IMacObject {
 public:
  explicit TestWindowObject(platform::Window* w) : Object(nullptr), window(w) {
    x = y = 0;
    width = w ? w->bounds().width : 0;
    height = w ? w->bounds().height : 0;
  }
  // The controls go while the window is still there.
  ~TestWindowObject() override {
    for (IFrameworkObject* child : children) delete child;
    children.clear();
  }
  platform::Window* getWindowRef() override { return window; }
  platform::Control* getControlRef() const override { return nullptr; }
  bool requiresEmbedding() const override { return false; }

  platform::Window* window;
};

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    folder =
        ScratchRoot() / ("jot-controls-" + std::to_string(::getpid()) + "-" + std::to_string(++serial()));
    std::filesystem::create_directories(folder / "Images" / "toolbox");
    const std::filesystem::path contents =
        std::filesystem::path(SourceDir()) / "contents/interface/Images/toolbox";
    for (const auto& entry : std::filesystem::directory_iterator(contents))
      std::filesystem::copy_file(entry.path(), folder / "Images" / "toolbox" / entry.path().filename());
    interfaceFolder() = folder.string();
    shown() = &backend;
    auto& hooks = Vonti::Tessary::Framework::framework_host_hooks();
    hooks.backend = [] { return shown(); };
    hooks.interface_folder = [] { return interfaceFolder(); };
    window = &backend.screen().createWindow(platform::WindowLayer::Document, "controls", {20, 30, 320, 200});
    owner = new TestWindowObject(window);
  }
  ~ControlsTest() override {
    delete owner;
    backend.screen().closeWindow(window->id());
    Vonti::Tessary::Framework::ItemFactory::finalize();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // A picture file in the interface's image folder: a square split into four colours.
  std::string writePicture(const std::string& name, int width, int height, unsigned rgb = 0x3366CC) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 1, 0.85, 0.2);
    cairo_rectangle(cr, 0, 0, width / 2.0, height / 2.0);
    cairo_fill(cr);
    cairo_destroy(cr);
    const std::filesystem::path path = folder / "Images" / name;
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    return name;
  }

  // Screen points of a content point of the window.
  platform::Point screenPoint(int cx, int cy) const {
    const platform::Rect content = platform::contentRect(*window);
    return {content.x + cx, content.y + cy};
  }
  platform::Event pointer(platform::EventType type, int cx, int cy) {
    platform::Event e;
    e.type = type;
    e.where = screenPoint(cx, cy);
    e.when = clock.ticks();
    e.button = 1;
    return e;
  }
  // Runs the timers due now, after moving the clock on by `ms`.
  void advance(std::uint64_t ms) {
    for (std::uint64_t i = 0; i < ms; ++i) {
      clock.advance(1);
      backend.timers().fireDueMs(clock.milliseconds());
    }
  }

  static int& serial() {
    static int n = 0;
    return n;
  }
  static platform::Backend*& shown() {
    static platform::Backend* b = nullptr;
    return b;
  }
  static std::string& interfaceFolder() {
    static std::string f;
    return f;
  }

  ScopedRestore<Vonti::Tessary::Framework::FrameworkHostHooks> hooks{
      Vonti::Tessary::Framework::framework_host_hooks()};
  platform::FakeClock clock{1000};
  platform::ClockOverride useClock{clock};
  platform::HeadlessBackend backend{640, 480};
  std::filesystem::path folder;
  platform::Window* window = nullptr;
  TestWindowObject* owner = nullptr;
};
