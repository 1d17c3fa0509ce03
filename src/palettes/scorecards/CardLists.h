// The glue of a card that shows a library as a list buddy (the selection and image portfolios):
// finding the buddy of its list object, scrolling the list, drawing the picked item's preview in
// its box and the card's place on screen. Without the card each answers null or false.
#pragma once

#include "base/Event.h"
#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

namespace palettes {

class CListBuddy;
class palette_obj;

// The buddy of the list object named `list` on score card `card`; null without either.
CListBuddy* card_list_buddy(short card, const char* list);

// The rows a page part of a list's scroll bar steps: min(max / 2, visible rows), at least 2.
short list_page_step(short maximum, short visible);
// A press on the list's scroll bar: an arrow or a page part steps while it is held, the thumb
// applies once where it is let go; each new first row becomes the list's current one and the
// list's update category `category` redraws it.
void track_card_list_scroll(CListBuddy* list, palette_obj* bar, const platform::Event* event, short category);

// The picked item's preview centred in `rect`, framed in grey; only the frame without one. True
// when the preview was drawn.
bool draw_list_preview(CListBuddy* list, platform::Window* window, const Rect& rect);

// Card `card`'s window and rectangle (clipped to the window), true when that is not empty.
bool card_window_info(short card, platform::Window** window, Rect* rect);

}  // namespace palettes
