// A palette state written as text, the way the program's resources keep the property bar's
// states. One line a record, '#' starts a comment line, values are numbers or double-quoted
// texts, rectangles are left,top,right,bottom in the palette's content:
//   state  number=13 name="Text" width=900 height=28          (first, once)
//   slider rect=... title="Size" min=1 max=500 step=1 report=3 procedure="..." category="..." tip="..."
//          readout=...  (the value's field within rect; without it the field takes the whole slider)
//   popup  rect=... menu=1033 procedure="..." category="..." tip="..."
//   check  rect=... label="..." procedure="..." category="..." tip="..."
//   label  rect=... category="..." text="..." format="..."   (a line of text its category sets;
//          with a format, such as "W %d", the numbers it is sent are shown through it)
//   swatch rect=... category="..." compute="..." command="..." tip="..."
//          (a picture drawn by the compute procedure of that name, redrawn when its category is
//          refreshed; clicks go to the command's procedure)
//   radio  rect=... label="..." procedure="..." category="..." tip="..."   (category optional)
//   area   rect=... name="..." tip="..."   (drawn and clicked by the procedures of that name, and
//          redrawn when the update category of that name is refreshed)
// Radio buttons on consecutive lines with one procedure make one group, positions 0, 1, ... in
// their order; none shows selected until a value is sent. A press runs the procedure with the
// button's position.
// Slider numbers are decimals (kept as 16.16); a category is a name of the update categories.
#pragma once

#include <string>
#include <string_view>

#include "palettes/PaletteRecords.h"

namespace palettes {

// The state with its objects made for `owner` (the state is not linked into it). Null, with
// "line N: what" in `error`, when any line cannot be read; nothing is made then.
palette_state* read_palette_state(std::string_view text, palette* owner, std::string& error);
// Frees a state with its objects and groups; it must not be linked into a palette.
void dispose_palette_state(palette_state* state);

}  // namespace palettes
