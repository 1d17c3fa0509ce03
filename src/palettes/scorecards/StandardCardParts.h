// The parts a standard card is described by: its sliders, lists, program rectangles, pictures,
// check boxes, pop-ups, masked pictures, buttons, radio groups and labels, each placed in the card's
// body.
#pragma once

#include <span>

#include "palettes/PaletteRecords.h"
#include "raster/RasterTypes.h"

namespace palettes {

// A slider of a standard card: its place in the card's body, its range in 16.16, the procedure
// that runs when it moves and its report number.
struct StandardSlider {
  const char* title;
  Rect rect;
  long minimum, maximum, increment;
  const char* procedure;
  short report;
  const char* tool_tip;
  const char* category = nullptr;  // the update category that moves it, if any
  Rect readout{};                  // its value's field; empty: the whole rectangle
};
class slider_object;
// A slider with the fields its stored record would give it, laid out and bound the way every
// slider read from a record is.
slider_object* make_standard_slider(const StandardSlider& s, short id, palette* owner, palette_state* state);

// A list of a standard card: the rectangle its buddy draws in, named by the update category that
// makes the buddy, and the scroll bar beside it, whose procedures the same name finds.
struct StandardList {
  const char* category;
  Rect list;
  Rect bar;
  const char* tool_tip;
};

// A rectangle of a standard card that program code draws and takes clicks in (a library's
// selector): its drawing and click procedures are found by `name`.
struct StandardRect {
  const char* name;
  Rect rect;
  const char* tool_tip;
};

// A picture of a standard card that program code computes (a preview): the procedure of
// `compute` fills it, the procedures of `command` take its clicks, `category` redraws it.
struct StandardPicture {
  const char* category;
  const char* command;
  const char* compute;
  Rect rect;
  const char* tool_tip;
  const char* name = nullptr;  // the object's name, which its procedures may read
};

// A check box of a standard card: its label, the update category that checks it and the
// procedure its clicks run.
struct StandardCheck {
  const char* label;
  const char* category;
  const char* procedure;
  Rect rect;
  const char* tool_tip;
};

// A pop-up of a standard card: menu `menu` of the program's resources, whose item n stands for
// the value n - 1 that its procedure takes and its update category sets.
struct StandardPopup {
  const char* category;
  const char* procedure;
  short menu;
  Rect rect;
  const char* tool_tip;
  // Its menu comes from the stuffing procedure of its category (a menu the program builds).
  bool stuffed = false;
};

// A masked picture of a standard card: its hit, drawing and indicator procedures are found by
// `procedures`; it recomputes its picture at each draw and carries a ring marker of `marker`
// pixels (0: none); the update category `category` refreshes it.
// `cursor`, when not -1, is the category asked for the cursor over it; `whole` makes the whole
// rectangle inside the shape for a drawing procedure that keeps the mask (a pad view).
struct StandardMasked {
  const char* procedures;
  const char* category;
  Rect rect;
  short marker;
  const char* tool_tip;
  short cursor = -1;
  bool whole = false;
};

// A push button of a standard card: its label and the procedure its presses run; with a category
// it greys as that category's controls do.
struct StandardButton {
  const char* label;
  const char* procedure;
  Rect rect;
  const char* tool_tip;
  const char* category = nullptr;
};

// The radio buttons of a standard card, one group: button n stands for the value n, which its
// procedure takes and its update category selects; `double_click` runs on a second press.
struct StandardRadio {
  const char* label;
  Rect rect;
  const char* tool_tip;
};
struct StandardRadioGroup {
  const char* category;
  const char* procedure;
  const char* double_click;
  std::span<const StandardRadio> buttons;
};

// A line of text on a standard card: a section's title, or what the control beside it sets; with a
// category it greys as that category's control does, and shows the texts the category is sent
// (a number through `format`, when there is one).
struct StandardLabel {
  const char* text;
  const char* category;
  Rect rect;
  const char* format = nullptr;
};

struct StandardCard {
  short number;
  const char* title;
  short body;  // the height of the open card's body
  std::span<const StandardSlider> sliders;
  std::span<const StandardList> lists = {};
  std::span<const StandardRect> rects = {};
  std::span<const StandardPicture> pictures = {};
  std::span<const StandardCheck> checks = {};
  std::span<const StandardPopup> popups = {};
  std::span<const StandardMasked> masked = {};
  std::span<const StandardButton> buttons = {};
  const StandardRadioGroup* radios = nullptr;
  std::span<const StandardLabel> labels = {};
};

}  // namespace palettes
