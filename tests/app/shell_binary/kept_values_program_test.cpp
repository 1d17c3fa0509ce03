// What a user changes in one run is there in the next one started in the same data home: the
// size confirmed in the New dialog, the scroll-bar preference, the recent documents and the
// palettes' visibility, quit while every palette is hidden (what showed before the hide is kept).
// Between the two runs the real program starts and quits once in that home, so the values also
// pass through a process of their own, which reads them and writes them back.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

#include "DialogFieldTyping.h"
#include "InProcessProgram.h"
#include "ProgramRunner.h"
#include "ScopedRestore.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/newfile/NewFile.h"
#include "documents/saving/NewDocumentSettings.h"
#include "documents/opening/ReadFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "workspace/PaletteVisibility.h"
#include "workspace/PreferencesData.h"

namespace {

using platform::DialogAnswer;
using workspace::PaletteVisibility;

constexpr short kPresetBrushes = 134;

void RunCommand(inprocess::Program& program, const char* command) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
  program.Settle();
}

void Queue(inprocess::Program& program, const std::vector<platform::Event>& events) {
  for (const platform::Event& e : events) program.context.backend->events().post(e);
}

std::string WritePicture(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
  EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  return path;
}

bool RecentListHolds(const std::string& title) {
  platform::Menu* recent = GetMenuInfo("MenuFile|Recent").menu;
  if (!recent) return false;
  for (short i = 1; i <= recent->itemCount(); ++i)
    if (recent->item(i)->text == title) return true;
  return false;
}

std::map<short, bool> Shown() {
  std::map<short, bool> out;
  for (const auto& row : workspace::kPaletteVisibilityRows)
    out[row.id] = PaletteVisibility::instance().isVisible(row.id);
  return out;
}

// The real program, started headless in the home and quit as the system would; its exit code.
int RunTheProgramOnce(const TempDataHome& home, std::string& output) {
  ::Program p = start({"XDG_DATA_HOME=" + home.root() + "/data", "XDG_CONFIG_HOME=" + home.root() + "/config",
                       "JOTTERINE_BACKEND=headless", "JOTTERINE_SCREEN=320x200", "JOTTERINE_NO_ALERTS=1"});
  if (p.pid <= 0) return -1;
  output = readUntil(p.out, "ready\n");
  kill(p.pid, SIGTERM);
  const int code = waitExit(p.pid);
  output += readUntil(p.out, "\x01");
  close(p.out);
  return code;
}

TEST(KeptValuesProgram, ANewRunFindsWhatTheLastOneChanged) {
  ScopedRestore<bool> scrollBars{PreferencesData::mgShowScrollbars};
  ScopedRestore<NewDocumentSettings> settings{new_document_settings};
  auto home = std::make_shared<TempDataHome>();
  std::map<short, bool> before;
  {
    inprocess::Program first(800, 600, home, inprocess::ColourWheel::kAsStarted);
    ASSERT_TRUE(first.started) << first.failure;
    for (const auto& row : workspace::kPaletteVisibilityRows)
      EXPECT_EQ(PaletteVisibility::instance().isVisible(row.id), row.initial)
          << row.source << " on a first run";
    platform::DialogScript& answers = first.context.dialogs->script();
    // New: 1024 x 768 at 150 pixels per inch typed into the dialog, then OK.
    const std::vector<platform::Point> fields = dialogtyping::FieldsOnScreen("File New Dialog");
    ASSERT_GE(fields.size(), 3u);
    Queue(first, dialogtyping::ReplaceText(fields[0], "1024"));
    Queue(first, dialogtyping::ReplaceText(fields[1], "768"));
    Queue(first, dialogtyping::ReplaceText(fields[2], "150"));
    answers.push(DialogAnswer::press("OK"));
    do_file_new(0);
    first.Settle();
    ASSERT_NE(canvas::main_buffer, nullptr);
    EXPECT_EQ(canvas::main_buffer->width, 1024);
    // Preferences: the scroll-bar box ticked, then OK.
    const auto boxes =
        dialogtyping::ControlsOnScreen<Vonti::Tessary::Framework::Mac::CheckBox>("Preferences Dialog");
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_FALSE(PreferencesData::mgShowScrollbars);
    Queue(first, dialogtyping::Click(boxes[0]));
    answers.push(DialogAnswer::press("OK"));
    RunCommand(first, "MenuPreferences|Preferences");
    EXPECT_TRUE(PreferencesData::mgShowScrollbars);
    // A picture opened: the recent documents list it.
    ASSERT_TRUE(
        open_file(TKVStringUTF8(WritePicture(home->root() + "/Kept Square.png")), false, false, true));
    first.Settle();
    ASSERT_TRUE(RecentListHolds("Kept Square.png"));
    // The preset brushes' palette closed, then every palette hidden, and the program quit so.
    RunCommand(first, "MenuWindow|ShowHide_Scrivelle");
    before = Shown();
    EXPECT_FALSE(before[kPresetBrushes]);
    RunCommand(first, "MenuWindow|Hide_Palettes");
    EXPECT_FALSE(PaletteVisibility::instance().anyVisible());
    first.Key('q', platform::kControl);
    ASSERT_TRUE(gDoneTessary) << "the quit asked something";
  }
  std::string output;
  ASSERT_EQ(RunTheProgramOnce(*home, output), 0) << output;

  // Nothing this process kept may stand in for what the home holds.
  PreferencesData::mgShowScrollbars = false;
  new_document_settings = {};
  inprocess::Program second(800, 600, home, inprocess::ColourWheel::kAsStarted);
  ASSERT_TRUE(second.started) << second.failure;
  EXPECT_TRUE(PreferencesData::mgShowScrollbars);
  EXPECT_TRUE(RecentListHolds("Kept Square.png"));
  EXPECT_EQ(Shown(), before) << "the palettes as they were before the hide";
  // The New dialog offers the size confirmed last time: OK alone makes it.
  second.context.dialogs->script().push(DialogAnswer::press("OK"));
  do_file_new(0);
  second.Settle();
  ASSERT_NE(canvas::main_buffer, nullptr);
  EXPECT_EQ(canvas::main_buffer->width, 1024);
  EXPECT_EQ(canvas::main_buffer->height, 768);
  EXPECT_FLOAT_EQ(canvas::main_buffer->resolution, 150.0f);
}

}  // namespace
