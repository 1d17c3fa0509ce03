// The document window as a window object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventBuilders.h"

#include "docwindow/DocumentWindow.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"

namespace {

using platform::Event;
using platform::EventType;

// Drives a document window through the function slots of its window object, the way an event loop
// would, and checks the results in the window's bounds and pixels. SetUp creates the platform
// window and wraps it with make_document_window; TearDown destroys that object before the queue is
// reset. Colours are sampled at one point in the title bar and one in the middle of the paper.
class DocumentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    make_window_queue();
    reset_window_queue();
    window = &backend.screen().createWindow(platform::WindowLayer::Document, "doc", {20, 20, 200, 150});
    doc = make_document_window(window);
  }
  void TearDown() override {
    destroy_document_window(doc);
    reset_window_queue();
  }
  std::uint32_t TitlePixel() const { return window->surface().pixel(window->bounds().width / 2, 5); }
  std::uint32_t PaperPixel() const {
    return window->surface().pixel(window->bounds().width / 2, window->bounds().height / 2);
  }
  // A press at `from` released at `to`, as the window's frame tracks it.
  Event Press(platform::Point from, platform::Point to) {
    return testevents::PressQueuingRelease(backend.events(), from, to);
  }

  platform::HeadlessBackend backend{400, 300};
  ScopedWindowObjectHooks host{{.backend = &backend, .fill_edit_slots = fill_document_window_slots}};
  platform::Window* window = nullptr;
  document_window_obj* doc = nullptr;
};

TEST_F(DocumentWindowTest, IsTheWindowsObjectOfTheDocumentKind) {
  EXPECT_EQ(find_object(window), doc);
  EXPECT_EQ(doc->kind, std::uint32_t{kEditWindowKind | kQueueKind});
  EXPECT_EQ(doc->update_event, EDI__update_event);
  destroy_document_window(doc);
  // TearDown destroys `doc` as well, so the pointer is cleared to avoid a second destroy of the
  // same object.
  doc = nullptr;
  EXPECT_EQ(find_object(window), nullptr);
}

TEST_F(DocumentWindowTest, DrawsPaperAndAFrameThatFollowsTheHilite) {
  doc->update_event(doc, nullptr);
  EXPECT_EQ(PaperPixel(), 0xFFFFFFFFu);
  const std::uint32_t activeTitle = TitlePixel();
  EXPECT_NE(activeTitle, 0xFFFFFFFFu);
  document_window_activate(doc, false);
  EXPECT_FALSE(doc->hilited);
  EXPECT_NE(TitlePixel(), activeTitle);
  Event activate;
  activate.type = EventType::Activate;
  activate.window = window->id();
  activate.active = true;
  // The event must bring back the very title colour seen before the window was deactivated.
  doc->activate_event(doc, activate);
  EXPECT_EQ(TitlePixel(), activeTitle);
}

TEST_F(DocumentWindowTest, FramePartsMoveResizeAndClose) {
  const platform::Rect before = window->bounds();
  const platform::Point title{before.x + before.width / 2, before.y + 5};
  // The release is queued beforehand, since the drag tracks the mouse until it finds one.
  doc->drag(doc, Press(title, {title.x + 7, title.y + 3}));
  EXPECT_EQ(window->bounds().x, before.x + 7);
  EXPECT_EQ(window->bounds().y, before.y + 3);

  const platform::Rect moved = window->bounds();
  // Measured from the bounds after the move, 3 pixels inside the bottom right corner. The drag
  // takes 200 x 150 to 180 x 140.
  const platform::Point grow{moved.x + moved.width - 3, moved.y + moved.height - 3};
  doc->grow(doc, Press(grow, {grow.x - 20, grow.y - 10}));
  EXPECT_EQ(window->bounds().width, moved.width - 20);
  EXPECT_EQ(window->bounds().height, moved.height - 10);
  EXPECT_EQ(PaperPixel(), 0xFFFFFFFFu);  // drawn again at the new size

  doc->go_away(doc);
  // Closing hides the window; the object stays for TearDown to destroy.
  EXPECT_FALSE(window->visible());
}

}  // namespace
