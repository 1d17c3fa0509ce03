// The picture model's progress reaches the shell's progress sessions once the picture model step of
// start-up has connected it.

#include <gtest/gtest.h>

#include "app/base/AppContext.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Progress.h"
#include "app/hooks/PictureHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/ScriptingHooks.h"

namespace {

TEST(PictureProgressHooks, StartAndDoneOpenAndCloseAShellSession) {
  ScopedHook host(picture_hooks(), PictureHooks{});
  ToolTrackingHooksScope tracking{ToolTrackingHooks{}};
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

// A refused script registration (the undo tokens register through the same registries) reaches
// the user as an alert once start-up has connected scripting to the shell.
TEST(ScriptingHooks, ARefusedRegistrationShowsAnAlert) {
  struct Presenter : AlertPresenter {
    bool hasTemplate(short) const override { return true; }
    short show(AlertKind, short, const AlertTexts&) override { return ++shown, 1; }
    void beep() override {}
    int shown = 0;
  } presenter;
  ScopedHook host(picture_hooks(), PictureHooks{});
  ScopedHook scripting(scripting_hooks(), ScriptingHooks{});
  ToolTrackingHooksScope tracking{ToolTrackingHooks{}};
  app::AppContext context;
  std::string error;
  ASSERT_TRUE(app::connectPictureModel(context, error));
  ASSERT_TRUE(initialize_scripts({}));
  SetAlertPresenter(&presenter);
  register_token(-5, nullptr, 0);  // no such token number
  SetAlertPresenter(nullptr);
  terminate_scripts();
  EXPECT_EQ(presenter.shown, 1);
}

}  // namespace
