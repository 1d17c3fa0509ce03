// The least of the slider and edit-field classes that the keyboard focus and the update
// categories reach: the named procedure each runs, a slider's title and tool-tip text, and
// whether a field's text is being edited.
#pragma once

#include "palettes/PaletteObj.h"

namespace palettes {

// Sliders (type 8): a slider with a small text field beside it.
class slider_object : public palette_obj {
 public:
  slider_object() { type = kSliderType; }
  // The title is the object's name (at most 31 characters); redrawn at the next update.
  void set_title(const unsigned char* title);

  unsigned char procedure[64] = {};  // length-prefixed; run when its text field loses the focus
  unsigned char tool_tip[64] = {};   // length-prefixed, at most 63 characters
  bool text_editing = false;         // its text field is being edited
};

// One-line text fields (type 27).
class edit_text_object : public palette_obj {
 public:
  edit_text_object() { type = kEditTextType; }
  // Runs the field's named procedure (item 0, `commit_modifiers`).
  void Commit();

  unsigned char procedure[64] = {};  // length-prefixed
  short commit_modifiers = 0;
  bool editing = false;  // its text-edit record is active
};

}  // namespace palettes

using palettes::edit_text_object;
using palettes::slider_object;
