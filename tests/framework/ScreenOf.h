// A screen of a known size for the framework's tests, with its resolution as the system reports
// it (or not at all), and a fixture that shows it to the framework for the length of a case.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "framework/FrameworkHost.h"
#include "platform/backends/Backend.h"
#include "ScopedRestore.h"

class ScreenOf : public platform::Backend {
 public:
  ScreenOf(int width, int height, float dpi) : Backend(width, height), dpi_(dpi) {}
  const char* name() const override { return "measured"; }
  bool queryDPI(float* x, float* y) const override {
    if (dpi_ <= 0) return false;
    *x = *y = dpi_;
    return true;
  }

 protected:
  void pumpNativeEvents() override {}
  void idle(std::uint64_t) override {}
  void showScreen(const platform::Surface&) override {}

 private:
  float dpi_;
};

class WithScreen : public ::testing::Test {
 protected:
  void use(platform::Backend* screen, bool scrollBars = false) {
    shown() = screen;
    scrollBarsShown() = scrollBars;
    Vonti::Tessary::Framework::framework_host_hooks().backend = [] { return shown(); };
    Vonti::Tessary::Framework::framework_host_hooks().show_scroll_bars = [] { return scrollBarsShown(); };
  }
  static platform::Backend*& shown() {
    static platform::Backend* screen = nullptr;
    return screen;
  }
  static bool& scrollBarsShown() {
    static bool shownBars = false;
    return shownBars;
  }
  ScopedRestore<Vonti::Tessary::Framework::FrameworkHostHooks> hooks{
      Vonti::Tessary::Framework::framework_host_hooks()};
};
