// The selection rectangle typed as numbers (dialog 150), answered headless: a rectangle reaching
// the document's right edge is taken, an empty one or one outside the document keeps the dialog
// open, and Cancel or no document gives false with the rectangle untouched.
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/core/SelectionRect.h"
#include "app/dialogs/Alerts.h"
#include "RecordedDialogs.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/undo_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "resources/ResourceIds.h"

namespace {

// Feeds get_sel_rect scripted dialog answers and checks its result, the rectangle it leaves and
// the alerts the recorder saw. SetUp makes a TsryEditArea over the test's document current, and
// the calls depend on that global: one test sets it to null to take the document away. Answers
// must be pushed before each call, since no user is there to give them.
class SelectionRectDialogTest : public picturetest::UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    window = &backend.screen().createWindow(platform::WindowLayer::Document, "d", {0, 0, 400, 300});
    area = std::make_unique<TsryEditArea>(TKVRect(0, 0, 400, 300), *doc, window, false);
    TsryEditArea::SetCurrent(area.get());
  }
  void TearDown() override {
    // The global is cleared before the area it points to is destroyed, and the area, built on the
    // document, goes before the base class tears down.
    TsryEditArea::SetCurrent(nullptr);
    area.reset();
    UndoTest::TearDown();
  }
  int shown(std::int16_t id) { return dialogs.shown(id); }

  RecordedDialogs dialogs;
  // Both references bind to members of dialogs, so dialogs has to be declared first.
  platform::HeadlessBackend& backend = dialogs.backend;
  platform::DialogHost& host = dialogs.host;
  platform::Window* window = nullptr;
  std::unique_ptr<TsryEditArea> area;
};

TEST_F(SelectionRectDialogTest, RectanglesAreTakenUpToTheDocumentsEdges) {
  // The document is 480 high and 720 wide.
  struct Case {
    const char* what;
    bool size_mode;
    // The last two are height and width in size mode, bottom and right in corner mode: 100 and 700
    // from top 0, left 20 give bottom 100 and right 720.
    const char *top, *left, *third, *fourth;
    bool accepted;
    Rect result;
    // Only the rectangle past the edge raises this alert (100 + 700 = 800, beyond 720); the empty
    // one is refused without it.
    int outside_alerts;
  } const cases[] = {
      {"size mode to the right edge", true, "0", "20", "100", "700", true, {0, 20, 100, 720}, 0},
      {"corner mode to both far edges", false, "400", "600", "480", "720", true, {400, 600, 480, 720}, 0},
      {"corner mode with bottom equal to top", false, "10", "10", "10", "50", false, {}, 0},
      {"size mode past the right edge", true, "0", "100", "10", "700", false, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Alerts are counted per case, and an accepted case leaves its message answer unused, which
    // the next case would otherwise take.
    host.recorder().clear();
    host.script().clear();
    // A refused rectangle keeps the dialog open after item 1, so the closing hit on item 2 is what
    // ends those cases with false.
    host.script().push(platform::DialogAnswer::hit(1, resources::kDlogSelectionRectangle)
                           .type(3, c.top)
                           .type(4, c.left)
                           .type(5, c.third)
                           .type(6, c.fourth)
                           .thenHit(2));
    host.script().push(platform::DialogAnswer::hit(1));  // the message, when there is one
    Rect r{1, 2, 3, 4};
    bool size = c.size_mode;
    EXPECT_EQ(get_sel_rect(host, &r, &size), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(r.top, c.result.top);
      EXPECT_EQ(r.left, c.result.left);
      EXPECT_EQ(r.bottom, c.result.bottom);
      EXPECT_EQ(r.right, c.result.right);
      EXPECT_EQ(size, c.size_mode);
    } else {
      EXPECT_EQ(r.top, 1);  // untouched
      EXPECT_EQ(r.right, 4);
    }
    EXPECT_EQ(shown(resources::kAlrtSelectionOutside), c.outside_alerts);
  }
}

TEST_F(SelectionRectDialogTest, WithoutADocumentNothingIsAsked) {
  TsryEditArea::SetCurrent(nullptr);
  Rect r{1, 2, 3, 4};
  bool size = true;
  EXPECT_FALSE(get_sel_rect(host, &r, &size));
  // No record at all means the call gave up before showing a dialog, not after one was cancelled.
  EXPECT_TRUE(host.recorder().records().empty());
}

TEST_F(SelectionRectDialogTest, ChoosingCornersShowsTheBottomAndRightOfWhatWasTyped) {
  host.script().push(platform::DialogAnswer::hit(3, resources::kDlogSelectionRectangle)
                         .type(3, "10")
                         .type(5, "40")
                         .thenHit(5)
                         .thenHit(8)
                         .thenHit(1));
  // The untouched width 30 from left 0 becomes right 30 when corners are chosen.
  Rect r{0, 0, 20, 30};
  bool size = true;
  ASSERT_TRUE(get_sel_rect(host, &r, &size));
  EXPECT_FALSE(size);
  EXPECT_EQ(r.bottom, 50);  // top 10 + height 40, shown as the bottom and kept
  EXPECT_EQ(r.right, 30);
}

}  // namespace
