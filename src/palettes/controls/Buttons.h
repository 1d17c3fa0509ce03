// The push button (type 12), which runs the procedure of its name when pressed, and the radio
// button (type 24), one of a group of which one shows selected: a press selects it and runs the
// group's procedure with its position in the group; a value sent to its update category selects
// the button of that position. Icon buttons (types 2 and 30, src/palettes/iconbuttons/) are group
// members of the same kind, so a group selects and enables both alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

// The stored record of a push button after the 76-byte header.
constexpr std::size_t kPushButtonRecordSize = 206;
// The stored record of a radio button.
constexpr std::size_t kRadioButtonRecordSize = 138;

class push_btn_object : public palette_obj {
 public:
  push_btn_object() { type = kPushButtonType; }
  // As the card builders make it: the label is the object's name, the other texts C strings (at
  // most 63 bytes kept).
  push_btn_object(short id, std::int32_t flags, palettes::palette* owner, palette_state* state, const Rect& r,
                  const char* label, const char* procedure, const char* tool_tip);
  // From a stored record: stands for the command of its procedure and joins its category. A short
  // record leaves `ok` false and the button filed nowhere.
  push_btn_object(const std::uint8_t*& cursor, std::size_t size, bool* ok = nullptr);
  // A button over a picture's bounds labelled with its name, without procedure.
  push_btn_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                  const ::picture* pic);

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kPushButtonRecordSize); }
  void AddRemoveUpdateTable(bool add) override;
  void Enable(bool enable, bool now) override;
  // As wide as its label needs (16 pixels more) and 20 high.
  void IdealResize() override;
  // A custom palette's button: 205 while shift is held (it moves), 154 while a movable modal
  // dialog is up.
  short GetCursor(const platform::Event& event) override;

  unsigned char procedure[64] = {};  // length-prefixed command name
  unsigned char tool_tip[64] = {};
  unsigned char category[64] = {};
  bool pressed = false;
  bool disabled = false;
  short font = -1, font_style = -1, font_size = 9;  // kept for the record

 private:
  void file_as_command();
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
  // From a stored record: the button joins the first group of `groups` whose ids hold its id (the
  // group's selected one when it is the group's first) and its category; without such a group it
  // joins neither. A short record leaves `ok` false.
  radio_btn_object(const std::uint8_t*& cursor, std::size_t size, TQueue* groups, bool* ok = nullptr);
  // Over a picture's bounds; with a group it becomes the group's next button (the first one makes
  // it a group of radio buttons).
  radio_btn_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                   const ::picture* pic, rb_group* group);
  ~radio_btn_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kRadioButtonRecordSize); }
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
  // Kept for the record: a spare byte, the button's value in its group, two further fields.
  std::uint8_t spare = 0;
  short number = 0;
  short aux1 = -1, aux2 = 9;

 private:
  // Counts the button into `g` and takes its number there.
  void join_group(rb_group* g);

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
