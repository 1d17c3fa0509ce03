// The document window: its layout, scroll bars, full screen, closing, and the events built for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScratchRoot.h"
#include "documents/opening/ReadFile.h"
#include "documents/saving/SaveOptions.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"

#include "platform/windows/ScreenMetrics.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/view/MacEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/ScopedHook.h"
#include "platform/windows/Frame.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/ScrollBar.h"

namespace {

// Runs the document window on a headless 1024 x 768 screen, from its layout and opening to
// closing, scrolling and event building. Most tests open a picture with make_edit_window and then
// read what that left behind: the current edit area, canvas::main_buffer, the zoom and the list of
// open documents. These are shared by the whole process, so SetUp makes the window queue first,
// and TearDown closes what is still open before it resets the queue. The DocEvents tests at the
// end need no open document and do without the fixture.
class DocWindowTest : public ::testing::Test {
 protected:
  // Declared first and so destroyed last: host keeps a pointer to the backend.
  platform::HeadlessBackend backend{1024, 768};
  ScopedWindowObjectHooks host{{.backend = &backend}};
  // Tests assign to docwindow_hooks() directly and never put the old value back themselves, so
  // they rely on this scoped hook.
  ScopedHook<DocWindowHooks> docHost{docwindow_hooks(), DocWindowHooks{}};
  canvas* doc = nullptr;
  void SetUp() override { make_window_queue(); }
  void TearDown() override {
    // Each pass must take the front document off the list, by forgetting or closing it, or the
    // loop would not end.
    while (!open_documents().empty()) {
      canvas* d = open_documents().front();
      // Without an edit area or a window there is nothing to call CloseFile on.
      if (!d->edit_area || !d->edit_area->GetDocWindow()) {
        forget_document(d);
        continue;
      }
      // A test may leave its document changed; with the flag cleared there are no changes to hold
      // up the close.
      d->changed = false;
      d->edit_area->GetDocWindow()->CloseFile(false);
    }
    reset_window_queue();
  }
  // A window whose content is exactly `width` x `height`.
  platform::Window& windowWithContent(int width, int height) {
    // The 10 x 10 size is a placeholder. The frame style is read from an existing window, so the
    // window comes first, and is then resized to the outer size that leaves the wanted content.
    platform::Window& w = backend.screen().createWindow(platform::WindowLayer::Document, "d", {0, 0, 10, 10});
    const platform::FrameStyle style = platform::frameStyle(w);
    const platform::Rect structure =
        platform::structureForContent(style, platform::Rect{0, 0, width, height});
    w.resize(structure.width, structure.height);
    return w;
  }
};

TEST_F(DocWindowTest, AnEightHundredBySixHundredWindowLaysOutItsChildren) {
  // make_picture takes the height before the width: this picture is 400 wide and 300 high.
  doc = make_picture(300, 400, "a", 0x00FFFFFF, false);
  // Built directly, without make_edit_window, so the test deletes the window itself, and before
  // the picture it was given.
  auto* window = new TsryMacDocWindow(&windowWithContent(800, 600), *doc, false);
  // Rectangles are left, top, right, bottom. The bars take 15 pixels from the content: 800 - 15 =
  // 785 and 600 - 15 = 585. Each bar is 16 thick, so its outer edge lies one pixel past the
  // content, at 801 or 601.
  EXPECT_EQ(window->GetEditArea()->GetBounds(), (TKVRect{0, 0, 785, 585}));
  EXPECT_EQ(window->GetVerticalScrollBar()->GetBounds(), (TKVRect{785, 0, 801, 586}));
  EXPECT_EQ(window->GetHorizontalScrollBar()->GetBounds(), (TKVRect{0, 585, 786, 601}));
  EXPECT_TRUE(window->GetVerticalScrollBar()->IsVertical());
  EXPECT_FALSE(window->GetHorizontalScrollBar()->IsVertical());
  // Growing the window by (+40, +30) keeps the layout.
  window->Resize(40, 30, true, true);
  // The content is now 840 x 630, so the edit area ends at 840 - 15 = 825 and 630 - 15 = 615.
  EXPECT_EQ(window->GetEditArea()->GetBounds(), (TKVRect{0, 0, 825, 615}));
  EXPECT_EQ(window->GetVerticalScrollBar()->GetBounds(), (TKVRect{825, 0, 841, 616}));
  EXPECT_EQ(window->GetHorizontalScrollBar()->GetBounds(), (TKVRect{0, 615, 826, 631}));
  delete window;
  dispose_picture(doc);
}

TEST_F(DocWindowTest, TheFirstDocumentOpensFullScreenAndCurrent) {
  doc = make_picture(300, 400, "page", 0x00FFFFFF, false);
  ASSERT_TRUE(make_edit_window(doc));
  TsryEditArea* area = TsryEditArea::GetCurrent();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetCanvas(), doc);
  EXPECT_EQ(canvas::main_buffer, doc);
  TsryDocWindow* window = area->GetDocWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isFullScreenMode());
  platform::Window* w = area->GetWindow();
  EXPECT_TRUE(w->visible());
  // The document's save type record knows its window.
  EXPECT_EQ(doc->file_type->GetWindow(), w);
  EXPECT_TRUE(doc->file_type->IsAttached());
  EXPECT_EQ(w->bounds(), (platform::Rect{0, platform::kMenuBarHeight, 1024, 768 - platform::kMenuBarHeight}))
      << "the screen below the menu bar";
  EXPECT_FALSE(w->hasGrowBox());
  EXPECT_TRUE(w->hasCloseBox());
  // Small enough to show at 100 %, and the scroll bars hidden.
  EXPECT_EQ(doc->zoom, 0x10000);
  EXPECT_FALSE(window->GetVerticalScrollBar()->GetControlRef()->shown());
}

TEST_F(DocWindowTest, ALargeDocumentIsFittedBelowOneHundredPercent) {
  doc = make_picture(3000, 4000, "big", 0x00FFFFFF, false);
  ASSERT_TRUE(make_edit_window(doc));
  EXPECT_LT(doc->zoom, 0x10000);
  platform::Rect const c = platform::contentRect(*doc->edit_area->GetWindow());
  // Zoom is 16.16 fixed point: at 0x4000, a quarter, 4000 pixels show as 4000 * 16384 / 65536 =
  // 1000. The 15 is the strip the layout keeps for a scroll bar.
  EXPECT_LE(4000 * doc->zoom / 0x10000, c.width - 15);
  EXPECT_LE(3000 * doc->zoom / 0x10000, c.height - 15);
}

TEST_F(DocWindowTest, ClosingTheOnlyDocumentLeavesNoneCurrent) {
  doc = make_picture(30, 40, "only", 0x00FFFFFF, false);
  ASSERT_TRUE(make_edit_window(doc));
  // Static, so the lambda reaches it without a capture. The assignment below clears it again if
  // the test is repeated in one process.
  static int asked = 0;
  asked = 0;
  docwindow_hooks().unsaved_changes_alert = [](std::string const&) -> short {
    ++asked;
    return kDiscardChanges;
  };
  // An unchanged document closes without asking.
  EXPECT_TRUE(TsryEditArea::GetCurrent()->GetDocWindow()->CloseFile(true));
  // The discard answer would let the close succeed even after a question, so only this count shows
  // that none was asked.
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(TsryEditArea::GetCurrent(), nullptr);
  EXPECT_EQ(canvas::main_buffer, nullptr);
  EXPECT_TRUE(open_documents().empty());
}

TEST_F(DocWindowTest, AChangedDocumentAsksAndCancelKeepsIt) {
  doc = make_picture(30, 40, "changed", 0x00FFFFFF, false);
  ASSERT_TRUE(make_edit_window(doc));
  doc->changed = true;
  static std::string askedFor;
  docwindow_hooks().unsaved_changes_alert = [](std::string const& name) -> short {
    askedFor = name;
    return kKeepDocumentOpen;
  };
  EXPECT_FALSE(TsryEditArea::GetCurrent()->GetDocWindow()->CloseFile(true));
  EXPECT_EQ(askedFor, "changed");
  EXPECT_EQ(canvas::main_buffer, doc);
  // Without anybody to ask, changes are never dropped.
  docwindow_hooks().unsaved_changes_alert = nullptr;
  EXPECT_FALSE(TsryEditArea::GetCurrent()->GetDocWindow()->CloseFile(true));
  EXPECT_EQ(open_documents().size(), 1u);
}

// The three answers to the unsaved-changes question. Save writes the document where it has a file
// and asks for one where it has none; a save that does not happen keeps the window.
TEST_F(DocWindowTest, TheUnsavedChangesQuestionSavesDiscardsOrKeeps) {
  namespace fs = std::filesystem;
  // The process id keeps parallel runs apart, and canonical() resolves links so that the paths
  // compared below are spelled alike.
  fs::path const folder = fs::canonical(ScratchRoot()) / ("jot-unsaved-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  static short answer = 0;
  static std::vector<std::string> recent;
  recent.clear();
  docwindow_hooks().unsaved_changes_alert = [](std::string const&) { return answer; };
  ScopedHook<void (*)(TKVStringUTF8 const&, TKVStringUTF8 const&)> recentHook{
      open_file_hooks().add_to_recent,
      [](TKVStringUTF8 const& path, TKVStringUTF8 const&) { recent.push_back(path.ToUTF8()); }};
  platform::DialogHost dialogs{backend};
  dialogs.setAnswersAutomatically(true);
  platform::DialogHost* const before = platform::DialogHost::current();
  platform::DialogHost::setCurrent(&dialogs);
  // `closes` is both CloseFile's result and whether the list ends up empty; `written` means that
  // the file exists and was added to the recent files exactly once.
  struct Case {
    char const* what;
    short answer;
    bool hasFile;
    bool closes;
    bool written;
  };
  Case const cases[] = {
      {"discard", kDiscardChanges, true, true, false},
      {"cancel", kKeepDocumentOpen, true, false, false},
      {"save in place", kSaveChanges, true, true, true},
      {"save, then cancel the save dialog", kSaveChanges, false, false, false},
  };
  for (Case const& c : cases) {
    recent.clear();
    // The "save in place" case leaves this file behind, which would spoil the check of the next
    // case.
    fs::remove(folder / "Study.png");
    answer = c.answer;
    doc = make_picture(30, 40, "Study.png", 0x00FFFFFF, false);
    ASSERT_TRUE(make_edit_window(doc));
    // The path is the folder with its closing slash; the file name comes from the picture's own
    // name.
    doc->setPathPOSIX(TKVStringUTF8((folder.string() + "/").c_str()));
    set_document_save_type(doc, kSavePng);
    // Decides whether the save answer writes straight to the file or opens the save dialog.
    doc->has_been_saved = c.hasFile;
    doc->changed = true;
    if (!c.hasFile) dialogs.script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel));
    EXPECT_EQ(TsryEditArea::GetCurrent()->GetDocWindow()->CloseFile(true), c.closes) << c.what;
    EXPECT_EQ(open_documents().empty(), c.closes) << c.what;
    EXPECT_EQ(fs::exists(folder / "Study.png"), c.written) << c.what;
    EXPECT_EQ(recent, c.written ? std::vector<std::string>{(folder / "Study.png").string()}
                                : std::vector<std::string>{})
        << c.what;
    // An answer left in the script would mean that the save dialog never opened.
    EXPECT_TRUE(dialogs.script().empty()) << c.what;
    // A document that stays open must still count as changed. It is closed here because the next
    // case expects to find the list empty after its own close.
    if (!c.closes) {
      EXPECT_TRUE(bool(doc->changed)) << c.what;
      doc->changed = false;
      TsryEditArea::GetCurrent()->GetDocWindow()->CloseFile(false);
    }
  }
  // `dialogs` is local, so the former host must be current again before it is destroyed.
  platform::DialogHost::setCurrent(before);
  std::error_code ec;
  // With an error code, a failed cleanup does not throw.
  fs::remove_all(folder, ec);
}

TEST_F(DocWindowTest, ScrollBarStepsMoveTheView) {
  doc = make_picture(3000, 4000, "scroll", 0x00FFFFFF, false);
  ASSERT_TRUE(make_edit_window(doc));
  TsryEditArea* area = TsryEditArea::GetCurrent();
  // Opening fits a picture this large below 100 %; at full size it reaches beyond the window and
  // can scroll.
  zoom_window(0x10000, area, nullptr);
  TsryDocWindow* window = area->GetDocWindow();
  window->ShowScrollBars(true);
  TsryDocScrollBar* bar = window->GetHorizontalScrollBar();
  auto* control = static_cast<platform::ScrollBar*>(bar->GetControlRef());
  const int before = bar->GetValue();
  const int32_t left = doc->visible_rect.left;
  // Calls the bar's action directly, with no mouse event. The horizontal bar uses the down arrow
  // for its step to the right.
  TsryDocScrollBar::ScrollBarActionProcPtr(control, platform::ScrollBar::kDownArrow);
  EXPECT_EQ(bar->GetValue(), before + 8);
  // One unit of the bar is scroll_divisor picture pixels: with a divisor of 2, the 8 units move
  // the view by 16.
  EXPECT_EQ(doc->visible_rect.left, left + 8 * doc->scroll_divisor);
  const int width = doc->content_rect.right - doc->content_rect.left;
  TsryDocScrollBar::ScrollBarActionProcPtr(control, platform::ScrollBar::kPageUp);
  // A page is half the content's width, counted from where the arrow step ended: for a width of
  // 1000, before + 8 - 500.
  EXPECT_EQ(bar->GetValue(), before + 8 - width / 2);
}

TEST(DocEvents, PointsWrapAndConvert) {
  WinPoint p(70000, 5);
  Point qd = p;
  // A Point holds 16-bit coordinates, so 70000 wraps to 70000 - 65536 = 4464.
  EXPECT_EQ(qd.h, 4464);
  EXPECT_EQ(qd.v, 5);
  DocPoint d(3, -2);
  long fixed[2];
  d.convert2fixed(fixed);
  EXPECT_EQ(fixed[0], 3L * 65536);
  EXPECT_EQ(fixed[1], -2L * 65536);
}

TEST(DocEvents, WithoutAnEditAreaThePointsStayAtTheOrigin) {
  platform::HeadlessBackend backend{300, 200};
  ScopedWindowObjectHooks host{{.backend = &backend}};
  platform::Window& w =
      backend.screen().createWindow(platform::WindowLayer::Document, "plain", {10, 10, 100, 100});
  // The current edit area is global; one left from elsewhere could give the event a canvas.
  TsryEditArea::SetCurrent(nullptr);
  DocEvent e(&w);
  EXPECT_FALSE(e.IsValid());
  EXPECT_EQ(e.GetCanvas(), nullptr);
  EXPECT_EQ(e.GetWindow(), nullptr);
  EXPECT_EQ(e.docPoint, DocPoint(0, 0));
  e.SetFromWindowPoint(WinPoint(20, 30), true);
  EXPECT_EQ(e.docPoint, DocPoint(0, 0));  // no edit area to convert through
  // A click outside every window keeps its point in both forms.
  platform::Event click;
  click.type = platform::EventType::MouseDown;
  // The window covers 10 to 110 both ways, so this point is on the screen but in no window.
  click.where = {250, 150};
  click.modifiers = platform::kShift | platform::kAlt;
  DocEvent fromClick(click, false, false);
  EXPECT_EQ(fromClick.localPoint, WinPoint(250, 150));
  EXPECT_EQ(fromClick.globalPoint, WinPoint(250, 150));
  EXPECT_EQ(fromClick.docPoint, DocPoint(0, 0));
  EXPECT_EQ(fromClick.modifiers, std::uint32_t(kDocShiftKey | kDocOptionKey));
}

TEST(DocEvents, ModifiersMapOntoTheToolBits) {
  struct Case {
    std::uint16_t platform;
    std::uint32_t doc;
  };
  // Plain numbers for the expected bits, so a renumbered constant fails here.
  const Case cases[] = {{platform::kControl, 0x100},
                        {platform::kShift, 0x200},
                        {platform::kCapsLock, 0x400},
                        {platform::kAlt, 0x800},
                        {platform::kCommand, 0x1000}};
  for (const Case& c : cases) EXPECT_EQ(doc_modifiers(c.platform), c.doc) << c.platform;
}

}  // namespace
