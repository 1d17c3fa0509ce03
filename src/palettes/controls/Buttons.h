// The push button (type 12), which runs the procedure of its name when pressed, and the radio
// button (type 24), one of a group of which one shows selected: a press selects it and runs the
// group's procedure with its position in the group; a value sent to its update category selects
// the button of that position. Icon buttons (types 2 and 30, src/palettes/iconbuttons/) are group
// members of the same kind, so a group selects and enables both alike.
#pragma once

#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

class push_btn_object : public palette_obj {
 public:
  push_btn_object() { type = kPushButtonType; }
  // As the card builders make it: the label is the object's name, the other texts C strings (at
  // most 63 bytes kept).
  push_btn_object(short id, std::int32_t flags, palettes::palette* owner, palette_state* state, const Rect& r,
                  const char* label, const char* procedure, const char* tool_tip);

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void Enable(bool enable, bool now) override;

  unsigned char procedure[64] = {};  // length-prefixed command name
  unsigned char tool_tip[64] = {};
  bool pressed = false;
  bool disabled = false;
};

// Radio buttons (type 24), and the group membership icon buttons build on.
class radio_btn_object : public palette_obj {
 public:
  radio_btn_object() { type = kRadioButtonType; }
  // As the card builders make it: button `position` of `group` (whose first id the builder set),
  // drawn as a bevel button with its label, sunk while selected; it joins `category`.
  radio_btn_object(short id, std::int32_t flags, palettes::palette* owner, palette_state* state,
                   const Rect& r, rb_group* group, const char* label, const char* category,
                   const char* procedure, const char* double_click, const char* tool_tip);
  ~radio_btn_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void AddRemoveUpdateTable(bool add) override;
  void Enable(bool enable, bool now) override;
  bool HasShort() const override { return true; }
  // The button's position in its group.
  short GetShort() const override;
  // Selects the group's button of that position.
  void SetShort(short value, bool now) override;

  bool selected = false;
  bool disabled = false;
  rb_group* group = nullptr;
  rb_group* mirror = nullptr;  // icon buttons: the group that mirrors this one
  bool pressed = false;
  unsigned char category[64] = {};
  unsigned char procedure[64] = {};     // runs after a press, with the position
  unsigned char double_click[64] = {};  // the group's double-click procedure
  unsigned char tool_tip[64] = {};

 protected:
  // The stored header only, for classes that read their own record; joins nothing.
  radio_btn_object(const std::uint8_t*& cursor, std::size_t size, bool* ok) : palette_obj(cursor, size, ok) {}
  // A bare object of that kind, for classes that set themselves up.
  radio_btn_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                   const Rect* r)
      : palette_obj(id, type, flags, owner, state, r, nullptr) {}
  // A bare object with the bounds and name of a picture.
  radio_btn_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                   const ::picture* pic)
      : palette_obj(id, type, flags, owner, state, pic) {}
};

constexpr short kIconButtonType = 2;
constexpr short kIconButtonXType = 30;

}  // namespace palettes

using palettes::push_btn_object;
using palettes::radio_btn_object;
