// Two picture buttons. The two-state button (type 6) is a bevel button showing its "off" or "on"
// picture; a click toggles it and runs its procedure. The mini button (type 17) is a small
// picture painted into the offscreen, dimmed while disabled and sunk under an inner shadow while
// pressed; a click runs its procedure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

constexpr short kTwoStateButtonType = 6;
constexpr short kMiniButtonType = 17;
constexpr std::size_t kTwoStateRecordSize = 214;
constexpr std::size_t kMiniButtonRecordSize = 198;

class button_2_state_object : public palette_obj {
 public:
  static constexpr int kSlots = 6;
  static constexpr int kOffSlot = 2;
  static constexpr int kOnSlot = 3;
  // While this slot has no picture the look bytes follow the clicks.
  static constexpr int kLookSlot = 5;

  // From a stored record: ids other than -1 name 'T3PC' pictures (each missing one reported); it
  // joins its category. A short record leaves `ok` false and the object without pictures.
  button_2_state_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                        bool* ok = nullptr);
  // From a picture: no pictures, everything off, empty names.
  button_2_state_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                        palette_state* state, const ::picture* pic);
  ~button_2_state_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kTwoStateRecordSize); }
  bool HasBool() const override { return true; }
  bool GetBool() const override { return value != 0; }
  void AddRemoveUpdateTable(bool add) override;
  void Enable(bool enable, bool now) override;
  void SetBool(bool on, bool now) override;

  std::array<char**, kSlots> pictures{};  // owned
  std::array<short, kSlots> picture_ids{-1, -1, -1, -1, -1, -1};
  std::uint8_t value = 0;
  std::uint8_t off_look = 0;
  std::uint8_t on_look = 0;
  std::uint8_t disabled = 0;
  std::uint8_t pressed = 0;
  std::uint8_t spare = 0;
  short aux1 = 1;
  short aux2 = 0;
  unsigned char tool_tip[64] = {};
  unsigned char procedure[64] = {};
  unsigned char category[64] = {};
};

class mini_btn_object : public palette_obj {
 public:
  // From a stored record: its picture from 'T3PC' (reported when missing); it joins its category
  // only when `proc_number` is -1.
  mini_btn_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                  bool* ok = nullptr);
  // From a picture: a copy of its colour pixels (stop alert 11 when none can be made).
  mini_btn_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                  ::picture* pic);
  ~mini_btn_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kMiniButtonRecordSize); }
  void AddRemoveUpdateTable(bool add) override;
  void Enable(bool enable, bool now) override;

  char** picture = nullptr;  // owned
  short picture_id = -1;
  std::uint8_t disabled = 0;
  std::uint8_t pressed = 0;
  short proc_number = -1;  // -1: it belongs to `category`
  unsigned char tool_tip[64] = {};
  unsigned char procedure[64] = {};
  unsigned char category[64] = {};
};

}  // namespace palettes

using palettes::button_2_state_object;
using palettes::mini_btn_object;
