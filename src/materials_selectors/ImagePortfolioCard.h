// The image portfolio's card (score card 34): its "Image List" of the portfolio's floaters, the
// list's scroll bar and view modes, and the "Current Image" box with the picked floater's preview.
// Without the card every operation does nothing and answers false or null.
#pragma once

#include "base/Event.h"
#include "palettes/scorecards/StandardCards.h"
#include "raster/RasterTypes.h"

class CImageListBuddy;
namespace palettes {
class palette_obj;
}
namespace platform {
class Window;
}

constexpr short kImagePortfolioCard = palettes::kImagePortfolioCardNumber;
constexpr short kImageListCategory = 387;
constexpr short kImageListMode = 1, kImageThumbnailMode = 2;

// The buddy of the card's "Image List"; null without the card or its list.
CImageListBuddy* image_list_buddy_instance();
// Reads the list again from the open portfolio (with its workspace settings first when asked) and
// redraws it.
void reload_image_list(bool with_settings);
void image_set_current(short row);
void image_scroll_metrics(palettes::palette_obj* bar, short* minimum, short* rows, short* first,
                          short* visible);
void image_scroll_hit(palettes::palette_obj* bar, const platform::Event* event);
// The two view commands: 1 names, 2 thumbnails; the list is drawn again only when it changed.
void image_list_mode(short first, short mode);
// The list's view mode; 0 without the list.
short image_list_shown_mode();
void draw_image_preview(palettes::palette_obj* box, Rect* rect);
// The card's window and rectangle (clipped to the window), true when that is not empty.
bool get_portfolio_window_info(platform::Window** window, Rect* rect);
void register_image_portfolio_procedures();
