// Capture Pattern in the started program, answered through scripted dialogs: the dialog shows the
// selection tiled as type 2 and as type 3 at half the tile (reference screens), OK stores the
// pattern into the user's pattern library with its type and offset in pixels, Cancel stores
// nothing; Define Pattern makes the document a pattern and the clone source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/colour/PatternCaptureDialog.h"
#include "app/dialogs/Alerts.h"
#include "app/menus/CommandsTable.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/patterns/PatternCapture.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "workspace/ContentsManager.h"
#include "ScratchRoot.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/model/PictureWrap.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "selection/SelectionCommands.h"

namespace {

using inprocess::Program;

constexpr int kOk = 1, kCancel = 2, kVerticalShift = 6, kName = 8;

void RunCommand(Program& program, const char* command) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
  program.Settle();
}

// A tile that shows how it repeats: a red block at its top left, a blue bar down its right side
// and a green bar along its bottom, on white.
void PaintTile(canvas* doc, const Rect& area) {
  const int width = area.right - area.left;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = 0; x < width; ++x) {
      const int ty = y - area.top;
      std::uint32_t c = 0x00FFFFFF;
      if (x < width / 3 && ty < 12) c = 0x00D02020;
      if (x >= width - 6) c = 0x002040D0;
      if (ty >= area.bottom - area.top - 5) c = 0x0020A040;
      row[std::size_t(x)] = c;
    }
    doc->plane(kColourPlane)->pb_put(y, area.left, width, row.data());
  }
}

struct PortItem {
  bool found = false;
  picture_wrap wrap;
  short width = 0, height = 0;
};

PortItem StoredPattern(const std::string& name) {
  PortItem out;
  portfolio_port* user = GetUserPatternLibraryPort();
  attr_pointer at;
  if (!user || !lookup_FLOT_resource(user, name, at)) return out;
  cruiser* made = floating_item_instance(user, at, true, 1, true, nullptr);
  if (!made) return out;
  auto* p = static_cast<picture*>(made);
  out = {true, wrap_of(p), p->width, p->height};
  dispose_cruiser(made);
  return out;
}

class PatternCaptureProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->width, 140);
    ASSERT_GE(doc->height, 90);
    PaintTile(doc, area);
    ASSERT_TRUE(make_new_rect_selection(doc, &area, false));
    // An empty shipped library and the user's folder, where the user's library is made.
    root = ScratchRoot() / ("jot-pattern-capture-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::string folder = family_folder_name(pattern_family());
    std::filesystem::create_directories(root / "app" / folder);
    std::filesystem::create_directories(root / "user");
    ASSERT_TRUE(create_port_file((root / "app" / folder / "Patterns").string(), kPortPatternLibrary));
    ASSERT_TRUE(open_all_pattern_libraries(folder, (root / "app").string(), (root / "user").string()));
    ASSERT_NE(GetUserPatternLibraryPort(), nullptr);
    program.Settle();
  }
  void TearDown() override {
    CPatternSelector::finalize();
    release_current_pattern();
    clone_source = nullptr;
    PortfolioFolder* folders = ContentsManager::GetInstance().GetPatterns();
    folders->SetApplicationPortfolioFolder(nullptr);
    folders->SetUserPortfolioFolder(nullptr);
    pattern_library_state = PatternLibraryState{};
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  Program program;
  canvas* doc = nullptr;
  std::filesystem::path root;
  const Rect area{20, 30, 80, 105};  // 75 wide, 60 high
  ScopedRestore<PatternCaptureState> keepCapture{pattern_capture_state};
};

TEST_F(PatternCaptureProgram, TheDialogTilesTheSelectionAndOkStoresThePattern) {
  pattern_capture_state.cp_wrap_around_type = 2;
  pattern_capture_state.cp_half_drop_offset = 0.5;
  platform::DialogAnswer a;
  a.templateId = kCapturePatternDialog;
  a.type(kName, "Bricks");
  a.thenLook([](platform::Dialog& d) {
    EXPECT_EQ(d.itemValue(5), 1) << "horizontal shift chosen";
    referencescreens::ExpectLikeReference(d.window().surface(), "capture-pattern-type2.png", 24);
  });
  a.thenHit(kVerticalShift);
  a.thenLook([](platform::Dialog& d) {
    EXPECT_EQ(d.itemValue(6), 1);
    EXPECT_EQ(d.itemValue(5), 0);
    referencescreens::ExpectLikeReference(d.window().surface(), "capture-pattern-type3.png", 24);
  });
  a.thenHit(kOk);
  program.context.dialogs->script().push(a);
  RunCommand(program, "MenuPatternPal|Capture_Pattern");
  const PortItem stored = StoredPattern("Bricks");
  ASSERT_TRUE(stored.found);
  EXPECT_EQ(stored.width, 75);
  EXPECT_EQ(stored.height, 60);
  EXPECT_TRUE(stored.wrap.enabled);
  EXPECT_EQ(stored.wrap.mode, 3);
  EXPECT_EQ(stored.wrap.shift, 30) << "half of the 60-pixel height";
  EXPECT_EQ(pattern_capture_state.cp_wrap_around_type, 3);
  EXPECT_EQ(pattern_capture_state.cp_name_string, "Bricks");
}

TEST_F(PatternCaptureProgram, CancelStoresNothingAndKeepsTheLastChoices) {
  pattern_capture_state.cp_wrap_around_type = 2;
  pattern_capture_state.cp_half_drop_offset = 0.25;
  platform::DialogAnswer a;
  a.templateId = kCapturePatternDialog;
  a.type(kName, "Felt");
  a.thenHit(kVerticalShift);
  a.thenHit(kCancel);
  program.context.dialogs->script().push(a);
  RunCommand(program, "MenuPatternPal|Capture_Pattern");
  EXPECT_FALSE(StoredPattern("Felt").found);
  EXPECT_EQ(pattern_capture_state.cp_wrap_around_type, 2);
  EXPECT_DOUBLE_EQ(pattern_capture_state.cp_half_drop_offset, 0.25);
}

// The messages the alerts showed, each the start of its numbered text.
std::vector<std::string> Told(const AlertRecorder& alerts) {
  std::vector<std::string> told;
  for (const AlertTexts& texts : alerts.shownTexts) told.push_back(texts[0].substr(0, 16));
  return told;
}
std::string Start(short entry) { return EntryText(1, entry).substr(0, 16); }

// A read-only library is told and asks nothing; a name too long is told and the dialog stays; a
// name the library has asks before it is replaced.
TEST_F(PatternCaptureProgram, FailuresAreToldAndStoreNothing) {
  for (short entry : {kAlertPatternLibraryLocked, kAlertPatternNameTooLong, kAlertPatternReplace})
    ASSERT_FALSE(EntryText(1, entry).empty()) << entry;
  AlertRecorder alerts;
  SetAlertPresenter(&alerts);
  portfolio_port* user = GetUserPatternLibraryPort();
  user->readOnly = true;
  RunCommand(program, "MenuPatternPal|Capture_Pattern");
  user->readOnly = false;
  EXPECT_EQ(Told(alerts), std::vector<std::string>{Start(kAlertPatternLibraryLocked)});
  EXPECT_TRUE(program.context.dialogs->script().empty());

  platform::DialogAnswer tooLong;
  tooLong.templateId = kCapturePatternDialog;
  tooLong.type(kName, std::string(32, 'x'));
  tooLong.thenHit(kOk);
  tooLong.thenHit(kCancel);
  program.context.dialogs->script().push(tooLong);
  RunCommand(program, "MenuPatternPal|Capture_Pattern");
  EXPECT_FALSE(StoredPattern(std::string(32, 'x')).found);

  // Stored once; the second capture of that name is asked about (the recorder answers Replace).
  for (int i = 0; i < 2; ++i) {
    pattern_capture_state.cp_wrap_around_type = short(1 + i);
    program.context.dialogs->script().push(
        platform::DialogAnswer::hit(kOk, kCapturePatternDialog).type(kName, "Twice"));
    RunCommand(program, "MenuPatternPal|Capture_Pattern");
  }
  SetAlertPresenter(nullptr);
  EXPECT_EQ(Told(alerts),
            (std::vector<std::string>{Start(kAlertPatternLibraryLocked), Start(kAlertPatternNameTooLong),
                                      Start(kAlertPatternReplace)}));
  EXPECT_EQ(StoredPattern("Twice").wrap.mode, 2) << "replaced";
}

TEST_F(PatternCaptureProgram, DefinePatternMakesTheDocumentThePatternAndTheSource) {
  ASSERT_EQ(doc->wrap_enabled, 0);
  RunCommand(program, "MenuPatternPal|Define_Pattern");
  EXPECT_EQ(doc->wrap_enabled, 1);
  EXPECT_EQ(doc->wrap_mode, 1);
  EXPECT_EQ(clone_source, doc);
  RunCommand(program, "MenuPatternPal|Define_Pattern");
  EXPECT_EQ(doc->wrap_enabled, 0) << "a second time turns it off";
}

// A clone source that goes away leaves the library's pattern as the source.
TEST_F(PatternCaptureProgram, ALostCloneSourceFallsBackToTheLibraryPattern) {
  layer* pattern = make_picture_scrap(20, 30, 0xFF000000);
  ASSERT_NE(pattern, nullptr);
  pattern_library_state.current_pattern_from_library = pattern;
  layer* other = make_picture_scrap(10, 10, 0xFF000000);
  clone_source = other;
  dispose_cruiser(other);
  EXPECT_EQ(clone_source, pattern);
  EXPECT_EQ(pattern->wrap_enabled, 1);
  clone_source = nullptr;
  pattern_library_state.current_pattern_from_library = nullptr;
  dispose_cruiser(pattern);
}

}  // namespace
