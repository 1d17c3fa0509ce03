// The Tracker card of the started program: Window > Tracker shows and hides it over the same
// recent brushes as the brush drawer's strip; its three modes (rows with names, thumbnails,
// strokes) against reviewed reference pictures, with a locked brush's lock and line; a click takes
// a brush up again and a control-click asks for the tracker's context menu; the palette's
// commands clear, lock and save through the card; a damaged list file leaves an empty list and
// is not written over.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlab/creator/BLTrackerCard.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlab/creator/BLEventHandler.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "palettes/windows/PaletteWindows.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/PenPictures.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/windows/Window.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "raster/RandomStreams.h"

namespace {

using namespace inprocess;
using menubar::ItemOf;

constexpr int kTolerance = 24;

std::string Text(unsigned char const* pascal) {
  return pascal ? std::string(reinterpret_cast<char const*>(pascal + 1), pascal[0]) : std::string();
}

// What the stand-in for the save-variant command saw.
struct SaveSeen {
  int runs = 0;
  std::string variant;
  float opacity = 0;
};
SaveSeen& saved() {
  static SaveSeen seen;
  return seen;
}
void RecordSave(const CMDParams&) {
  ++saved().runs;
  saved().variant = Text(CurrentBrushSelection::getVariantKey());
  saved().opacity = bdef.opacity;
}

// The context menus asked for, by kind.
std::vector<short>& menusAsked() {
  static std::vector<short> asked;
  return asked;
}

class TrackerCardProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    recent = *get_tracker_buddy("main");
    ASSERT_NE(recent, nullptr) << "the strip made the recent brushes";
    recent->clearAll(true);
    saved() = {};
    menusAsked().clear();
  }
  void TearDown() override {
    if (recent) recent->clearAll(true);
  }
  void choose(const char* variant) {
    goto_brush_by_key(std::string(kPresetBrushCategory), variant);
    program.Settle();
  }
  // Pencil, Airbrush, Chalk and Oil painted with, newest first: Oil, Chalk, Airbrush, Pencil.
  void paintWithFour() {
    for (const char* variant : {"Pencil", "Airbrush", "Chalk", "Oil"}) {
      choose(variant);
      recent->addCurrentBrush();
    }
    program.Settle();
    ASSERT_EQ(recent->Count(), 4u);
  }
  palettes::score_card_object* Card() { return palettes::find_score_card(kTrackerCard); }
  bool CardShown() {
    palettes::score_card_object* card = Card();
    return card && card->palette && card->palette->window && card->palette->window->visible();
  }
  void Run(const char* command) {
    ASSERT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }
  // Window > Tracker, chosen from the Window menu.
  void ChooseWindowTracker() {
    platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
    ASSERT_NE(window, nullptr);
    UpdateMenuItems(*window);
    const short item = ItemOf(*window, "MenuWindow|ShowHide_Tracker");
    ASSERT_GT(item, 0);
    ASSERT_TRUE(window->isItemEnabled(item));
    do_menu((long(window->id()) << 16) | item, 0, nullptr);
    program.Settle();
  }
  // The Window menu's item as it reads now.
  std::string WindowTrackerText() {
    platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
    if (!window) return {};
    UpdateMenuItems(*window);
    const short item = ItemOf(*window, "MenuWindow|ShowHide_Tracker");
    return item > 0 ? window->item(item)->text : std::string();
  }
  std::vector<std::string> keys(BLTrackerListView* view) {
    std::vector<std::string> out;
    for (int i = 1; i <= view->GetCount(); ++i) out.push_back(recent->GetItem(unsigned(i))->getKey());
    return out;
  }
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (unsigned i = 1; i <= recent->Count(); ++i) out.push_back(recent->GetItem(i)->getKey());
    return out;
  }
  void ExpectCardLike(const std::string& reference) {
    program.Screen();
    referencescreens::ExpectLikeReference(Card()->palette->window->surface(), reference, kTolerance);
  }
  // The middle of row `row` (0 the first shown), on screen.
  platform::Point Row(int row) {
    palettes::palette_obj* rect = palettes::get_qdraw_rect_object(kTrackerCategory);
    EXPECT_NE(rect, nullptr);
    if (!rect) return {};
    const int pitch = BLTrackerListView::kStrokeRow - 1;
    const platform::Rect content = platform::contentRect(*Card()->palette->window);
    return {content.x + rect->rect.left + 40, content.y + rect->rect.top + row * pitch + pitch / 2};
  }
  platform::Menu* TrackerMenu() {
    platform::Menu* menu = GetMenuInfo("MenuPalettes|Tracker").menu;
    EXPECT_NE(menu, nullptr);
    if (menu) UpdateMenuItems(*menu);
    return menu;
  }

  Program program{1024, 768};
  BLTrackerBuddy* recent = nullptr;
};

TEST_F(TrackerCardProgram, WindowTrackerShowsAndHidesTheCardOverTheStripsList) {
  choose("Pencil");
  recent->addCurrentBrush();
  EXPECT_EQ(tracker_list_view(), nullptr) << "no card yet";
  EXPECT_EQ(WindowTrackerText(), "Show Recent Brushes");
  ChooseWindowTracker();
  EXPECT_EQ(WindowTrackerText(), "Hide Recent Brushes");
  ASSERT_TRUE(CardShown()) << "Window > Tracker shows the card";
  BLTrackerListView* view = tracker_list_view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(*get_tracker_buddy("main"), recent) << "one list for the strip and the card";
  // Its palette menu is the tracker's.
  EXPECT_EQ(Card()->menu_id, kTrackerPaletteMenu);
  ASSERT_NE(Card()->menu, nullptr);
  EXPECT_GT(ItemOf(*Card()->menu, "MenuTrackerPal|Lock_Variant"), 0);
  EXPECT_EQ(keys(view), listed());

  // A brush painted with now shows at once in the card as in the strip.
  choose("Chalk");
  recent->addCurrentBrush();
  program.Settle();
  ASSERT_EQ(view->GetCount(), 2);
  EXPECT_EQ(keys(view), (std::vector<std::string>{"Chalk", "Pencil"}));

  ChooseWindowTracker();
  EXPECT_FALSE(CardShown()) << "the item hides it again";
  EXPECT_EQ(WindowTrackerText(), "Show Recent Brushes");
  EXPECT_EQ(*get_tracker_buddy("main"), recent) << "the strip's list stays";
}

TEST_F(TrackerCardProgram, TheThreeModesAsListThumbnailsAndStrokes) {
  // The stroke pictures follow the random streams.
  ScopedRestore<int32_t> seed{rnd_seed()};
  rnd_seed() = 20261229;
  paintWithFour();
  recent->Lock(3);  // Airbrush, locked, heads the list
  ASSERT_TRUE(recent->SetSelected(2));
  choose("Oil");
  Run("MenuWindow|ShowHide_Tracker");
  BLTrackerListView* view = tracker_list_view();
  ASSERT_NE(view, nullptr);
  platform::Menu* portfolios = GetMenuInfo("MenuPalettes|Selection_Portfolio").menu;
  ASSERT_NE(portfolios, nullptr);

  struct Case {
    const char* command;
    short mode;
    const char* reference;
  } const cases[] = {
      {"MenuSelectionsPal|List_Tracker", 1, "tracker-card-list.png"},
      {"MenuSelectionsPal|Thumbnails_Tracker", 2, "tracker-card-thumbnails.png"},
      {"MenuTrackerPal|Stroke", 3, "tracker-card-strokes.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Run(c.command);
    EXPECT_EQ(view->GetMode(), c.mode);
    EXPECT_EQ(get_list_mode(), c.mode) << "the list keeps the card's mode";
    // The mode's item is checked, and only it.
    UpdateMenuItems(*portfolios);
    platform::Menu* tracker = TrackerMenu();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(portfolios->item(ItemOf(*portfolios, "MenuSelectionsPal|List_Tracker"))->checked, c.mode == 1);
    EXPECT_EQ(portfolios->item(ItemOf(*portfolios, "MenuSelectionsPal|Thumbnails_Tracker"))->checked,
              c.mode == 2);
    EXPECT_EQ(tracker->item(ItemOf(*tracker, "MenuTrackerPal|Stroke"))->checked, c.mode == 3);
    ExpectCardLike(c.reference);
  }
  // Each item's pictures were made once, for its first showing, and stay with the item.
  for (unsigned i = 1; i <= recent->Count(); ++i) {
    auto* pics = dynamic_cast<BLTrackerItemPictures*>(recent->GetItem(i)->viewData());
    ASSERT_NE(pics, nullptr) << i;
    EXPECT_NE(pics->nib, nullptr);
    ASSERT_NE(pics->stroke, nullptr);
    EXPECT_TRUE(pics->stroke->played()) << recent->GetItem(i)->getKey();
    EXPECT_EQ(BLTrackerListView::ItemPictures(*recent->GetItem(i)), pics);
  }
  EXPECT_EQ(Text(CurrentBrushSelection::getVariantKey()), "Oil") << "making the pictures kept the brush";
}

// Each nib is the item's dab over the shaded paper: pixels that differ from its corner.
int NibPaintedPixels(char** nib) {
  if (!nib) return -1;
  const std::uint32_t* pixels = pic_pixels(nib);
  const int n = pic_rows(nib) * pic_columns(nib);
  int painted = 0;
  for (int i = 0; i < n; ++i) painted += (pixels[i] & 0xFFFFFF) != (pixels[0] & 0xFFFFFF);
  return painted;
}

TEST_F(TrackerCardProgram, EveryPresetsNibShowsItsDab) {
  for (std::string_view preset : kPresetBrushVariants) {
    const std::string variant(preset);
    SCOPED_TRACE(variant);
    choose(variant.c_str());
    ASSERT_EQ(Text(CurrentBrushSelection::getVariantKey()), variant);
    BLTrackerItem item(std::string(kPresetBrushCategory), variant, variant, bdef);
    BLTrackerItemPictures* pics = BLTrackerListView::ItemPictures(item);
    ASSERT_NE(pics, nullptr);
    EXPECT_GT(NibPaintedPixels(pics->nib), 8)
        << "dab type " << item.getBrush().dab_type << ", profile " << item.getBrush().profile;
  }
}

// The item's pictures are made with the item's brush as the current variant: the build sees the
// item's category and variant, and the user's come back, names and all.
TEST_F(TrackerCardProgram, AnItemsPicturesAreMadeAsItsOwnVariant) {
  choose("Oil");
  const std::string categoryName = Text(CurrentBrushSelection::getCategoryDisplayName());
  const std::string variantName = Text(CurrentBrushSelection::getVariantDisplayName());
  choose("Chalk");
  BLTrackerItem chalk(std::string(kPresetBrushCategory), "Chalk", "Chalk", bdef);
  choose("Oil");

  struct Seen {
    std::vector<std::string> variants;
    void (*build)(bool) = nullptr;
  };
  static Seen seen;
  seen = {};
  seen.build = variant_switch_hooks().build_current_variant;
  ScopedRestore<void (*)(bool)> hook{variant_switch_hooks().build_current_variant};
  variant_switch_hooks().build_current_variant = [](bool refresh) {
    seen.variants.push_back(Text(CurrentBrushSelection::getCategoryKey()) + "/" +
                            Text(CurrentBrushSelection::getVariantKey()));
    if (seen.build) seen.build(refresh);
  };
  ASSERT_NE(BLTrackerListView::ItemPictures(chalk), nullptr);
  ASSERT_FALSE(seen.variants.empty());
  EXPECT_EQ(seen.variants.front(), std::string(kPresetBrushCategory) + "/Chalk") << "the item's own variant";
  EXPECT_EQ(Text(CurrentBrushSelection::getVariantKey()), "Oil");
  EXPECT_EQ(Text(CurrentBrushSelection::getVariantDisplayName()), variantName);
  EXPECT_EQ(Text(CurrentBrushSelection::getCategoryKey()), std::string(kPresetBrushCategory));
  EXPECT_EQ(Text(CurrentBrushSelection::getCategoryDisplayName()), categoryName);
}

// A captured dab's nib is drawn from the variant's own pen picture; a variant without one leaves
// the nib blank. The brush in use (Pencil, no picture) gets none of the item's.
TEST_F(TrackerCardProgram, ACapturedDabsNibShowsItsVariantsPenPicture) {
  choose("Pencil");
  ASSERT_EQ(penpic_body, nullptr);
  // A full 16 x 16 picture as the user's pen picture of the variant "Tracker Stamp".
  const std::string category(kPresetBrushCategory);
  unsigned char categoryKey[256], variantKey[256];
  categoryKey[0] = static_cast<unsigned char>(category.size());
  std::copy(category.begin(), category.end(), categoryKey + 1);
  const std::string stamp = "Tracker Stamp";
  variantKey[0] = static_cast<unsigned char>(stamp.size());
  std::copy(stamp.begin(), stamp.end(), variantKey + 1);
  std::string path;
  ASSERT_TRUE(compute_pen_picture_path(categoryKey, variantKey, path, kUserDomain));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  char** full = FullNewHandle(16 * 16);
  ASSERT_NE(full, nullptr);
  std::fill_n(*full, 16 * 16, char(255));
  ASSERT_EQ(save_JPEG_pen_picture_from_memory(16, 16, full, path), 0);
  FullDisposeHandle(full);

  BrushDefinition captured = bdef;
  captured.dab_type = 3;
  captured.profile = 1;
  struct Case {
    const char* variant;
    bool painted;
  } const cases[] = {
      {"Tracker Stamp", true},
      {"Tracker No Stamp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    BLTrackerItem item(category, c.variant, c.variant, captured);
    BLTrackerItemPictures* pics = BLTrackerListView::ItemPictures(item);
    ASSERT_NE(pics, nullptr);
    const int painted = NibPaintedPixels(pics->nib);
    if (c.painted) EXPECT_GT(painted, 8);
    else EXPECT_EQ(painted, 0);
    EXPECT_EQ(penpic_body, nullptr) << "the item's picture is not left in use";
    EXPECT_EQ(Text(CurrentBrushSelection::getVariantKey()), "Pencil");
  }
  std::filesystem::remove(path);
}

// The creator's arrangement: of the cards only the brushes and the recent brushes show, the card
// in its palette in the first column to the creator's right; another document brings the user's
// cards back.
TEST_F(TrackerCardProgram, TheBrushCreatorShowsTheCardBesideIt) {
  using palettes::CScoreCardMgr;
  auto shownCards = [] {
    std::vector<short> shown;
    for (short n = 1; n < CScoreCardMgr::GetCount(); ++n)
      if (palettes::score_card_object* card = CScoreCardMgr::GetAt(n);
          card && card->Visible() && card->palette && palettes::is_palette_visible(card->palette))
        shown.push_back(n);
    return shown;
  };
  palettes::ShowHideScoreCardByIndex(palettes::kBrushCard, true, true);
  program.Settle();
  const std::vector<short> before = shownCards();
  ASSERT_EQ(before, std::vector<short>{palettes::kBrushCard}) << "the brush card shows";
  canvas* const document = canvas::main_buffer;

  platform::Menu* window = GetMenuInfo("MenuBar|Window").menu;
  ASSERT_NE(window, nullptr);
  UpdateMenuItems(*window);
  const short item = ItemOf(*window, "MenuWindow|ShowHide_Brush_Creator");
  ASSERT_GT(item, 0);
  do_menu((long(window->id()) << 16) | item, 0, nullptr);
  program.Settle();
  canvas* creator = canvas::main_buffer;
  ASSERT_NE(creator, nullptr);
  ASSERT_NE(creator->edit_area->GetBrushLabEvents(), nullptr) << "Window > Brush Creator";

  EXPECT_TRUE(CardShown()) << "the recent brushes show with the creator";
  for (short n : shownCards()) EXPECT_TRUE(n == 1 || n == kTrackerCard) << "card " << n << " still shows";
  if (palettes::palette* second = CPaletteMgr::GetAt(2)) {
    EXPECT_FALSE(palettes::is_palette_visible(second)) << "palette 2 is put away";
  }
  auto* handler = dynamic_cast<BLEventHandler*>(creator->edit_area->GetBrushLabEvents());
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(handler->getWindow(), nullptr);
  const platform::Rect pad = handler->getWindow()->bounds();
  const platform::Rect card = Card()->palette->window->bounds();
  EXPECT_EQ(card.x, pad.x + pad.width + 1) << "in the first column beside the creator";
  EXPECT_EQ(card.y, platform::kMenuBarHeight + 1);

  // Another document: the user's cards come back (the recent brushes' palette, made by the
  // creator, stays where the user may keep it).
  make_buffer_active(document);
  program.Settle();
  const std::vector<short> after = shownCards();
  EXPECT_NE(std::find(after.begin(), after.end(), palettes::kBrushCard), after.end())
      << "the brush card is back";
  creator->edit_area->GetDocWindow()->CloseFile(false);
  program.Settle();
}

TEST_F(TrackerCardProgram, AClickTakesABrushUpAndAControlClickAsksForTheTrackersMenu) {
  paintWithFour();
  Run("MenuWindow|ShowHide_Tracker");
  Run("MenuTrackerPal|Stroke");
  BLTrackerListView* view = tracker_list_view();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(Text(CurrentBrushSelection::getVariantKey()), "Oil");

  program.Click(Row(2));  // Airbrush
  EXPECT_EQ(recent->GetSelected(), 3u);
  EXPECT_EQ(Text(CurrentBrushSelection::getVariantKey()), "Airbrush") << "the brush is taken up";
  EXPECT_TRUE(recent->GetItem(3)->brushIsEqual(bdef));

  ScopedRestore<decltype(window_object_hooks().context_menu)> hook{window_object_hooks().context_menu};
  window_object_hooks().context_menu = [](short kind, const platform::Event&, cruiser*) {
    menusAsked().push_back(kind);
  };
  Event press = Program::Pointer(EventType::MouseDown, Row(0));
  press.modifiers = platform::kControl;
  program.Deliver(Program::Pointer(EventType::MouseMoved, Row(0)));
  program.Deliver(press);
  program.Deliver(Program::Pointer(EventType::MouseUp, Row(0)));
  EXPECT_EQ(menusAsked(), std::vector<short>{4}) << "the tracker's kind";
  EXPECT_EQ(recent->GetSelected(), 3u) << "the control-click picks nothing";
}

TEST_F(TrackerCardProgram, ThePalettesCommandsClearLockAndSaveThroughTheCard) {
  paintWithFour();
  Run("MenuWindow|ShowHide_Tracker");
  BLTrackerListView* view = tracker_list_view();
  ASSERT_NE(view, nullptr);
  platform::Menu* menu = TrackerMenu();
  ASSERT_NE(menu, nullptr);
  const short lockItem = ItemOf(*menu, "MenuTrackerPal|Lock_Variant");
  ASSERT_GT(lockItem, 0);
  const std::string lockText = menu->item(lockItem)->text;

  // Lock Chalk (number 2): it heads the list, and the item now unlocks.
  ASSERT_TRUE(recent->SetSelected(2));
  Run("MenuTrackerPal|Lock_Variant");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Chalk", "Oil", "Airbrush", "Pencil"}));
  EXPECT_TRUE(recent->GetItem(1)->IsLocked());
  EXPECT_EQ(view->GetSelected(), 1) << "the card shows the moved selection";
  UpdateMenuItems(*menu);
  EXPECT_NE(menu->item(lockItem)->text, lockText);
  EXPECT_EQ(menu->item(lockItem)->text, "Unlock Variant");
  // Unlocked again, and the item reads as before.
  Run("MenuTrackerPal|Lock_Variant");
  EXPECT_FALSE(recent->GetItem(1)->IsLocked());
  UpdateMenuItems(*menu);
  EXPECT_EQ(menu->item(lockItem)->text, lockText);

  // Save Variant saves the selected brush, then the brush in use is back.
  choose("Pencil");
  const BrushDefinition inUse = bdef;
  ASSERT_TRUE(recent->SetSelected(3));  // Airbrush
  const float airbrushOpacity = recent->GetItem(3)->getBrush().opacity;
  choose("Pencil");
  {
    ScopedCommandHandler stand_in("CMDSaveVariant", RecordSave);
    Run("MenuTrackerPal|Save_Variant");
  }
  EXPECT_EQ(saved().runs, 1);
  EXPECT_EQ(saved().variant, "Airbrush");
  EXPECT_FLOAT_EQ(saved().opacity, airbrushOpacity);
  EXPECT_EQ(Text(CurrentBrushSelection::getVariantKey()), "Pencil");
  EXPECT_FALSE(bdef != inUse) << "the brush in use came back";

  // Clear Selected takes Airbrush out, in the card too.
  Run("MenuTrackerPal|Clear_Selected");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Chalk", "Oil", "Pencil"}));
  EXPECT_EQ(view->GetCount(), 3);

  // Clear All keeps the locked brushes.
  recent->Lock(2);  // Oil
  recent->Lock(2);  // Chalk, below Oil now
  Run("MenuTrackerPal|Clear_All");
  EXPECT_EQ(listed(), (std::vector<std::string>{"Chalk", "Oil"}));
  EXPECT_EQ(view->GetCount(), 2);
  EXPECT_EQ(view->GetSelected(), 0) << "nothing is selected";
}

TEST_F(TrackerCardProgram, TheListFileRoundTripsAndADamagedOneIsNeitherReadNorWrittenOver) {
  paintWithFour();
  recent->Lock(4);  // Pencil
  Run("MenuWindow|ShowHide_Tracker");
  BLTrackerListView* view = tracker_list_view();
  ASSERT_NE(view, nullptr);
  const std::vector<std::string> before = listed();
  ASSERT_TRUE(save_tracker_list());
  recent->clearAll(true);
  ASSERT_TRUE(load_tracker_list());
  program.Settle();
  EXPECT_EQ(listed(), before);
  EXPECT_TRUE(recent->GetItem(1)->IsLocked());
  EXPECT_FALSE(recent->GetItem(2)->IsLocked());
  EXPECT_EQ(keys(view), before) << "the card shows what was read";

  // A damaged file: nothing is listed, and quitting leaves the file as it was.
  const std::string path = recent->filePath();
  const std::string damaged =
      "<?xml version=\"1.0\"?>\n<tessary-tracker-list>\n<tessary-tracker-item>\n\t<item";
  {
    std::ofstream out(path, std::ios::trunc);
    out << damaged;
  }
  EXPECT_FALSE(load_tracker_list()) << "reported as not read whole";
  program.Settle();
  EXPECT_EQ(recent->Count(), 0u);
  EXPECT_EQ(view->GetCount(), 0);
  choose("Chalk");
  recent->addCurrentBrush();
  EXPECT_TRUE(save_tracker_list());
  std::ifstream in(path);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, damaged) << "what the file still holds is not lost";
}

TEST_F(TrackerCardProgram, TheScrollBarCountsRowsOfEachModeAndFollowsAShorterList) {
  paintWithFour();
  // Eight more, under keys of their own: twelve brushes.
  const std::string category = recent->GetItem(1)->getBrushStyle();
  for (int i = 1; i <= 8; ++i) {
    const std::string key = "Copy " + std::to_string(i);
    recent->insertTrackerItem(std::make_unique<BLTrackerItem>(category, key, key, bdef), 99);
  }
  ASSERT_EQ(recent->Count(), 12u);
  Run("MenuWindow|ShowHide_Tracker");
  BLTrackerListView* view = tracker_list_view();
  ASSERT_NE(view, nullptr);
  const unsigned char name[] = "\x07Tracker";
  palettes::ScrollMetricsProc metrics = palettes::sb_metrics_proc_dispatcher(name);
  ASSERT_NE(metrics, nullptr) << "the card's scroll bar finds its procedure";

  // The list's rectangle is 150 pixels high.
  struct Case {
    const char* command;
    short rows, visible;
  } const cases[] = {
      {"MenuSelectionsPal|List_Tracker", 12, 6},
      {"MenuSelectionsPal|Thumbnails_Tracker", 3, 4},  // five to a row
      {"MenuTrackerPal|Stroke", 12, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Run(c.command);
    short minimum = -1, rows = -1, first = -1, visible = -1;
    metrics(nullptr, &minimum, &rows, &first, &visible);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(view->VisibleRows(), c.visible);
  }
  // Scrolled to the last page, then the list empties: the bar goes back to the top.
  view->SetCurrent(7);
  short minimum = 0, rows = 0, first = 0, visible = 0;
  metrics(nullptr, &minimum, &rows, &first, &visible);
  EXPECT_EQ(first, 7);
  Run("MenuTrackerPal|Clear_All");
  metrics(nullptr, &minimum, &rows, &first, &visible);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(view->GetFirstRow(), 0) << "the list scrolled back";
}

}  // namespace
