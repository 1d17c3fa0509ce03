// The Capture Paper dialog: the name it was given, all selected, and the crossfade slider at the
// value kept from the last capture, as drawn; OK gives the typed name and the slider's value,
// Cancel gives nothing.

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <string>

#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/brushes/PaperCommands.h"
#include "base/ResourceStore.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

class CapturePaperDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", platform::kResPermRead), 0);
    platform::DialogHost::setCurrent(&host);
  }
  void TearDown() override {
    platform::DialogHost::setCurrent(nullptr);
    FcConfigSetCurrent(
        nullptr);  // the slider's text made a font configuration; it is made again when asked for
  }

  platform::HeadlessBackend backend{480, 240};
  platform::ResourceStore store;
  platform::DialogHost host{backend, store};
  ScopedRestore<int> keepCrossfade{capture_crossfade};
};

TEST_F(CapturePaperDialog, ShowsTheNameAndTheKeptCrossfade) {
  capture_crossfade = 24;
  platform::DialogAnswer answer;
  answer.templateId = kCapturePaperDialog;
  answer.thenLook([&](platform::Dialog&) {
    backend.screen().compose();
    referencescreens::ExpectLikeReference(backend.screen().surface(), "capture-paper-dialog.png", 24);
  });
  answer.thenHit(1);
  host.script().push(answer);
  std::string name = "New Paper";
  int crossfade = 0;
  ASSERT_TRUE(get_texture_name(name, crossfade));
  EXPECT_EQ(name, "New Paper");
  EXPECT_EQ(crossfade, 24);
}

TEST_F(CapturePaperDialog, OKGivesTheTypedNameAndCancelNothing) {
  struct Case {
    const char* typed;
    int button;
    bool chosen;
    const char* name;
  } const cases[] = {{"Linen", 1, true, "Linen"}, {"Linen", 2, false, "Old"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    capture_crossfade = 40;
    host.script().push(platform::DialogAnswer::hit(c.button, kCapturePaperDialog).type(3, c.typed));
    std::string name = "Old";
    int crossfade = 7;
    EXPECT_EQ(get_texture_name(name, crossfade), c.chosen);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(crossfade, c.chosen ? 40 : 7);
    host.script().clear();
  }
}

}  // namespace
