// The least of the button classes that the update categories and radio groups reach: a push
// button's command name, and the selected and disabled bytes and group of radio and icon buttons.
#pragma once

#include "palettes/PaletteObj.h"

namespace palettes {

class push_btn_object : public palette_obj {
 public:
  push_btn_object() { type = kPushButtonType; }
  unsigned char procedure[64] = {};  // length-prefixed command name
};

// Radio buttons (type 24) and icon buttons (types 2 and 30).
class radio_btn_object : public palette_obj {
 public:
  radio_btn_object() { type = kRadioButtonType; }
  bool selected = false;
  bool disabled = false;
  rb_group* group = nullptr;
  rb_group* mirror = nullptr;  // icon buttons: the group that mirrors this one
};

constexpr short kIconButtonType = 2;
constexpr short kIconButtonXType = 30;

}  // namespace palettes

using palettes::push_btn_object;
using palettes::radio_btn_object;
