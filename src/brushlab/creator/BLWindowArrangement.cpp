/*
 * Hides windows first and places them second, because the column pass skips a palette that is no
 * longer visible. A running x passes from the toolbox to the creator window to the first column,
 * so a missing toolbox or a null creator simply takes up no width. Each window's far edge is read
 * back from its bounds after the move.
 */
#include "brushlab/creator/BLWindowArrangement.h"

#include <algorithm>
#include <iterator>

#include "brushlab/creator/BLTrackerCard.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/PaletteWindows.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/ScreenMetrics.h"
#include "platform/windows/Window.h"

namespace {

constexpr short kToolboxIndex = 1;
// The palette the creator puts away while it shows.
constexpr short kHiddenPalette = 2;
// The cards the creator works with: the brushes and the recent brushes.
constexpr short kBLScoreCards[] = {1, kTrackerCard};

bool IsCreatorCard(short number) {
  return std::find(std::begin(kBLScoreCards), std::end(kBLScoreCards), number) != std::end(kBLScoreCards);
}

}  // namespace

void bl_switch_to_brush_lab(platform::Window* creator) {
  using namespace palettes;
  if (palette* hidden = CPaletteMgr::GetAt(kHiddenPalette); hidden && is_palette_visible(hidden))
    ShowHidePaletteWindow(hidden, false, true, false);
  for (short number : kBLScoreCards) {
    score_card_object* card = find_score_card(number);
    if (card && card->palette) ShowHideScoreCard(card, true, true);
    // The recent brushes' card is made with its palette the first time it shows.
    else if (number == kTrackerCard) ShowScoreCardInOwnPalette(number, kTrackerPaletteMenu);
  }
  // Card numbers start at 1 here, and a slot may be null. Only cards that are visible now are
  // hidden.
  for (short number = 1; number < CScoreCardMgr::GetCount(); ++number) {
    score_card_object* card = CScoreCardMgr::GetAt(number);
    if (card && !IsCreatorCard(number) && card->Visible()) ShowHideScoreCard(card, false, false);
  }

  platform::Backend* backend = window_object_hooks().backend;
  const int screen_width = backend ? backend->screen().width() : 1024;
  const int screen_height = backend ? backend->screen().height() : 768;
  const int y0 = platform::kMenuBarHeight + 1;
  int x = 0;
  if (palette* toolbox = find_palette_using_index(kToolboxIndex); toolbox && toolbox->window) {
    platform::Window& w = *toolbox->window;
    w.setVisible(true);
    w.moveTo(platform::Point{0, y0});
    // One pixel is left between neighbours: bounds at x 0 with width 60 give x = 61.
    x = w.bounds().x + w.bounds().width + 1;
    w.invalidate();
  }
  if (creator) {
    creator->moveTo(platform::Point{x, y0});
    x = creator->bounds().x + creator->bounds().width + 1;
  }
  // The palettes still showing, in columns to the creator's right.
  int y = y0;
  for (short index = CPaletteMgr::kFixedPalettes; index < CPaletteMgr::GetCount(); ++index) {
    palette* p = CPaletteMgr::GetAt(index);
    if (!p || !p->window || !is_palette_visible(p)) continue;
    // Both calls come before the bounds are read, so a size they change is the one used for
    // placing.
    score_card_synch(p, true, false);
    score_card_redo_scroll_bar(p, true);
    platform::Window& w = *p->window;
    const int width = w.bounds().width, height = w.bounds().height;
    // A palette that would cross the bottom edge starts a new column: on a screen 768 high, y 500
    // plus height 300 is 800, so it wraps. At the top of a column it stays, however tall, since
    // wrapping would gain nothing.
    if (y + height > screen_height && y != y0) {
      x += width;
      y = y0;
      if (x > screen_width) x = screen_width - width;
    }
    w.moveTo(platform::Point{x, y});
    y = w.bounds().y + w.bounds().height + 1;
    w.invalidate();
  }
}
