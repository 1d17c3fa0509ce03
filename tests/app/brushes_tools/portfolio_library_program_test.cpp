// The pattern and nozzle libraries' commands in the started program: Check Out Pattern opens the
// current pattern as a document at the pattern scale and makes it the clone source; Add Image to
// Library stores a pattern document into the user's library under the name asked for (a name of
// that library asks first, a document that is no pattern asks nothing); the size dialog of Check
// Out Nozzle refuses what is no percentage; the change token chooses the named pattern and refuses
// a library name that leaves the folder; Window > Patterns shows the Patterns card, whose
// selector opens on the libraries' patterns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "app/dialogs/Alerts.h"
#include "app/files/portfolios/PortfolioCheckOut.h"
#include "app/menus/CommandsTable.h"
#include "documents/saving/NewDocumentSettings.h"
#include "materials/patterns/NozzleState.h"
#include "materials/patterns/PatternSource.h"
#include "materials/portfolios/FloatingItems.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "materials_selectors/NozzleLibrary.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "scripting/script_stream_support.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptVersion.h"
#include "workspace/ContentsManager.h"

namespace {

using inprocess::Program;

constexpr int kOk = 1, kCancel = 2, kField = 3;

void RunCommand(Program& program, const char* command) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
  program.Settle();
}

class PortfolioLibraryProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    root = ScratchRoot() / ("jot-portfolio-library-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::string folder = family_folder_name(pattern_family());
    std::filesystem::create_directories(root / "app" / folder);
    std::filesystem::create_directories(root / "user");
    ASSERT_TRUE(create_port_file((root / "app" / folder / "Patterns").string(), kPortPatternLibrary));
    ASSERT_TRUE(open_all_pattern_libraries(folder, (root / "app").string(), (root / "user").string()));
    // A 101 x 40 pattern whose rows shift by 20 pixels.
    layer* tile = make_picture_scrap(101, 40, 0xFF000000);
    ASSERT_NE(tile, nullptr);
    tile->wrap_enabled = 1;
    tile->wrap_mode = 2;
    tile->wrap_shift = 20;
    attr_pointer stored;
    ASSERT_TRUE(save_floating_item(GetApplicationPatternLibraryPort(), tile, "Tile", true, 0, 0, stored));
    dispose_cruiser(tile);
    pattern_library_state.cur_pattern_name = "Tile";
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
    canvas::main_buffer = doc;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // The command's menu item is enabled for a pattern document only; the function refuses the rest.
  void Add() {
    add_image_to_pattern_library();
    program.Settle();
  }
  bool UserHas(const std::string& name) {
    attr_pointer at;
    return lookup_FLOT_resource(GetUserPatternLibraryPort(), name, at);
  }

  Program program;
  canvas* doc = nullptr;
  std::filesystem::path root;
};

// The checked-out document is the item at the pattern scale (sides rounded half up, at least 1),
// its offset scaled alike, named after the item, and the clone source; it has the resolution,
// units and paper colour a new document gets.
TEST_F(PortfolioLibraryProgram, CheckOutOpensThePatternAtItsScale) {
  struct Case {
    std::int32_t scale;
    short height, width, shift;
  };
  const Case cases[] = {{65536, 101, 40, 20}, {32768, 51, 20, 10}, {66, 1, 1, 0}};
  ScopedRestore<NewDocumentSettings> keep{new_document_settings};
  new_document_settings.new_picture_dpu = 118.11;
  new_document_settings.new_picture_resol_unit = 2;
  new_document_settings.new_picture_width_unit = 3;
  new_document_settings.new_picture_height_unit = 4;
  new_document_settings.new_picture_paper_color = 0x00F0E0D0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    canvas::main_buffer = doc;
    pattern_library_state.pattern_scale = c.scale;
    RunCommand(program, "MenuPatternPal|Check_Out_Pattern");
    canvas* out = canvas::main_buffer;
    ASSERT_NE(out, doc);
    EXPECT_EQ(out->height, c.height);
    EXPECT_EQ(out->width, c.width);
    EXPECT_EQ(out->wrap_shift, c.shift);
    EXPECT_EQ(out->getFileName().ToUTF8(), "Tile");
    EXPECT_EQ(clone_source, out);
    EXPECT_FLOAT_EQ(out->resolution, 118.11f);
    EXPECT_EQ(out->resolution_unit, 2);
    EXPECT_EQ(out->width_unit, 3);
    EXPECT_EQ(out->height_unit, 4);
    EXPECT_EQ(out->paper_color, 0x00F0E0D0u);
  }
}

TEST_F(PortfolioLibraryProgram, CheckOutWithoutAnItemOpensNothing) {
  pattern_library_state.cur_pattern_name = "Absent";
  RunCommand(program, "MenuPatternPal|Check_Out_Pattern");
  EXPECT_EQ(canvas::main_buffer, doc);
}

TEST_F(PortfolioLibraryProgram, AddImageStoresThePatternDocumentUnderTheNameAsked) {
  // No pattern: nothing is asked.
  doc->wrap_enabled = 0;
  program.context.dialogs->script().push(
      platform::DialogAnswer::hit(kOk, kPatternItemNameDialog).type(kField, "No"));
  Add();
  EXPECT_FALSE(program.context.dialogs->script().empty());
  program.context.dialogs->script().clear();
  EXPECT_FALSE(UserHas("No"));

  doc->wrap_enabled = 1;
  doc->wrap_mode = 1;
  program.context.dialogs->script().push(platform::DialogAnswer::hit(kCancel, kPatternItemNameDialog));
  Add();
  EXPECT_EQ(GetUserPatternLibraryPort()->header.items, 0);

  platform::DialogAnswer named;
  named.templateId = kPatternItemNameDialog;
  named.type(kField, "Mine");
  named.thenLook([](platform::Dialog& d) {
    referencescreens::ExpectLikeReference(d.window().surface(), "add-image-to-library.png", 24);
  });
  named.thenHit(kOk);
  program.context.dialogs->script().push(named);
  Add();
  EXPECT_TRUE(UserHas("Mine"));
  EXPECT_EQ(CPatternSelector::getInstance().GetSelectedKey(), "Mine");

  // The same name again asks (the recorder answers Replace) and keeps one item.
  AlertRecorder alerts;
  SetAlertPresenter(&alerts);
  program.context.dialogs->script().push(
      platform::DialogAnswer::hit(kOk, kPatternItemNameDialog).type(kField, "Mine"));
  Add();
  SetAlertPresenter(nullptr);
  ASSERT_EQ(alerts.shownTexts.size(), 1u);
  EXPECT_EQ(alerts.shownTexts[0][0].substr(0, 12), EntryText(1, kAlertReplacePattern).substr(0, 12));
  EXPECT_EQ(GetUserPatternLibraryPort()->header.items, 1);
}

TEST_F(PortfolioLibraryProgram, AddImageRefusesALockedLibraryAndANameTooLong) {
  doc->wrap_enabled = 1;
  GetUserPatternLibraryPort()->readOnly = true;
  program.context.dialogs->script().push(
      platform::DialogAnswer::hit(kOk, kPatternItemNameDialog).type(kField, "A"));
  Add();
  EXPECT_FALSE(program.context.dialogs->script().empty()) << "a locked library asks nothing";
  program.context.dialogs->script().clear();
  GetUserPatternLibraryPort()->readOnly = false;

  AlertRecorder alerts;
  SetAlertPresenter(&alerts);
  platform::DialogAnswer tooLong;
  tooLong.templateId = kPatternItemNameDialog;
  tooLong.type(kField, std::string(32, 'x'));
  tooLong.thenHit(kOk);
  tooLong.thenHit(kCancel);
  program.context.dialogs->script().push(tooLong);
  Add();
  SetAlertPresenter(nullptr);
  EXPECT_EQ(alerts.shownTexts.size(), 1u);
  EXPECT_EQ(GetUserPatternLibraryPort()->header.items, 0);
}

// The size dialog keeps a whole percentage from 1 to 10000 and asks again for anything else.
TEST_F(PortfolioLibraryProgram, TheCheckOutSizeDialogTakesAPercentage) {
  nozzle_library_state.checkout_scale = 65536;
  AlertRecorder alerts;
  SetAlertPresenter(&alerts);
  platform::DialogAnswer a;
  a.templateId = kCheckOutScaleDialog;
  a.thenLook([](platform::Dialog& d) {
    EXPECT_EQ(d.itemText(kField), "100");
    referencescreens::ExpectLikeReference(d.window().surface(), "check-out-nozzle.png", 24);
    d.setItemText(kField, "0");
  });
  a.thenHit(kOk);
  a.thenLook([](platform::Dialog& d) { d.setItemText(kField, "half"); });
  a.thenHit(kOk);
  a.thenLook([](platform::Dialog& d) { d.setItemText(kField, "50"); });
  a.thenHit(kOk);
  program.context.dialogs->script().push(a);
  EXPECT_TRUE(checkout_scale_dialog());
  SetAlertPresenter(nullptr);
  EXPECT_EQ(alerts.shownTexts.size(), 2u);
  EXPECT_EQ(nozzle_library_state.checkout_scale, 32768);

  program.context.dialogs->script().push(platform::DialogAnswer::hit(kCancel, kCheckOutScaleDialog));
  EXPECT_FALSE(checkout_scale_dialog());
  EXPECT_EQ(nozzle_library_state.checkout_scale, 32768);
  nozzle_library_state.checkout_scale = 65536;
}

// A change token chooses the pattern it names; a library name that would leave the folder stops
// the script and opens nothing.
TEST_F(PortfolioLibraryProgram, TheChangeTokenChoosesThePatternAndRefusesAnEscapingName) {
  auto stream = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(stream.get(), "pattern_change \"Patterns\" \"Tile\""));
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*stream)),
            "pattern_change \"Patterns\" \"Tile\"\n");
  pattern_library_state.cur_pattern_name.clear();
  ScopedRestore<short> keepVersion{playback_script_version()};
  // A script older than version 7 names items otherwise: it stops and chooses nothing.
  playback_script_version() = 6;
  EXPECT_FALSE(picturetest::run_stream(picturetest::bytes_of(*stream), kHandlerPlayBack));
  EXPECT_EQ(pattern_library_state.cur_pattern_name, "");
  playback_script_version() = kScriptVersion;
  EXPECT_TRUE(picturetest::run_stream(picturetest::bytes_of(*stream), kHandlerPlayBack));
  EXPECT_EQ(pattern_library_state.cur_pattern_name, "Tile");
  ASSERT_NE(pattern_library_state.current_pattern_from_library, nullptr);
  EXPECT_EQ(pattern_library_state.current_pattern_from_library->height, 101);

  const std::string before = pattern_library_state.pattern_library_file_name;
  for (const char* line : {"pattern_change \"../x\" \"Tile\"", "pattern_change \"..\" \"Tile\""}) {
    SCOPED_TRACE(line);
    auto bad = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(bad.get(), line));
    EXPECT_FALSE(picturetest::run_stream(picturetest::bytes_of(*bad), kHandlerPlayBack));
    EXPECT_EQ(pattern_library_state.pattern_library_file_name, before);
    EXPECT_FALSE(std::filesystem::exists(root / "x"));
  }
}

TEST_F(PortfolioLibraryProgram, TheScaleParameterRemakesThePatternAndPrints) {
  pattern_library_state.cur_pattern_name = "Tile";
  instantiate_pattern("Tile", kNullAttrPointer, false);
  auto stream = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(stream.get(), "pattern_scale_slider 0.5"));
  EXPECT_TRUE(picturetest::run_stream(picturetest::bytes_of(*stream), kHandlerPlayBack));
  EXPECT_EQ(pattern_library_state.pattern_scale, 32768);
  ASSERT_NE(pattern_library_state.current_pattern_from_library, nullptr);
  EXPECT_EQ(pattern_library_state.current_pattern_from_library->height, 51);
  EXPECT_EQ(pattern_library_state.current_pattern_from_library->width, 20);
  for (const char* line : {"check_out_pattern", "check_out_nozzle"}) {
    auto s = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(s.get(), line)) << line;
    EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*s)), std::string(line) + "\n");
  }
}

// Window > Patterns shows the Patterns card; a click on its selector opens the grid of the
// libraries' patterns.
TEST_F(PortfolioLibraryProgram, ThePatternsCardShowsAndItsSelectorOpens) {
  constexpr short kPatternsCard = 5, kCurrentPattern = 144;
  // The library's pattern is the clone source the card's square shows.
  instantiate_pattern("Tile", kNullAttrPointer, false);
  set_clone_to_pattern(pattern_library_state.current_pattern_from_library);
  RunCommand(program, "MenuWindow|ShowHide_Patterns");
  program.Settle();
  palettes::score_card_object* card = palettes::find_score_card(kPatternsCard);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->palette, nullptr);
  EXPECT_TRUE(card->Visible());
  palettes::palette_obj* control = palettes::get_qdraw_rect_object(kCurrentPattern);
  ASSERT_NE(control, nullptr) << "the card holds the pattern selector";
  const platform::Rect content = platform::contentRect(*card->palette->window);
  const Rect& r = control->rect;
  program.Click({content.x + (r.left + r.right) / 2, content.y + (r.top + r.bottom) / 2});
  program.Settle();
  CPatternSelector& selector = CPatternSelector::getInstance();
  ASSERT_TRUE(selector.IsOpen());
  ASSERT_EQ(selector.GetCellCount(), 1);
  EXPECT_EQ(selector.GetKey(0), "Tile");
  ASSERT_NE(glSelectorWindow, nullptr);
  program.Screen();
  referencescreens::ExpectLikeReference(glSelectorWindow->surface(), "patterns-card-selector-open.png", 24);
  selector.CloseList();
  RunCommand(program, "MenuWindow|ShowHide_Patterns");
}

}  // namespace
