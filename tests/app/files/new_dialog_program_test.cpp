// The framework's dialogs on the program started in process, as File > New shows them: every
// control whole inside its dialog and none over another, the dialog centred over the page's
// window; Escape closes the New Sketchbook dialog leaving no trace on the display and the menu bar
// enabled again at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "framework/FrameworkHost.h"
#include "framework/macwindows/MacDialog.h"
#include "framework/windows/Dialog.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/controls/Control.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ModalWindow.h"
#include "platform/windows/Window.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "sketchbook/NewPageBookDialogData.h"
#include "EventBuilders.h"

namespace {

using namespace inprocess;
namespace Framework = Vonti::Tessary::Framework;

constexpr int kTolerance = 40;  // text antialiasing

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Text(const platform::Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

platform::Window& WindowOf(Framework::Dialog& dialog) {
  return *dynamic_cast<Framework::Mac::Dialog&>(dialog).getWindowRef();
}

// Every dialog the interface folder describes, loaded as File > New loads its own.
TEST(DialogLayouts, EveryControlShowsWholeAndNoneLiesOverAnother) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  const std::string folder = Framework::framework_host_hooks().interface_folder() + "/Dialogs";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".xml") names.push_back(entry.path().stem().string());
  ASSERT_FALSE(names.empty()) << folder;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::unique_ptr<Framework::Dialog> dialog(Framework::Dialog::load(TKVStringUTF8(name)));
    ASSERT_NE(dialog, nullptr);
    platform::Window& window = WindowOf(*dialog);
    const platform::Rect content = platform::contentRect(window);
    std::vector<platform::Rect> shown;
    for (const auto& control : window.controls()) {
      if (!control->shown()) continue;
      const platform::Rect r = control->bounds();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= content.width && r.y + r.height <= content.height)
          << Text(r) << " is not whole inside " << Text(content);
      for (const platform::Rect& other : shown)
        EXPECT_FALSE(Overlap(r, other)) << Text(r) << " over " << Text(other);
      shown.push_back(r);
    }
    EXPECT_GE(shown.size(), 3u) << "a dialog with its controls and buttons";
  }
}

// The part of a screen under a window.
platform::Surface Cut(const platform::Surface& screen, const platform::Rect& r) {
  platform::Surface part(r.width, r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) part.setPixel(x, y, screen.pixel(r.x + x, r.y + y));
  return part;
}

TEST(NewDialogProgram, TheNewSketchbookDialogShowsWholeOverThePage) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  Vonti::Tessary::Quillard::NewPageBookDialogData data(nullptr);
  data.name.setValue(L"Sketchbook 2");
  data.saveLocation.setValue(L"/home/artist/Documents/");
  std::unique_ptr<Framework::Dialog> dialog(Framework::Dialog::load(TKVStringUTF8("New Scrivelle Dialog")));
  ASSERT_NE(dialog, nullptr);
  platform::Window& window = WindowOf(*dialog);
  dialog->show();
  platform::drawModalWindow(*program.context.backend, window, {});  // as its modal run draws it

  // Centred over the page's window, give or take a pixel of rounding.
  const platform::Rect page = platform::contentRect(*program.Area()->GetWindow());
  const platform::Rect b = window.bounds();
  EXPECT_NEAR(b.x + b.width / 2, page.x + page.width / 2, 1);
  EXPECT_NEAR(b.y + b.height / 2, page.y + page.height / 2, 1);
  referencescreens::ExpectLikeReference(Cut(program.Screen(), b), "new-sketchbook-dialog.png", kTolerance);
}

// Escape at File > New: nothing of the dialog stays on the display and the menu bar shows its
// menus enabled, without waiting for another event.
TEST(NewDialogProgram, EscapeLeavesNoTraceAndTheMenusEnabled) {
  Program program(1440, 900);
  ASSERT_TRUE(program.started) << program.failure;
  ASSERT_TRUE(platform::menuBarShown());
  const platform::Surface before = program.backend().shown().clone();
  program.context.backend->events().post(testevents::Key(platform::kKeyEscape, 0, 27));
  EXPECT_EQ(execute_command("MenuFile|New", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_EQ(program.context.dialogs->recorder().records().size(), 1u) << "the dialog showed";
  EXPECT_EQ(platform::countDifferingPixels(before, program.backend().shown(), 0), 0u);
  for (platform::Menu* menu : platform::MenuList::instance().barMenus())
    EXPECT_TRUE(menu->enabled()) << menu->title();
}

}  // namespace
