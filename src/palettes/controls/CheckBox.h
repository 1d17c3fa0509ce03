// The check box (type 23): a small box with a label that turns a setting on and off and runs the
// procedure of its name after each click; a value sent to its update category checks or clears it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

// The stored record after the 76-byte header.
constexpr std::size_t kCheckBoxRecordSize = 202;
constexpr short kCheckBoxSize = 13;

class check_box_object : public palette_obj {
 public:
  // As the card builders make it: the label is the object's name, the other texts C strings (at
  // most 63 bytes kept); the object joins its category.
  check_box_object(short id, std::int32_t flags, palettes::palette* owner, palette_state* state,
                   const Rect& r, const char* label, const char* category, const char* procedure,
                   const char* tool_tip);
  // From a stored record: joins its category. A short record leaves `ok` false and the object
  // outside every category.
  check_box_object(const std::uint8_t*& cursor, std::size_t size, bool* ok = nullptr);
  // An unchecked box over a picture's bounds, without texts.
  check_box_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                   const ::picture* pic);

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kCheckBoxRecordSize); }
  void IdealResize() override;
  bool HasBool() const override { return true; }
  bool GetBool() const override { return check_value != 0; }
  void AddRemoveUpdateTable(bool add) override;
  void Enable(bool enable, bool now) override;
  void SetBool(bool value, bool now) override;
  void SetShort(short value, bool now) override { SetBool(value != 0, now); }

  std::uint8_t check_value = 0;
  std::uint8_t disabled = 0;
  bool pressed = false;
  std::uint8_t spare = 0;
  short font = -1, font_style = -1, font_size = 9;
  unsigned char tool_tip[64] = {};
  unsigned char procedure[64] = {};
  unsigned char category[64] = {};
};

}  // namespace palettes

using palettes::check_box_object;
