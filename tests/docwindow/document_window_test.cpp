// The document window as a window object, and the documents' key path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventBuilders.h"

#include "docwindow/DocumentWindow.h"
#include "docwindow/EditKey.h"
#include "platform/Frame.h"
#include "platform/HeadlessBackend.h"

namespace {

using platform::Event;
using platform::EventType;

std::vector<std::string> gRan;
bool RunCommand(const char* key) {
  gRan.push_back(key);
  return true;
}

TEST(EditKey, QuitUndoAndRedoAreTheOnlyKeysUntilTheShortcutTableTakesThem) {
  ScopedEditKeyHooks host({.execute_command = RunCommand});
  struct Case {
    Event event;
    const char* command;
  } cases[] = {
      {testevents::Key('q', platform::kControl, U'q'), "MenuFile|Quit"},
      {testevents::Key('q', platform::kControl | platform::kShift, U'Q'), "MenuFile|Quit"},
      {testevents::Key('q', platform::kControl | platform::kCapsLock, U'q'), "MenuFile|Quit"},
      {testevents::Key('q', 0, U'q'), nullptr},
      {testevents::Key('q', platform::kAlt, U'q'), nullptr},
      {testevents::Key('w', platform::kControl, U'w'), nullptr},
      // A held Ctrl+Q repeating does not quit again and again.
      {testevents::Key('q', platform::kControl, U'q', EventType::AutoKey), nullptr},
      {testevents::Key('z', platform::kControl, U'z'), "MenuEdit|Undo"},
      {testevents::Key('z', platform::kControl | platform::kCapsLock, U'Z'), "MenuEdit|Undo"},
      // With Shift the same letter redoes; it must not be taken for Undo.
      {testevents::Key('z', platform::kControl | platform::kShift, U'Z'), "MenuEdit|Redo"},
      {testevents::Key('z', platform::kControl | platform::kShift, 0), "MenuEdit|Redo"},
      {testevents::Key('z', platform::kShift, U'Z'), nullptr},
      {testevents::Key('z', 0, U'z'), nullptr},
      {testevents::Key('z', platform::kControl, U'z', EventType::AutoKey), nullptr},
      {testevents::Key('z', platform::kControl | platform::kShift, U'Z', EventType::AutoKey), nullptr},
  };
  for (const Case& c : cases) {
    gRan.clear();
    const KeyEvent key(c.event);
    EXPECT_EQ(edit_key(key), c.command != nullptr) << c.event.keyCode << " " << c.event.modifiers;
    EXPECT_EQ(gRan, c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{})
        << c.event.keyCode << " " << c.event.modifiers;
  }
}

TEST(EditKey, WithoutACommandTableNothingRuns) {
  ScopedEditKeyHooks host({});
  EXPECT_FALSE(edit_key(KeyEvent(testevents::Key('q', platform::kControl, U'q'))));
}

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
  doc->activate_event(doc, activate);
  EXPECT_EQ(TitlePixel(), activeTitle);
}

TEST_F(DocumentWindowTest, FramePartsMoveResizeAndClose) {
  const platform::Rect before = window->bounds();
  const platform::Point title{before.x + before.width / 2, before.y + 5};
  doc->drag(doc, Press(title, {title.x + 7, title.y + 3}));
  EXPECT_EQ(window->bounds().x, before.x + 7);
  EXPECT_EQ(window->bounds().y, before.y + 3);

  const platform::Rect moved = window->bounds();
  const platform::Point grow{moved.x + moved.width - 3, moved.y + moved.height - 3};
  doc->grow(doc, Press(grow, {grow.x - 20, grow.y - 10}));
  EXPECT_EQ(window->bounds().width, moved.width - 20);
  EXPECT_EQ(window->bounds().height, moved.height - 10);
  EXPECT_EQ(PaperPixel(), 0xFFFFFFFFu);  // drawn again at the new size

  doc->go_away(doc);
  EXPECT_FALSE(window->visible());
}

}  // namespace
