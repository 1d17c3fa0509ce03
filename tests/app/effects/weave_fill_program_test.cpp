// A weave chosen on the Weaves card fills a selection through Effects ▸ Fill in the started
// program: Window ▸ Weaves shows the card, its selector picks the weave, the Fill dialog is
// answered with the weave, and the selection takes the weave from its top-left corner while
// everything outside it stays.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "InProcessProgram.h"
#include "ScratchRoot.h"
#include "app/dialogs/Alerts.h"
#include "app/menus/CommandsTable.h"
#include "base/ResourceStore.h"
#include "effects/fill/Fill.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials/weaves/WeaveRender.h"
#include "materials/weaves/WeaveStore.h"
#include "materials/weaves/Weaving.h"
#include "materials_selectors/WeaveSelector.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "selection/SelectionCommands.h"

namespace {

using inprocess::Program;

constexpr int kFillOk = 1, kFillWithWeaveButton = 6;

void RunCommand(Program& program, const char* command) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
  program.Settle();
}

// Red warp threads over blue weft, cells of 3 x 2 with gaps, in a plain weave.
WeavingPtr RedOverBlue() {
  WeavingPtr w = new_weaving();
  w->shafts = w->treadles = 2;
  for (auto& row : w->tieup) row.fill(0);
  w->tieup[0][0] = w->tieup[1][1] = 1;
  w->warp_width = 2;
  w->warp_gap = 1;
  w->weft_height = 1;
  w->weft_gap = 1;
  w->background = 0x00FFFFFF;
  EXPECT_TRUE(evaluate_weaving_text(*w, kWarpThreadingText, "12", false));
  EXPECT_TRUE(evaluate_weaving_text(*w, kTreadlingText, "12", false));
  EXPECT_TRUE(evaluate_weaving_text(*w, kWarpColourText, "R", false));
  EXPECT_TRUE(evaluate_weaving_text(*w, kWeftColourText, "B", false));
  build_weaving_colors(*w);
  return w;
}

TEST(WeaveFillProgram, AWeaveChosenOnTheCardFillsTheSelection) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  const std::filesystem::path root = ScratchRoot() / ("jot-weave-fill-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string path = (root / "Weaves").string();
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  {
    const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
    ASSERT_NE(file, -1);
    ASSERT_TRUE(write_weaving(file, *new_weaving(), "Twill"));
    ASSERT_TRUE(write_weaving(file, *RedOverBlue(), "Red over blue"));
    store.CloseFile(file);
  }
  ASSERT_TRUE(open_weaving_file(path));
  update_weave_selector();

  RunCommand(program, "MenuWindow|ShowHide_Weaves");
  palettes::score_card_object* card = palettes::find_score_card(palettes::kWeavesCard);
  ASSERT_NE(card, nullptr) << "Window > Weaves shows the card";
  // The pick a click in the card's list makes.
  CWeaveSelector& selector = CWeaveSelector::getInstance();
  ASSERT_EQ(selector.GetCellCount(), 2);
  ASSERT_TRUE(selector.SelectByKey("Twill"));
  selector.OnSelectionChanged();
  ASSERT_TRUE(selector.SelectByKey("Red over blue"));
  selector.OnSelectionChanged();
  ASSERT_EQ(weaving_state().global_weaving_name, "Red over blue");
  EXPECT_EQ(fill_with, 3) << "the weave picked over another is what fills paint with";

  const Rect area{10, 20, 30, 52};
  std::vector<std::uint32_t> before;
  for (short y = 0; y < 40; ++y)
    for (short x = 0; x < 60; ++x) before.push_back(doc->color_db->GetPixel(y, x));
  ASSERT_TRUE(make_new_rect_selection(doc, &area, false));
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kFillWithWeaveButton, kFillDialog);
  answer.thenHit(kFillOk);
  program.context.dialogs->script().push(answer);
  RunCommand(program, "MenuEffects|Fill");
  EXPECT_TRUE(program.context.dialogs->script().empty());

  // The weave as it renders from the selection's corner.
  weaving drawn = *global_weaving();
  const short h = short(area.bottom - area.top), w = short(area.right - area.left);
  std::vector<std::uint32_t> want(size_t(h) * size_t(w));
  ASSERT_TRUE(renderweaving(drawn, Rect{0, 0, h, w}, want.data(), h, w, Rect{0, 0, h, w}));
  int inside = 0;
  for (short y = 0; y < 40; ++y)
    for (short x = 0; x < 60; ++x) {
      const std::uint32_t got = doc->color_db->GetPixel(y, x) & 0xFFFFFF;
      if (y >= area.top && y < area.bottom && x >= area.left && x < area.right) {
        ++inside;
        ASSERT_EQ(got, want[size_t((y - area.top) * w + (x - area.left))] & 0xFFFFFF) << x << "," << y;
      } else {
        ASSERT_EQ(got, before[size_t(y * 60 + x)] & 0xFFFFFF) << "outside " << x << "," << y;
      }
    }
  EXPECT_EQ(inside, h * w);
  // Red warp and blue weft both show.
  EXPECT_EQ(doc->color_db->GetPixel(area.top, area.left) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(doc->color_db->GetPixel(area.top + 2, area.left) & 0xFFFFFF, 0x0000FFu);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

// The shipped library back after alert 322 becomes the contents' weave file, which another library
// opened later leaves open; its weaves show their texts and old scripts' names find them; Launch
// Weave Palette shows the card.
TEST(WeaveFillProgram, TheDefaultLibraryIsTheContentsFileAndStaysOpen) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  AlertRecorder alerts;
  SetAlertPresenter(&alerts);
  RunCommand(program, "MenuUnknown|OpenDefaultWeavingLib");
  SetAlertPresenter(nullptr);
  ASSERT_EQ(alerts.shown.size(), 1u) << "asked once (message 322), answered Replace";
  EXPECT_EQ(alerts.shownTexts[0][0], EntryText(1, 322));
  ASSERT_NE(weave_library().file, -1);
  EXPECT_TRUE(weave_library().shared);
  EXPECT_EQ(GetWeavingFileName(), DefaultWeaveLibraryName());
  // The shipped weaves are kept under localized keys and show their texts.
  update_weave_selector();
  CWeaveSelector& selector = CWeaveSelector::getInstance();
  ASSERT_GT(selector.GetCellCount(), 0);
  EXPECT_EQ(selector.GetKey(0), "<str t=17504 i=001>");
  EXPECT_EQ(selector.GetDisplayName(0), "Plain");
  std::string legacy = "Plain";
  EXPECT_TRUE(is_legacy_weaving(legacy));
  EXPECT_EQ(legacy, "<str t=17504 i=001>") << "an old script's name finds the weave";
  const std::int16_t contents = weave_library().file;
  const std::filesystem::path root = ScratchRoot() / ("jot-weave-default-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string path = (root / "Mine").string();
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  ASSERT_TRUE(open_weaving_file(path));
  EXPECT_FALSE(store.FilePath(contents).empty()) << "the contents' file is never closed here";
  RunCommand(program, "MenuUnknown|LaunchWeavePal");
  palettes::score_card_object* card = palettes::find_score_card(palettes::kWeavesCard);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->Visible());
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
