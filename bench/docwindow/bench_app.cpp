#include "bench_app.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MainDispatcher.h"
#include "app/dialogs/Progress.h"
#include "app/base/ShellGlobals.h"
#include "app/Startup.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/Documents.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/view/TsryEditArea.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "base/Clock.h"
#include "recorded_stroke.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;  // the top byte is transparency: opaque white

std::string gScratchHome;

// The settings and contents go to a folder of their own, not the user's, removed at exit.
void UseScratchHome() {
  char pattern[] = "/tmp/jotterine-bench-XXXXXX";
  if (char const* root = mkdtemp(pattern)) {
    gScratchHome = root;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(gScratchHome, ec);
    });
    setenv("XDG_DATA_HOME", (gScratchHome + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (gScratchHome + "/config").c_str(), 1);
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
  setenv("JOTTERINE_RESOURCES", JOT_BINARY_DIR "/resources", 1);
  auto backend = std::make_unique<PumpBackend>(kScreenWidth, kScreenHeight);
  backend_ = backend.get();
  context_.backend = std::move(backend);
  wk_suppress_progress = true;
  // The platform step would open the backend the environment names: this one is open already.
  // The steps before it and after it run as start-up runs them.
  std::span<const app::StartupStep> const first = app::firstSteps();
  size_t platform = 0;
  while (platform < first.size() && std::string(first[platform].name) != "platform") ++platform;
  std::string error;
  for (std::span<const app::StartupStep> part :
       {first.first(platform), first.subspan(std::min(platform + 1, first.size()))}) {
    if (app::StartupStep const* failed = app::runStartupSteps(part, context_, error)) {
      std::fprintf(stderr, "bench: cannot start (%s): %s\n", failed->name, error.c_str());
      return false;
    }
  }
  if (!app::main_init2(context_)) return false;
  if (installed_variant.empty()) {
    std::fprintf(stderr, "bench: start-up made no variant current\n");
    return false;
  }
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
  // A pen end's first coming near brings back its own variant: it comes once now, so that what a
  // benchmark sets before its first stroke stays.
  backend_->penInProximity(true);
  settle();
  backend_->penInProximity(false);
  settle();
  return true;
}

TsryEditArea* BenchApp::area() const { return doc_ ? doc_->edit_area : nullptr; }

void BenchApp::redraw() {
  if (TsryEditArea* a = area()) update_canvas(*a);
  backend_->present();
}

bool BenchApp::sizeView(int width, int height) {
  platform::Window* window = area() ? area()->GetWindow() : nullptr;
  TsryMacDocWindow* views = window ? TsryMacDocWindow::FromWindow(window) : nullptr;
  if (!views) return false;
  // The frame and the scroll bars around the view stay as they are: the window changes by the
  // difference.
  platform::Rect const bounds = window->bounds();
  Rect const& view = doc_->content_rect;
  int const w = bounds.width + width - (view.right - view.left);
  int const h = bounds.height + height - (view.bottom - view.top);
  if (w > kScreenWidth || h > kScreenHeight) return false;
  window->resize(w, h);
  views->OnBoundsChanged(platform::contentRect(*window));
  redraw();
  return doc_->content_rect.right - doc_->content_rect.left == width &&
         doc_->content_rect.bottom - doc_->content_rect.top == height;
}

void BenchApp::fit() {
  zoom_to_fit(area(), false);
  redraw();
}

void BenchApp::zoomTo(int percent) {
  DocPoint const centre{kDocWidth / 2, kDocHeight / 2};
  zoom_window(long(percent) * 0x10000 / 100, area(), &centre);
  redraw();
}

void BenchApp::settle() {
  for (int i = 0; i < 1000; ++i) {
    platform::Event const event = backend_->waitNextEvent(platform::kEveryEvent, 0);
    MainDispatcher::instance().Dispatch(context_, event, nullptr, false);
    if (event.type == platform::EventType::Null) return;
  }
}

void BenchApp::runStroke(std::vector<PenSample> stroke) {
  backend_->penInProximity(true);
  settle();
  backend_->play(std::move(stroke));
  auto& dispatcher = MainDispatcher::instance();
  for (;;) {
    // As the main loop waits and hands over each event.
    can_quit = true;
    idleParams.wait_ticks = idleParams.sleep_ticks;
    idleParams.wait_start_ticks = uint32_t(platform::clock().ticks());
    platform::Event const event = backend_->waitNextEvent(platform::kEveryEvent, idleParams.sleep_ticks);
    dispatcher.Dispatch(context_, event, &idleParams, false);
    if (!backend_->playing() && backend_->events().empty()) break;
  }
  backend_->penInProximity(false);
  settle();
}

void BenchApp::undoStroke() {
  undo(false);
  redraw();
}
