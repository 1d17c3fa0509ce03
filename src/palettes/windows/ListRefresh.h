// The main loop's look at changed documents: once the mouse button is up after a change, the
// layer and mask lists show their fresh thumbnails.
#pragma once

namespace palettes {

// Category 365 follows the lists.
constexpr short kListsFollowerCategory = 365;

// Refreshes the lists when some document changed since the last look and the button is up: the
// layer and mask lists' stale rows at once after a stroke, else through the lists' update
// categories. Clears the marks.
void update_list_thumbnails(bool button_down);

// Draws only the stale rows of the layers palette's list; installed by the list.
inline void (*refresh_layer_list)() = nullptr;

}  // namespace palettes
