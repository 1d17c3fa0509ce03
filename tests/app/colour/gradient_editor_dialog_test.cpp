// The Edit Gradient dialog as a user meets it: a click on a transition marker selects it and shows
// the colour-mix pop-up, OK keeps the points as the current gradient, Cancel puts back the one
// there was; and the dialog with three points and a selected transition as drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "TestPaths.h"
#include "app/colour/GradientEditorDialog.h"
#include "base/ResourceStore.h"
#include "colour/CurrentColors.h"
#include "materials/gradients/GradientEditor.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"

namespace {

const std::string kProgramResources = BinaryDir() + "/resources/Jotterine.rsrc";

std::vector<uint8_t> ThreePoints() {
  GradientRecord r;
  r.kind = kGradientPoints;
  r.count = 3;
  r.points = {{0, 0, 0x203080, 0}, {0, 26214, 0xE0C040, 0}, {0, 65536, 0xA02020, 0}};
  r.transitions = {{kTransitionStraight, kMixRgb, 32768}, {kTransitionStraight, kMixHsvRising, 32768}};
  return gradient_record_bytes(r);
}

class GradientEditorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(store.OpenFile(kProgramResources, platform::kResPermRead), 0) << kProgramResources;
    platform::DialogHost::setCurrent(&host);
    set_current_gradient(ThreePoints(), "Three");
    kept = gradient_state.global_ramp;
  }
  void TearDown() override { platform::DialogHost::setCurrent(nullptr); }

  // Queues a click on the second transition's marker of the dialog that will open, or on the bar.
  void ClickSecondMarker(bool onBar = false) {
    load_new_ramp();  // the points the dialog will show, to find the marker
    auto probe = make_grad_editor_dialog(host);
    ASSERT_TRUE(probe);
    const platform::Rect content = probe->contentBounds(), editor = probe->itemRect(3);
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.where = {content.x + editor.x + eg_marker_column(1), content.y + editor.y + kRampRect.top - 11};
    if (onBar) down.where = {content.x + editor.x + 150, content.y + editor.y + kRampRect.top + 4};
    platform::Event up = down;
    up.type = platform::EventType::MouseUp;
    backend.inject(down);
    backend.inject(up);
  }

  platform::HeadlessBackend backend{400, 300};
  platform::ResourceStore store;
  platform::DialogHost host{backend, store};
  ScopedRestore<GradientState> keepGradient{gradient_state};
  ScopedRestore<GradientEditorState> keepEditor{eg_state};
  ScopedRestore<ColourState> keepColours{colour_state};
  std::vector<uint8_t> kept;
};

TEST_F(GradientEditorDialogTest, ThreePointsWithASelectedTransitionAsDrawn) {
  ClickSecondMarker();
  platform::Event outside;
  outside.type = platform::EventType::MouseDown;
  outside.where = {2, 2};
  backend.inject(outside);
  bool pictured = false;
  host.setForeignEventHandler([&](platform::Dialog&, platform::Event& e) {
    if (e.type != platform::EventType::MouseDown || pictured) return;
    pictured = true;
    backend.screen().compose();
    const std::string reference = TestDataDir() + "/gradient-editor-dialog.png";
    if (std::getenv("JOT_WRITE_REFERENCES")) {
      std::string error;
      ASSERT_TRUE(platform::writePng(backend.screen().surface(), reference, error)) << error;
      return;
    }
    const platform::ImageCompareResult r =
        platform::compareWithReference(backend.screen().surface(), reference, {24, ""});
    EXPECT_TRUE(r.same) << r.message;
  });
  ASSERT_TRUE(edit_gradation());  // the default item, OK, ends it
  host.setForeignEventHandler({});
  EXPECT_TRUE(pictured);
  EXPECT_EQ(eg_state.interp_selected, 1);
  EXPECT_TRUE(eg_state.popup_visible);
}

TEST_F(GradientEditorDialogTest, OKKeepsTheEditsAndCancelPutsBackTheGradient) {
  struct Case {
    const char* what;
    bool cancelled;
  } cases[] = {{"OK", false}, {"Cancel", true}};
  for (const Case& c : cases) {
    set_current_gradient(ThreePoints(), "Three");
    ClickSecondMarker(true);
    // After the click: Cancel, or the default item (OK).
    if (c.cancelled) host.script().push(platform::DialogAnswer::hit(2, kEditGradientDialog));
    ASSERT_TRUE(edit_gradation()) << c.what;
    EXPECT_EQ(eg_state.points.size(), 4u) << c.what << ": the click added a point";
    if (c.cancelled) {
      EXPECT_EQ(gradient_state.global_ramp, kept) << c.what;
    } else {
      const GradientRecord r =
          gradient_record_parse(gradient_state.global_ramp.data(), long(gradient_state.global_ramp.size()));
      EXPECT_EQ(r.kind, kGradientPoints) << c.what;
      EXPECT_EQ(r.points.size(), 4u) << c.what;
    }
    host.script().clear();
  }
}

}  // namespace
