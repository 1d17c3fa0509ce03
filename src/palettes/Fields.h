// The least of the edit-field class that the keyboard focus and the update categories reach:
// the named procedure it runs and whether its text is being edited. The slider control is in
// SliderControl.h.
#pragma once

#include "palettes/PaletteObj.h"
#include "palettes/SliderControl.h"

namespace palettes {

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
