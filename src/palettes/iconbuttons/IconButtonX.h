// The icon button with a second picture (type 30): it draws nothing itself but takes part in its
// icon group like an icon button, and keeps its second picture so that it is written back with
// the palette.
#pragma once

#include "palettes/iconbuttons/IconButton.h"

namespace palettes {

constexpr std::size_t kIconButtonXRecordSize = kIconButtonRecordSize + 2;

class rect_rb_icon_X_object : public rect_rb_icon_object {
 public:
  // The icon button's record, then the second picture's 'T3PC' id (-1: none; a missing one is
  // reported and leaves none).
  rect_rb_icon_X_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                        TQueue* groups, bool* ok = nullptr);
  // The second picture is a copy of `pic`, or with `blank` a white picture of its size; when none
  // can be made, stop alert 11.
  rect_rb_icon_X_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                        palette_state* state, char** pic, bool blank, rb_group* group);
  rect_rb_icon_X_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                        palette_state* state, ::picture* pic, bool blank, rb_group* group);
  ~rect_rb_icon_X_object() override;

  bool draw(char**, const Rect*, short) override { return false; }
  // The icon button's record, then the id the second picture is stored under: it is written into
  // the current resource file (pack_pic) as a 'T3PC' named after the object.
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kIconButtonXRecordSize); }

  char** second_picture = nullptr;  // owned
  short second_picture_id = -1;

 private:
  void set_up_second(char** pic, bool blank);
};

}  // namespace palettes

using palettes::rect_rb_icon_X_object;
