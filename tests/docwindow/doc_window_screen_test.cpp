// The first document's window as a user sees it, compared with reference images: scroll bars
// hidden, shown, and after one arrow step. Run with JOT_WRITE_REFERENCES=1 to write the
// references anew (then look at them before keeping them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "framework/StringTable.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/pixels/FillPictureRect.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/ScrollBar.h"
#include "workspace/PreferencesData.h"
#include "workspace/PreferencesData.h"
#include "TestPaths.h"

namespace {

// The screen against its reference, pixel for pixel, but for the window's title bar: its text is
// drawn by the installed FreeType from the DejaVu fonts, whose anti-aliased edges may move by a few
// levels from one version of those to the next, so there a tolerance of 24 remains.
void expectScreenLike(platform::Backend& backend, platform::Window const& window, const std::string& name) {
  const std::string reference = TestDataDir() + "/" + name;
  backend.screen().compose();
  if (std::getenv("JOT_WRITE_REFERENCES")) {
    std::string error;
    ASSERT_TRUE(platform::writePng(backend.screen().surface(), reference, error)) << error;
    GTEST_SKIP() << "reference written anew: " << reference;
  }
  const platform::Rect frame = window.bounds(), content = platform::contentRect(window);
  const platform::Rect titleBar{frame.x, frame.y, frame.width, content.y - frame.y};
  const platform::ImageCompareResult r =
      platform::compareWithReference(backend.screen().surface(), reference, {0, "", {{titleBar, 24}}});
  EXPECT_TRUE(r.same) << name << ": " << r.message;
}

class DocWindowScreen : public ::testing::Test {
 protected:
  platform::HeadlessBackend backend{480, 360};
  ScopedWindowObjectHooks host{{.backend = &backend, .fill_edit_slots = fill_document_window_slots}};
  ScopedHook<DocWindowHooks> docHost{docwindow_hooks(), DocWindowHooks{}};
  ScopedHook<DisplayHooks> display{
      display_hooks(), DisplayHooks{.display_area = [](TsryEditArea* a) -> DisplayArea* { return a; }}};
  ScopedHook<bool> scrollBars{PreferencesData::mgShowScrollbars, false};
  void SetUp() override {
    make_window_queue();
    // The window title's pattern comes from the program's texts.
    Vonti::Tessary::Framework::String::Table::instance().load(TestDataDir() +
                                                              "/../../../resources/locale/en/StringData.xml");
  }
  void TearDown() override {
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
    reset_window_queue();
  }
  // Draws whatever waits for an update, as the event loop would.
  void update() {
    for (;;) {
      const platform::Event e = backend.waitNextEvent(platform::maskOf(platform::EventType::Update), 0);
      if (e.type != platform::EventType::Update) return;
      platform::Window* w = backend.screen().find(e.window);
      if (window_obj* object = find_object(w); object && object->update_event)
        object->update_event(object, nullptr);
      if (w) w->validate();
    }
  }
};

TEST_F(DocWindowScreen, ANewDocumentWithAndWithoutScrollBars) {
  // A picture larger than the window, with a dark band across its middle to show the scrolling.
  canvas* doc = make_picture(500, 700, "screen", 0x00FFFFFF, false);
  Rect band{240, 0, 260, 700};
  fill_picture_rect(doc, &band, 0x00204080, true, false);
  ASSERT_TRUE(make_edit_window(doc));
  zoom_window(0x10000, doc->edit_area, nullptr);
  update();
  expectScreenLike(backend, *doc->edit_area->GetWindow(), "document-window.png");

  TsryDocWindow* window = doc->edit_area->GetDocWindow();
  PreferencesData::mgShowScrollbars = true;
  window->ShowScrollBars(true);
  doc->edit_area->Invalidate();
  update();
  expectScreenLike(backend, *doc->edit_area->GetWindow(), "document-window-scroll-bars.png");

  auto* bar = static_cast<platform::ScrollBar*>(window->GetVerticalScrollBar()->GetControlRef());
  TsryDocScrollBar::ScrollBarActionProcPtr(bar, platform::ScrollBar::kDownArrow);
  bar->draw(doc->edit_area->GetWindow()->surface(), platform::contentOrigin(*doc->edit_area->GetWindow()));
  update();
  expectScreenLike(backend, *doc->edit_area->GetWindow(), "document-window-scrolled.png");
}

}  // namespace
