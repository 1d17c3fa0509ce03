// A press in the scroll bar beside a palette's list: an arrow or a page part steps the list
// while it is held, the thumb applies once where it is let go.
#pragma once

#include <functional>

#include "palettes/PaletteObj.h"

namespace platform {
struct Event;
}

namespace palettes {

// Tracks the press `event` in the scroll bar `object`. `page_of(maximum)` gives the rows a page
// part steps for the bar's maximum, `first` is the list's first shown row now; `show(row)` makes
// `row` the first shown row and redraws, called only when the row changes. Nothing for an object
// that is no scroll bar with a control.
void track_list_scroll(palette_obj* object, const platform::Event* event,
                       const std::function<short(short maximum)>& page_of, short first,
                       const std::function<void(short row)>& show);

}  // namespace palettes
