#include "bench_app.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/MainDispatcher.h"
#include "app/Progress.h"
#include "app/ShellGlobals.h"
#include "app/Startup.h"
#include "brushlibrary/VariantSwitch.h"
#include "app/hooks/VariantSwitchHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/TsryEditArea.h"
#include "framework/BundleResources.h"
#include "kvcore/KVStringUTF8.h"
#include "picture/Canvas.h"
#include "picture/Picture.h"
#include "picture/UndoRedo.h"
#include "platform/Window.h"
#include "recorded_stroke.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;  // the top byte is transparency: opaque white

// The settings and contents go to a folder of their own, not the user's.
void UseScratchHome() {
  char pattern[] = "/tmp/jotterine-bench-XXXXXX";
  if (char const* root = mkdtemp(pattern)) {
    setenv("XDG_DATA_HOME", (std::string(root) + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (std::string(root) + "/config").c_str(), 1);
  }
  setenv("JOTTERINE_NO_ALERTS", "1", 1);
}

}  // namespace

BenchApp* BenchApp::instance() {
  static BenchApp* app = [] {
    auto* a = new BenchApp;  // lives as long as the process: its windows are the program's
    if (!a->start()) {
      delete a;
      return static_cast<BenchApp*>(nullptr);
    }
    return a;
  }();
  return app;
}

bool BenchApp::start() {
  UseScratchHome();
  Vonti::Tessary::Framework::SetBundleResourceFolder(JOT_BINARY_DIR "/resources");
  auto backend = std::make_unique<PumpBackend>(kScreenWidth, kScreenHeight);
  backend_ = backend.get();
  context_.backend = std::move(backend);
  wk_suppress_progress = true;
  // The platform step would open the backend the environment names: this one is open already.
  std::span<const app::StartupStep> first = app::firstSteps();
  if (!first.empty() && std::string(first.front().name) == "platform") first = first.subspan(1);
  std::string error;
  if (app::StartupStep const* failed = app::runStartupSteps(first, context_, error)) {
    std::fprintf(stderr, "bench: cannot start (%s): %s\n", failed->name, error.c_str());
    return false;
  }
  if (!app::main_init2(context_)) return false;
  // The brush system's step runs before the preferences name the brush library: when it found
  // no variant then, open the first-run brush as it would have.
  if (installed_variant.empty() && !app::open_start_brushes())
    std::fprintf(stderr, "bench: the default variant cannot be opened; the built-in brush paints\n");
  wk_suppress_progress = false;

  doc_ = make_picture(short(kDocHeight), short(kDocWidth), TKVStringUTF8("Bench"), kWhite, false);
  if (!doc_ || !make_edit_window(doc_, false)) {
    std::fprintf(stderr, "bench: cannot open a %d x %d document\n", kDocWidth, kDocHeight);
    return false;
  }
  // Only the benchmark's document shows: the start-up page stays open behind it, hidden.
  for (platform::Window* w : backend_->screen().windowsBackToFront())
    if (w != doc_->window && w->layer() == platform::WindowLayer::Document) w->setVisible(false);
  redraw();
  return true;
}

TsryEditArea* BenchApp::area() const { return doc_ ? doc_->edit_area : nullptr; }

void BenchApp::redraw() {
  if (TsryEditArea* a = area()) update_canvas(*a);
  backend_->present();
}

void BenchApp::fit() {
  zoom_to_fit(area(), false);
  redraw();
}

void BenchApp::actualPixels() {
  DocPoint const centre{kDocWidth / 2, kDocHeight / 2};
  zoom_window(0x10000, area(), &centre);
  redraw();
}

void BenchApp::runStroke() {
  auto& dispatcher = MainDispatcher::instance();
  for (;;) {
    can_quit = true;
    platform::Event const event = backend_->waitNextEvent(platform::kEveryEvent, 1);
    dispatcher.Dispatch(context_, event, &idleParams, false);
    if (!backend_->playing() && backend_->events().empty()) break;
  }
}

void BenchApp::undoStroke() {
  undo(false);
  redraw();
}
