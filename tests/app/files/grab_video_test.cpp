// Grab Video: the preview's size and place, a missing capture device ending the command without a
// trace, and a grabbed frame becoming the scrap and a new document.
#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "app/edit/GrabVideo.h"
#include "documents/Clipboard.h"
#include "documents/opening/ReadFile.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/undo_test_support.h"

namespace {

// Checks the preview rectangle's arithmetic directly, then runs grab_video with its video source,
// alert and window hooks replaced. Each document the command opens reaches the test through
// g_shown, which is a global because the hooks are plain function pointers and their lambdas can
// capture nothing. It points at the fixture's list only from SetUp to TearDown.
std::vector<canvas*>* g_shown = nullptr;

TEST(GrabVideo, ThePreviewIsTheSourceDividedByTheScaleAndCentred) {
  // For 1920 by 1080 at scale 2 the preview is 960 by 540, with its left at (1280 - 960) / 2 = 160
  // and its top at (1024 - 540) / 2 = 242.
  const struct {
    int width, height, scale;
    platform::Rect expected;
  } cases[] = {
      {640, 480, 2, {480, 392, 320, 240}},
      {640, 480, 1, {320, 272, 640, 480}},
      {1920, 1080, 2, {160, 242, 960, 540}},
      {640, 480, 0, {320, 272, 640, 480}},  // no scale: full size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(video_preview_bounds(c.width, c.height, c.scale, 1280, 1024), c.expected);
  }
}

class GrabVideoCommand : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    g_shown = &shown_;
    canvas::main_buffer = doc;
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the scrap is disposed while
    // clipboard_state still holds the test's own.
    dispose_scrap();
    for (canvas* made : shown_) dispose_picture(made);
    g_shown = nullptr;
    UndoTest::TearDown();
  }

  std::vector<canvas*> shown_;
  ScopedRestore<ClipboardState> scrap_{clipboard_state};
  // An alert raised during either test fails it, which is how the silent ending is checked.
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short) { ADD_FAILURE() << "no alert"; }};
  // Returning true reports a window made; the recorded canvas is then the fixture's to dispose.
  ScopedHook<bool (*)(canvas*)> window_{open_file_hooks().make_edit_window, [](canvas* made) {
                                          g_shown->push_back(made);
                                          return true;
                                        }};
  ScopedHook<std::unique_ptr<platform::VideoSource> (*)()> source_{video_grab_state().open_source, nullptr};
};

TEST_F(GrabVideoCommand, NoCaptureDeviceEndsTheCommandSilently) {
  layer* before = make_picture_scrap(4, 4, 0xFF000000);
  clipboard_state.scrap_cruiser = before;
  video_grab_state().open_source = [] { return std::unique_ptr<platform::VideoSource>(); };
  grab_video(2);
  EXPECT_TRUE(video_grab_state().aborted);
  EXPECT_TRUE(shown_.empty()) << "no document";
  EXPECT_EQ(clipboard_state.scrap_cruiser, before) << "the scrap is left as it was";
  EXPECT_EQ(video_grab_state().source, nullptr) << "closed again";
}

TEST_F(GrabVideoCommand, AGrabbedFrameBecomesTheScrapAndANewDocument) {
  video_grab_state().open_source = [] { return platform::OpenTestPattern(64, 48); };
  grab_video(1);
  EXPECT_FALSE(video_grab_state().aborted);
  ASSERT_EQ(shown_.size(), 1u);
  canvas* made = shown_[0];
  EXPECT_EQ(made->width, 64);
  EXPECT_EQ(made->height, 48);
  std::uint32_t red = 0;
  RIP_pb_get(made->plane(kColourPlane), 10, 40, 1, &red);
  // The mask drops the top byte, so only the colour is compared.
  EXPECT_EQ(red & 0xFFFFFF, 0xFF0000u) << "the pattern's red bar";
  ASSERT_NE(clipboard_state.scrap_cruiser, nullptr) << "the frame stays on the clipboard";
  EXPECT_EQ(clipboard_state.scrap_cruiser->bounds.right, 64);
  EXPECT_EQ(video_grab_state().source, nullptr);
}

}  // namespace
