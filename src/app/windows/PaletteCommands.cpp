#include "app/windows/PaletteCommands.h"

#include <algorithm>
#include <string>

#include "app/autopaint/UnderpaintingManager.h"
#include "app/commands/CommandTableHooks.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "brushlab/BLTrackerBuddy.h"
#include "palettes/layers/InfoReadout.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "workspace/PaletteVisibility.h"

namespace {

// The cards that live in palettes of their own rather than in score-card palettes. The mixer's
// palette is a score-card palette of its own, which its menu item shows and hides itself.
bool IsPaletteCategory(short category) { return category == 126 || category == 130; }
constexpr short kMixerCategory = 127;
constexpr short kLayersPalette = 133, kLayersCard = 30;
constexpr short kMixerPaletteMenu = 35;
constexpr short kScriptsCategory = 161, kScriptsPaletteMenu = 31;
constexpr short kChannelsCategory = 151, kChannelsCard = 31, kChannelsPaletteMenu = 176;
constexpr short kSourceImageCategory = 168;
constexpr short kAutoPaintingCategory = 165;
constexpr short kUnderpaintingCategory = 162;
// The Info card lives in a palette of its own, whose menu sets its preview.
constexpr short kInfoCategory = 152, kInfoPaletteMenu = 53;
// The two portfolio cards share the portfolios' palette menu.
constexpr short kSelectionPortfolioCategory = 159, kSelectionPortfolioMenu = 226;
constexpr short kImagePortfolioCategory = 158;
// The recent brushes' card, with the tracker's palette menu.
constexpr short kTrackerCategory = 153, kTrackerPaletteMenu = 228;

// The recent-brush strip.
BLTrackerBuddy* Tracker() { return *get_tracker_buddy("main"); }

// The program's save-variant command (File > Save Variant), run on the selected brush.
void SaveVariantCommand() {
  if (CommandHandler save = installed_command_table().handler_named("CMDSaveVariant"))
    save(CMDParams(0, 0, true));
}

}  // namespace

#define PALETTE_TOGGLE(handler, palette) \
  void handler(const CMDParams&) { toggle_palette(palette); }
JOT_PALETTE_TOGGLES(PALETTE_TOGGLE)
#undef PALETTE_TOGGLE
#define CARD_TOGGLE(handler, update, card) \
  void handler(const CMDParams&) { toggle_card_category(card); }
#include "app/windows/CardToggles.def"
#undef CARD_TOGGLE
#define PRESET_BRUSH(handler, brush) \
  void handler(const CMDParams&) { DataSourceCurrentBrush::setCurrentBrush(brush); }
JOT_PRESET_BRUSHES(PRESET_BRUSH)
#undef PRESET_BRUSH

// Hide Palettes / Show Palettes: every palette hidden while one shows, else those hidden shown.
void CMDTogglePalettes(const CMDParams&) { palettes::toggle_all_palettes(); }

void CMDTrackerClearAll(const CMDParams&) {
  if (BLTrackerBuddy* tracker = Tracker()) {
    tracker->clearAll(false);  // locked variants stay
    tracker->NotifyUserInterface();
  }
}

void CMDTrackerListMode(const CMDParams&) { set_list_mode(1); }
void CMDTrackerThumbMode(const CMDParams&) { set_list_mode(2); }
void CMDTrackerStrokeMode(const CMDParams&) { set_list_mode(3); }
void CMDTrackerClearSelected(const CMDParams&) {
  if (BLTrackerBuddy* tracker = Tracker()) tracker->clearSelected();
}
void CMDTrackerLockSelected(const CMDParams&) {
  if (BLTrackerBuddy* tracker = Tracker()) tracker->SelectedToggleLock();
}
void CMDTrackerSaveVariant(const CMDParams&) {
  if (BLTrackerBuddy* tracker = Tracker()) tracker->saveVariant(&SaveVariantCommand);
}

void toggle_palette(short palette) {
  // The layers show as a card of the palettes of cards where the program makes that card.
  if (palette == kLayersPalette && palettes::has_standard_card(kLayersCard)) {
    palettes::ToggleScoreCard(kLayersCard);
    return;
  }
  workspace::PaletteVisibility& visibility = workspace::PaletteVisibility::instance();
  visibility.source(palette);  // made hidden for a palette start-up has no source for
  visibility.toggle(palette);  // showing one out of a hide-all ends it
}

namespace {

// A card that no palette holds yet (a first run, or a layout saved while it was hidden) gets a
// palette of its own, to the left of the palettes along the screen's right edge.
void toggle_card_in_own_palette(short number, short menu) {
  using namespace palettes;
  score_card_object* card = find_score_card(number);
  if (card && card->palette) ToggleScoreCard(number);
  else ShowScoreCardInOwnPalette(number, menu);
}

}  // namespace

void toggle_mixer_palette() { toggle_card_in_own_palette(palettes::kMixerCard, kMixerPaletteMenu); }

void toggle_card_category(short category) {
  if (category < palettes::kFirstCardCategory || category > palettes::kLastCardCategory) return;
  if (category == kMixerCategory) {
    toggle_mixer_palette();
    return;
  }
  if (category == kScriptsCategory) {
    toggle_card_in_own_palette(palettes::kScriptsCard, kScriptsPaletteMenu);
    return;
  }
  if (category == kChannelsCategory) {
    toggle_card_in_own_palette(kChannelsCard, kChannelsPaletteMenu);
    return;
  }
  if (category == kSelectionPortfolioCategory) {
    toggle_card_in_own_palette(palettes::kSelectionPortfolioCardNumber, kSelectionPortfolioMenu);
    return;
  }
  if (category == kImagePortfolioCategory) {
    toggle_card_in_own_palette(palettes::kImagePortfolioCardNumber, kSelectionPortfolioMenu);
    return;
  }
  if (category == kTrackerCategory) {
    toggle_card_in_own_palette(palettes::kTrackerCardNumber, kTrackerPaletteMenu);
    return;
  }
  if (category == kSourceImageCategory) {
    toggle_card_in_own_palette(palettes::kSourceImageCard, palettes::kNoMenu);
    return;
  }
  if (category == kAutoPaintingCategory) {
    toggle_card_in_own_palette(palettes::kAutoPaintingCard, palettes::kNoMenu);
    return;
  }
  if (category == kUnderpaintingCategory) {
    toggle_card_in_own_palette(palettes::kUnderpaintingCard, palettes::kNoMenu);
    // A card made now greys its controls as the document and a pending effect say.
    app::UpdateUnderpaintingControls();
    return;
  }
  if (category == kInfoCategory) {
    toggle_card_in_own_palette(palettes::kInfoCardNumber, kInfoPaletteMenu);
    palettes::UpdateInfoPalette();
    return;
  }
  const short number = palettes::arMenuCmdMap[category - palettes::kFirstCardCategory];
  // The general palette is a card of the brush controls: its item shows the card, as the item's
  // title and check mark follow the card.
  if (IsPaletteCategory(category) && !palettes::has_standard_card(number)) {
    toggle_palette(category);
    return;
  }
  if (number > 0) palettes::ToggleScoreCard(number);
}

void CMDToggleCustomPalette(const CMDParams& params) {
  short item = first_cust_pal_menu_id;
  for (short index = CScoreCardMgr::kFirstCustomCard; index < CScoreCardMgr::GetCount(); ++index) {
    if (!CScoreCardMgr::GetAt(index)) continue;  // a deleted palette takes no item
    if (item == params.item) {
      palettes::ToggleScoreCard(index);
      return;
    }
    ++item;
  }
}

bool card_category_exists(short category) {
  if (category < palettes::kFirstCardCategory || category > palettes::kLastCardCategory) return false;
  if (IsPaletteCategory(category)) return workspace::has_main_palette(category);
  const short number = palettes::arMenuCmdMap[category - palettes::kFirstCardCategory];
  return number > 0 && palettes::has_standard_card(number);
}
