// The Auto-Painting card's own procedures: its two pop-ups' menus (the style menu, made once at
// start-up, and the saved strokes' menu), its sliders' pointers and change procedures, and the
// refresh of its controls from the settings of the document in front.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Menu;
}

namespace app {

// The style menu the style pop-up shows; made on first use and listed under this id.
inline constexpr short kAutoPaintingStyleMenuId = 213;
platform::Menu* auto_painting_style_menu();
// The style menu's items: "Custom Style" first while a custom style is in use, then one item per
// shipped style (`names`, the style list's order). Nothing for a null menu.
void fill_auto_painting_style_menu(platform::Menu* menu, bool customInUse,
                                   const std::vector<std::string>& names);
// The menu made again from the shipped style files and the custom style's state.
void AppendMenuWithAutoPaintingStyles(platform::Menu* menu);

// The card's controls from the engine's settings: nothing while a run plays; the controls that
// need a document greyed without one, the smart-settings switch only with smart strokes, the
// random-stroke controls only without; with `showValues` the switches and sliders moved.
void autopainting_update_ui(bool showValues);
// The same with whether a document is open given (a document going to the front or the back
// tells it before it is the main one or after it was).
void autopainting_update_ui(bool showValues, bool documentOpen);
// The style pop-up shows the item the style state holds.
void show_autopainting_style_item();

// Fills the stuffing and slider procedure slots and the engine's refresh hook.
void install_auto_painting_palette();

}  // namespace app
