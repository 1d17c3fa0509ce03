// Presents of a part of the screen, as a stroke asks for them after every pen sample: within a
// frame they wait and show together at the frame, only the rectangles asked for, each composed as
// the windows stand then; and the choice of SDL's software renderer where OpenGL runs on the
// processor.

#include "base/Clock.h"
#include "platform/backends/Backend.h"
#include "platform/backends/PendingAreas.h"
#include "platform/backends/SdlRendererChoice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

constexpr std::uint64_t kFrameMs = 16;
constexpr std::uint32_t kWhite = 0xFFFFFFFF, kInk = 0xFF102030;

// What reaches the display: each frame's rectangles and the clock when it showed, and the copies
// of the whole screen.
class CountingBackend final : public Backend {
 public:
  CountingBackend() : Backend(200, 150) {}
  const char* name() const override { return "counting"; }

  struct Frame {
    std::vector<Rect> areas;
    std::uint64_t atMs;
    std::vector<std::uint32_t> firstPixels;  // the composed pixel at each area's top left
  };
  std::vector<Frame> frames;
  int wholeScreens = 0;

 protected:
  void pumpNativeEvents() override {}
  void idle(std::uint64_t ms) override { clock().sleep(ms, -1); }
  void showScreen(const Surface&) override { ++wholeScreens; }
  void showScreenAreas(const Surface& composed, const std::vector<Rect>& areas) override {
    Frame frame{areas, clock().milliseconds(), {}};
    for (const Rect& a : areas) frame.firstPixels.push_back(composed.pixel(a.x, a.y));
    frames.push_back(frame);
  }
};

class FramePacing : public ::testing::Test {
 protected:
  FramePacing() : override_(clock_) {
    backend_.setFrameInterval(kFrameMs);
    Window& w = backend_.screen().createWindow(WindowLayer::Document, "doc", {10, 10, 180, 130});
    w.setFrameBoxes(false, false);
    w.surface().fill(kWhite);
    window_ = &w;
    backend_.present();  // the first frame: the whole screen
    clock_.advance(100);
  }

  // A dab of ink in the window, asked to show as the stroke asks: its screen rectangle.
  void dab(Rect inWindow) {
    for (int y = inWindow.y; y < inWindow.y + inWindow.height; ++y)
      for (int x = inWindow.x; x < inWindow.x + inWindow.width; ++x) window_->surface().row(y)[x] = kInk;
    window_->surface().markDirty();
    backend_.present(Rect{window_->bounds().x + inWindow.x, window_->bounds().y + inWindow.y, inWindow.width,
                          inWindow.height});
  }

  FakeClock clock_{1000};
  ClockOverride override_;
  CountingBackend backend_;
  Window* window_ = nullptr;
};

TEST_F(FramePacing, AStrokesDabsShowOncePerFrameAndOnlyTheirRectangles) {
  // The first dab after a rest shows at once: nothing was shown in the last frame's time.
  dab({20, 20, 6, 6});
  ASSERT_EQ(backend_.frames.size(), 1u);
  EXPECT_EQ(backend_.frames[0].areas, (std::vector<Rect>{{30, 30, 6, 6}}));
  EXPECT_EQ(backend_.frames[0].firstPixels, std::vector<std::uint32_t>{kInk});

  // Pen samples 5 ms apart: three dabs overlapping along the stroke and one far from it (another
  // window's part, say) within the next frame.
  clock_.advance(5);
  dab({24, 22, 6, 6});
  backend_.pumpInput();
  clock_.advance(5);
  dab({28, 24, 6, 6});
  dab({150, 100, 4, 4});
  backend_.pumpInput();
  EXPECT_EQ(backend_.frames.size(), 1u) << "a frame's time has not passed";
  clock_.advance(5);
  dab({32, 26, 6, 6});
  backend_.pumpInput();
  EXPECT_EQ(backend_.frames.size(), 1u);

  // The frame comes while the stroke pumps its input: one present of the joined run of dabs and
  // the lone dab, nothing else.
  clock_.advance(1);
  backend_.pumpInput();
  ASSERT_EQ(backend_.frames.size(), 2u);
  const CountingBackend::Frame& frame = backend_.frames[1];
  EXPECT_EQ(frame.atMs, 1000u + 100 + kFrameMs);
  EXPECT_EQ(frame.areas, (std::vector<Rect>{{160, 110, 4, 4}, {34, 32, 14, 10}}));
  EXPECT_EQ(frame.firstPixels, (std::vector<std::uint32_t>{kInk, kInk}));
  backend_.pumpInput();
  EXPECT_EQ(backend_.frames.size(), 2u) << "shown once";
  EXPECT_EQ(backend_.wholeScreens, 1);
}

TEST_F(FramePacing, TheLastDabShowsWhenItsFrameComesWithoutMoreInput) {
  dab({20, 20, 6, 6});
  clock_.advance(3);
  dab({40, 40, 6, 6});  // the pen's last sample: the program waits for input next
  ASSERT_EQ(backend_.frames.size(), 1u);
  const EventMask notUpdates = kEveryEvent & ~maskOf(EventType::Update);
  EXPECT_EQ(backend_.waitNextEvent(notUpdates, 1000).type, EventType::Null);
  ASSERT_EQ(backend_.frames.size(), 2u);
  EXPECT_EQ(backend_.frames[1].atMs, 1000u + 100 + kFrameMs) << "shown at its frame, not at the wait's end";
  EXPECT_EQ(backend_.frames[1].areas, (std::vector<Rect>{{50, 50, 6, 6}}));
}

TEST_F(FramePacing, AStrokeWaitingForInputWakesForTheFrame) {
  dab({20, 20, 6, 6});
  clock_.advance(4);
  dab({24, 20, 6, 6});
  // The stroke's loop waits for the next sample rather than polling: no longer than the frame.
  backend_.waitForInput(50);
  ASSERT_EQ(backend_.frames.size(), 2u);
  EXPECT_EQ(backend_.frames[1].atMs, 1000u + 100 + kFrameMs);
  EXPECT_EQ(clock_.milliseconds(), 1000u + 100 + kFrameMs);
  // Nothing to show: the whole wait.
  backend_.waitForInput(5);
  EXPECT_EQ(clock_.milliseconds(), 1000u + 100 + kFrameMs + 5);
  EXPECT_EQ(backend_.frames.size(), 2u);
}

TEST_F(FramePacing, ComposedAsTheWindowsStandAtTheFrame) {
  dab({20, 20, 6, 6});
  clock_.advance(2);
  dab({60, 20, 6, 6});
  // A window closed before the frame: its part shows the desktop, not what it asked to show.
  Window& popup = backend_.screen().createWindow(WindowLayer::Modal, "", {100, 100, 20, 20});
  popup.surface().fill(kInk);
  backend_.present(popup.bounds());
  backend_.screen().closeWindow(popup.id());
  clock_.advance(kFrameMs);
  backend_.pumpInput();
  ASSERT_EQ(backend_.frames.size(), 2u);
  ASSERT_EQ(backend_.frames[1].areas.size(), 2u);
  EXPECT_EQ(backend_.frames[1].firstPixels[1], kWhite) << "the document window under the closed one";
}

TEST_F(FramePacing, AWholePresentTakesInWhatWaitsAndWithoutAFrameEachShowsAtOnce) {
  dab({20, 20, 6, 6});
  dab({60, 20, 6, 6});
  backend_.present();
  clock_.advance(kFrameMs);
  backend_.pumpInput();
  EXPECT_EQ(backend_.frames.size(), 1u) << "the whole screen showed the second dab";
  EXPECT_EQ(backend_.wholeScreens, 2);

  backend_.setFrameInterval(0);
  dab({20, 60, 6, 6});
  dab({20, 90, 6, 6});
  EXPECT_EQ(backend_.frames.size(), 3u);
}

TEST_F(FramePacing, HeldWholePresentsShowOnceAtTheLastRelease) {
  backend_.holdPresents();
  {
    const HeldPresents inner(&backend_);
    window_->surface().fill(kInk);
    backend_.present();
    backend_.present();
  }
  EXPECT_EQ(backend_.wholeScreens, 1) << "still held by the outer hold";
  backend_.releasePresents();
  EXPECT_EQ(backend_.wholeScreens, 2);
  backend_.releasePresents();  // one release too many changes nothing
  { const HeldPresents nothingAsked(&backend_); }
  EXPECT_EQ(backend_.wholeScreens, 2) << "no present was asked for while held";
  backend_.present();
  EXPECT_EQ(backend_.wholeScreens, 3) << "not held any more";
  const HeldPresents noBackend(nullptr);
}

TEST(PendingAreas, JoinWhatMeetsKeepApartWhatDoesNotClipToTheScreen) {
  struct Case {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> kept;
  };
  const std::vector<Case> cases = {
      {"empty and off-screen add nothing", {{5, 5, 0, 4}, {-20, 5, 10, 10}, {100, 100, 5, 5}}, {}},
      {"clipped to the screen", {{-5, 90, 20, 20}}, {{0, 90, 15, 10}}},
      {"apart stay apart", {{0, 0, 4, 4}, {10, 10, 4, 4}}, {{0, 0, 4, 4}, {10, 10, 4, 4}}},
      {"edge to edge join", {{0, 0, 4, 4}, {4, 0, 4, 4}}, {{0, 0, 8, 4}}},
      {"a join that reaches a third takes it in",
       {{0, 0, 4, 4}, {20, 0, 4, 4}, {3, 0, 18, 2}},
       {{0, 0, 24, 4}}},
      {"inside one adds nothing", {{0, 0, 10, 10}, {2, 2, 3, 3}}, {{0, 0, 10, 10}}},
  };
  for (const Case& c : cases) {
    PendingAreas pending;
    for (const Rect& r : c.added) pending.add(r, 100, 100);
    EXPECT_EQ(pending.rects(), c.kept) << c.what;
  }
  PendingAreas many;
  for (int i = 0; i <= int(PendingAreas::kMaxRects); ++i) many.add(Rect{i * 10, i * 5, 2, 2}, 200, 200);
  EXPECT_EQ(many.rects(), (std::vector<Rect>{{0, 0, 82, 42}})) << "too many are joined into their bounds";
}

TEST(SdlRendererChoice, OpenGlOnTheProcessorIsToldFromAGpu) {
  const struct {
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(glRendersInSoftware(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
}  // namespace platform
