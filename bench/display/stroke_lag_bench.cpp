// How long a quick stroke takes to finish on screen after the pen lifts, on a display without a
// GPU: the program on its SDL backend on a virtual X display (Xvfb, 1440 x 900), its default brush
// on a white document at 100 %, a mouse driven through XTest as a user's would be: a 600 pixel
// stroke in one second, its motion events 10 ms apart. The display's own pixels are read back
// from the server.
// - release_to_shown_ms (the headline, also the reported time): from the button's release to
//   the first read of the display showing paint around the stroke's last point (0 when it showed
//   before the release). last_motion_to_shown_ms: the same from the last motion event, 10 ms
//   before the release.
// - cpu_ms_per_event: the program's processor time (every thread but the benchmark's own) from
//   the press until then, per motion event.
// - server_ms_per_event: the display server's processor time over the same span, per event.
// - software: 1 when the screen showed through SDL's software renderer.
// `per_event_opengl` is the way the program presented before: SDL's OpenGL renderer (Mesa's
// llvmpipe here) and a present of the whole window for every refresh the stroke asks for.
// `frames` is the program as it stands: the renderer chosen for the display (the software one
// here), the changed rectangles shown once a frame. `frames_opengl` keeps the OpenGL renderer
// (SDL_RENDER_DRIVER=opengl) with the frames: what the frames alone save.
// Each run starts the program in a process of its own (the start-up is once a process) and
// draws kStrokes strokes, one below the other; the figures are their medians.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainDispatcher.h"
#include "app/Startup.h"
#include "app/base/ShellGlobals.h"
#include "app/dialogs/Progress.h"
#include "base/Clock.h"
#include "base/QuitSignal.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "platform/backends/SdlBackend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "virtual_display.h"
#include "x_pen.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kScreenWidth = 1440, kScreenHeight = 900;
constexpr int kDocWidth = 1400, kDocHeight = 900;
constexpr int kStrokeLength = 600;
constexpr int kMotionEvents = 100;  // one second, 10 ms apart
constexpr std::chrono::milliseconds kEventGap{10};
constexpr int kStrokes = 3;
constexpr int kStrokeSpacing = 60;
constexpr int kProbe = 5;  // the square read around the stroke's last point
constexpr std::chrono::seconds kGiveUp{20};
constexpr uint32_t kWhite = 0x00FFFFFF;  // the top byte is transparency: opaque white

struct StrokeFigures {
  double releaseToShownMs = 0;
  double lastMotionToShownMs = 0;
  double cpuMsPerEvent = 0;
  double serverMsPerEvent = 0;
};

struct RunFigures {
  bool ok = false;
  bool software = false;
  char error[200] = {};
  int strokes = 0;
  StrokeFigures stroke[kStrokes];
};

VirtualDisplay gDisplay;

double processCpuMs(clockid_t which) {
  timespec t{};
  clock_gettime(which, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Hands each event to the program as its main loop does, for `span` or until `done`.
void runMainLoop(app::AppContext& context, std::chrono::milliseconds span, std::atomic<bool> const* done) {
  auto& dispatcher = MainDispatcher::instance();
  Clock::time_point const until = Clock::now() + span;
  while (done ? !done->load() : Clock::now() < until) {
    can_quit = true;
    idleParams.wait_ticks = 1;
    idleParams.wait_start_ticks = uint32_t(platform::clock().ticks());
    platform::Event const event = context.backend->waitNextEvent(platform::kEveryEvent, 1);
    dispatcher.Dispatch(context, event, &idleParams, false);
  }
}

// One stroke from (x, y) to the right by XTest, on the benchmark's own thread, while the program
// runs on this one.
StrokeFigures drawStroke(app::AppContext& context, int x, int y, std::string& error) {
  StrokeFigures figures;
  std::atomic<bool> done{false};
  std::thread pen([&] {
    XPen xpen;
    if (!xpen.open(error)) {
      done = true;
      return;
    }
    int const endX = x + kStrokeLength;
    xpen.move(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<std::uint32_t> const before = xpen.read(endX - kProbe / 2, y - kProbe / 2, kProbe, kProbe);
    double const cpu0 = processCpuMs(CLOCK_PROCESS_CPUTIME_ID), own0 = processCpuMs(CLOCK_THREAD_CPUTIME_ID);
    double const server0 = serverCpuMs(gDisplay);
    xpen.press();
    Clock::time_point const start = Clock::now();
    for (int i = 1; i <= kMotionEvents; ++i) {
      std::this_thread::sleep_until(start + i * kEventGap);
      xpen.move(x + kStrokeLength * i / kMotionEvents, y);
    }
    Clock::time_point const lastMotion = Clock::now();
    Clock::time_point const releaseDue = start + (kMotionEvents + 1) * kEventGap;
    // The display shows the end of the stroke once paint reaches the pixels around its last point:
    // read from the last motion on, through the release.
    std::optional<Clock::time_point> released;
    for (;;) {
      if (!released && Clock::now() >= releaseDue) {
        xpen.release();
        released = Clock::now();
      }
      if (xpen.read(endX - kProbe / 2, y - kProbe / 2, kProbe, kProbe) != before) break;
      if (Clock::now() - lastMotion > kGiveUp) {
        error = "the stroke's end never showed";
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Clock::time_point const shown = Clock::now();
    if (!released) {
      std::this_thread::sleep_until(releaseDue);
      xpen.release();
      released = Clock::now();
    }
    figures.releaseToShownMs = std::max(0.0, Ms(shown - *released).count());
    figures.lastMotionToShownMs = Ms(shown - lastMotion).count();
    double const own = processCpuMs(CLOCK_THREAD_CPUTIME_ID) - own0;
    figures.cpuMsPerEvent = (processCpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0 - own) / kMotionEvents;
    figures.serverMsPerEvent = (serverCpuMs(gDisplay) - server0) / kMotionEvents;
    done = true;
  });
  runMainLoop(context, {}, &done);
  pen.join();
  return figures;
}

// The program started as `jotterine` starts, its document open at 100 % with nothing over it.
bool startProgram(app::AppContext& context, canvas*& doc, std::string& error) {
  std::string failed;
  if (!app::main_init1(context, failed, error)) {
    error = failed + ": " + error;
    return false;
  }
  if (!app::main_init2(context)) {
    error = "start-up failed";
    return false;
  }
  platform::QuitSignal::setEndsProcess(false);
  wk_suppress_progress = true;
  doc = make_picture(short(kDocHeight), short(kDocWidth), TKVStringUTF8("Strokes"), kWhite, false);
  if (!doc || !make_edit_window(doc, false)) {
    error = "cannot open a document";
    return false;
  }
  wk_suppress_progress = false;
  // Only the document shows: the start page and the palettes would lie over the strokes.
  for (platform::Window* w : context.backend->screen().windowsBackToFront())
    if (w != doc->edit_area->GetWindow()) w->setVisible(false);
  DocPoint const centre{kDocWidth / 2, kDocHeight / 2};
  zoom_window(0x10000, doc->edit_area, &centre);
  update_canvas(*doc->edit_area);
  context.backend->present();
  return true;
}

// How the program presents, as the benchmark's argument.
enum class Presenting { kPerEventOpenGl, kFrames, kFramesOpenGl };
constexpr char const* kPresentingNames[] = {"per_event_opengl", "frames", "frames_opengl"};

void runProgram(Presenting presenting, RunFigures& out) {
  char pattern[] = "/tmp/jotterine-bench-XXXXXX";
  std::string const home = mkdtemp(pattern) ? pattern : "/tmp";
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("JOTTERINE_NO_ALERTS", "1", 1);
  setenv("JOTTERINE_RESOURCES", JOT_BINARY_DIR "/resources", 1);
  setenv("JOTTERINE_BACKEND", "sdl", 1);
  setenv("JOTTERINE_SCREEN", (std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)).c_str(), 1);
  if (presenting != Presenting::kFrames) setenv("SDL_RENDER_DRIVER", "opengl", 1);
  else unsetenv("SDL_RENDER_DRIVER");

  std::string error;
  auto* context = new app::AppContext;  // lives until the process ends: its windows are the program's
  canvas* doc = nullptr;
  if (startProgram(*context, doc, error)) {
    auto* sdl = dynamic_cast<platform::SdlBackend*>(context->backend.get());
    if (presenting == Presenting::kPerEventOpenGl && sdl) sdl->setFrameInterval(0);
    out.software = sdl && sdl->showsInSoftware();
    runMainLoop(*context, std::chrono::milliseconds(500), nullptr);

    // The strokes' rows, centred in the document's view on the display.
    platform::Window const& window = *doc->edit_area->GetWindow();
    platform::Point const origin = platform::contentOrigin(window);
    Rect view;
    clip_image_area(*doc->edit_area, &view);
    XPen probe;
    int wx = 0, wy = 0;
    if (!probe.open(error) || !probe.topWindowOrigin(wx, wy)) {
      if (error.empty()) error = "the program's window does not show";
    } else {
      int const x = wx + window.bounds().x + origin.x + (view.left + view.right - kStrokeLength) / 2;
      int const y0 = wy + window.bounds().y + origin.y + (view.top + view.bottom) / 2 - kStrokeSpacing;
      for (int i = 0; i < kStrokes && error.empty(); ++i) {
        out.stroke[i] = drawStroke(*context, x, y0 + i * kStrokeSpacing, error);
        out.strokes = i + 1;
        runMainLoop(*context, std::chrono::milliseconds(300), nullptr);
      }
    }
  }
  out.ok = error.empty() && out.strokes == kStrokes;
  std::snprintf(out.error, sizeof out.error, "%s", error.c_str());
  std::error_code ec;
  if (home != "/tmp") std::filesystem::remove_all(home, ec);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StrokeLagWithoutGpu(benchmark::State& state) {
  auto const presenting = Presenting(state.range(0));
  state.SetLabel(kPresentingNames[state.range(0)]);
  std::string error;
  if (gDisplay.server < 0 && !startVirtualDisplay(kScreenWidth, kScreenHeight, gDisplay, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  RunFigures figures;
  for (auto _ : state) {
    // The program runs in a child of its own; its figures come back through a pipe.
    int channel[2];
    if (pipe(channel) != 0) {
      state.SkipWithError("cannot make a pipe");
      return;
    }
    pid_t const child = fork();
    if (child == 0) {
      close(channel[0]);
      RunFigures run;
      runProgram(presenting, run);
      ssize_t const wrote = write(channel[1], &run, sizeof run);
      _exit(wrote == ssize_t(sizeof run) ? 0 : 1);
    }
    close(channel[1]);
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&figures);
    for (ssize_t n; got < sizeof figures && (n = read(channel[0], bytes + got, sizeof figures - got)) > 0;)
      got += size_t(n);
    close(channel[0]);
    waitpid(child, nullptr, 0);
    if (got != sizeof figures || !figures.ok) {
      state.SkipWithError(got == sizeof figures ? figures.error : "the program ended before its figures");
      return;
    }
    std::vector<double> lag, motionLag, cpu, server;
    for (int i = 0; i < figures.strokes; ++i) {
      lag.push_back(figures.stroke[i].releaseToShownMs);
      motionLag.push_back(figures.stroke[i].lastMotionToShownMs);
      cpu.push_back(figures.stroke[i].cpuMsPerEvent);
      server.push_back(figures.stroke[i].serverMsPerEvent);
    }
    state.SetIterationTime(median(lag) / 1e3);
    state.counters["release_to_shown_ms"] = median(lag);
    state.counters["last_motion_to_shown_ms"] = median(motionLag);
    state.counters["cpu_ms_per_event"] = median(cpu);
    state.counters["server_ms_per_event"] = median(server);
    state.counters["software"] = figures.software ? 1 : 0;
  }
}

BENCHMARK(BM_StrokeLagWithoutGpu)
    ->ArgName("presenting")
    ->Arg(int(Presenting::kPerEventOpenGl))
    ->Arg(int(Presenting::kFrames))
    ->Arg(int(Presenting::kFramesOpenGl))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
