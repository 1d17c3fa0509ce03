// The clone marker in the started program: a cross over the clone source's window at the source
// point, an overlay that leaves the window's own pixels alone, the same when drawn twice at one
// place, gone without a trace when removed, and not shown for a point outside the image area.
#include <gtest/gtest.h>

#include <utility>

#include "InProcessProgram.h"
#include "docwindow/view/CloneMarker.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/windows/Window.h"

namespace {

using namespace inprocess;

int Differing(const platform::Surface& a, const platform::Surface& b) {
  return int(platform::countDifferingPixels(a, b, 0));
}

TEST(CloneMarker, ACrossOverTheSourceThatTheWindowNeverHolds) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  ASSERT_NE(program.Area(), nullptr);
  canvas* doc = canvas::main_buffer;
  clone_source = doc;
  platform::Window& window = *program.Area()->GetWindow();
  const platform::Surface before = program.Screen();
  const platform::Surface windowBefore = window.surface().clone();

  update_clone_marker(120, 90);
  EXPECT_TRUE(clone_marker_onscreen);
  const platform::Surface once = program.Screen();
  const platform::Point centre = program.ScreenPoint(120, 90);
  // Dark along both arms, the page white beyond them.
  for (const auto& [dx, dy] :
       {std::pair{0, 0}, std::pair{8, 0}, std::pair{-8, 0}, std::pair{0, 8}, std::pair{0, -8}})
    EXPECT_LT(once.pixel(centre.x + dx, centre.y + dy) & 0xFF, 0x40u) << dx << " " << dy;
  EXPECT_EQ(once.pixel(centre.x + 4, centre.y + 4), before.pixel(centre.x + 4, centre.y + 4));
  EXPECT_EQ(once.pixel(centre.x + 10, centre.y), before.pixel(centre.x + 10, centre.y));
  EXPECT_LE(Differing(before, once), 17 * 17);
  EXPECT_EQ(Differing(windowBefore, window.surface()), 0) << "the window's pixels are untouched";

  update_clone_marker(120, 90);
  EXPECT_EQ(Differing(once, program.Screen()), 0) << "drawn twice at one place, it shows once";
  remove_clone_marker();
  EXPECT_FALSE(clone_marker_onscreen);
  EXPECT_EQ(Differing(before, program.Screen()), 0) << "removed, nothing of it stays";

  // Far outside the image area nothing shows.
  update_clone_marker(-500, -500);
  EXPECT_EQ(Differing(before, program.Screen()), 0);
  remove_clone_marker();
  clone_source = nullptr;
}

}  // namespace
