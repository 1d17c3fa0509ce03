// The picture button (type 19): a picture, on a bevel when it is clickable, that runs its named
// procedure when pressed. In a custom palette it carries any command but a menu command, and moves
// with the shift key held (see palettes/custom/CustomButtonDrag.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

constexpr short kRectPictureType = 19;
constexpr std::size_t kRectPictureRecordSize = 130;

class rect_picture_object : public palette_obj {
 public:
  // From a stored record: a picture id other than -1 names a 'T3PC' picture; it joins the menu
  // update table and the update category of its procedure. A short record leaves `ok` false.
  rect_picture_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                      bool* ok = nullptr);
  // From a picture: a copy of its colour pixels (stop alert 11 when none can be made).
  rect_picture_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                      palette_state* state, ::picture* pic);
  // As custom palettes make it: at `r`, taking `picture` (a pic buffer), joined to nothing.
  rect_picture_object(short id, short type, std::int32_t flags, palettes::palette* owner, const Rect& r,
                      char** picture);
  ~rect_picture_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kRectPictureRecordSize); }
  void Enable(bool enable, bool now) override;
  void SetBool(bool value, bool now) override;
  void SetPicId(short id, bool now) override;
  short GetCursor(const platform::Event& event) override;

  char** picture = nullptr;  // owned
  short picture_id = -1;
  unsigned char tool_tip[64] = {};
  unsigned char procedure[64] = {};
  std::uint8_t disabled = 0;
  std::uint8_t on = 0;

 private:
  void join_tables();
};

}  // namespace palettes

using palettes::rect_picture_object;
