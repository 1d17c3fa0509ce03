// The picture model's progress reaches the shell's progress sessions once the picture model step of
// start-up has connected it.

#include <gtest/gtest.h>

#include "app/AppContext.h"
#include "app/Progress.h"
#include "app/hooks/PictureHooks.h"
#include "picture/PictureHost.h"
#include "picture/ScopedHook.h"
#include "picture/ToolTrackingHost.h"

namespace {

TEST(PictureProgressHooks, StartAndDoneOpenAndCloseAShellSession) {
  ScopedHook host(picture_host(), PictureHost{});
  ToolTrackingHostScope tracking{ToolTrackingHost{}};
  app::AppContext context;
  std::string error;
  ASSERT_TRUE(app::connectPictureModel(context, error));
  ScopedHook quiet(wk_suppress_progress, false);
  ScopedHook noStop(g_abortOperationIsAllowed, false);

  int const before = ProgressDepth();
  host_progress_start("Filling");
  EXPECT_EQ(ProgressDepth(), before + 1);
  EXPECT_FALSE(host_progress_fraction(0.5f));  // nobody asked to stop
  host_progress_done();
  EXPECT_EQ(ProgressDepth(), before);
}

}  // namespace
