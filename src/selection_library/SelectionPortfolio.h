// The selection portfolio's glue: finding its list of the current library's items on score card
// 33, reloading and scrolling it, its view modes, the preview box of the selected item, and the
// card's place on screen. Without the card every operation does nothing and answers false or null.
#pragma once

#include "base/Event.h"
#include "palettes/scorecards/StandardCards.h"
#include "raster/RasterTypes.h"

class CSelectionBuddy;
namespace palettes {
class palette_obj;
}
namespace platform {
class Window;
}

constexpr short kSelectionPortfolioCard = palettes::kSelectionPortfolioCardNumber;
constexpr short kSelectionListCategory = 385;
constexpr short kSelectionPreviewCategory = 386;
constexpr short kSelectionListMode = 1, kSelectionThumbnailMode = 2;

// The list buddy of the card's "Selection List"; null without the card or its list.
CSelectionBuddy* selection_buddy_instance();

// Reads the list again from the current library.
void redo_friskets();
void sel_set_current(short row);
void sel_scroll_metrics(palettes::palette_obj* bar, short* minimum, short* rows, short* first,
                        short* visible);
// The rows a page part of the list's scroll bar steps: min(max / 2, visible rows), at least 2.
short sel_page_step(short maximum, short visible);
// The first visible row a press on `part` of the list's scroll bar leads to: an arrow one row, a
// page part min(max / 2, visible rows) but at least 2, the thumb where it was let go (`thumb`),
// always within 0 .. max.
short sel_scroll_target(int part, short value, short maximum, short visible, short thumb);
// A press on the list's scroll bar: an arrow or a page part steps while it is held, the thumb
// applies once where it is let go.
void sel_scroll_hit(palettes::palette_obj* bar, const platform::Event* event);
// The two view commands: 1 names, 2 thumbnails; the list is drawn again only when it changed.
void sel_list_mode(short first, short mode);
// The selected item's preview in the card's box, framed in grey; only the frame without one. True
// when the preview was drawn.
bool draw_selection_preview_into(platform::Window* window, const Rect& rect);
void draw_selection_preview(palettes::palette_obj* box, Rect* rect);
// The card's window and rectangle (clipped to the window), true when that is not empty.
bool get_selection_window_info(platform::Window** window, Rect* rect);
// The list and its settings from the workspace again (only the items without `with_settings`).
void reload_selection_buddy(bool with_settings);

// Fills the portfolio's control procedure slots.
void register_selection_portfolio_procedures();
