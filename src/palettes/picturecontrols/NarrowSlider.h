// The narrow slider (type 22): a thumb picture that moves down a track in equal steps, one per
// position. While it is dragged the objects labelling the positions are hilited (flat colour
// rectangles split at the thumb's centre); releasing at another position stores it and runs the
// slider's procedure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

constexpr short kNarrowSliderType = 22;
constexpr std::size_t kNarrowSliderRecordSize = 208;
// A press this far outside the thumb still grabs it.
constexpr short kThumbGrabMargin = 4;

// The thumb every narrow slider draws, and its size (the size counts even without a picture).
struct NarrowSliderThumb {
  char** picture = nullptr;  // not owned
  short height = 0;
  short width = 0;
};
NarrowSliderThumb& narrow_slider_thumb();

class narrow_slider_object : public palette_obj {
 public:
  // From a stored record; it joins its category. A short record leaves `ok` false.
  narrow_slider_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                       bool* ok = nullptr);
  // From a picture: no positions yet; its update rectangle takes in the thumb's drop shadow.
  narrow_slider_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                       palette_state* state, const ::picture* pic);
  ~narrow_slider_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kNarrowSliderRecordSize); }
  bool HasShort() const override { return true; }
  short GetShort() const override { return value; }
  void AddRemoveUpdateTable(bool add) override;
  void SetShort(short v, bool now) override;

  // Where the thumb stands now (while dragging, also sets `drag_value`).
  Rect thumb_rect();

  short proc_number = -1;
  short value = 0;
  short count = 0;
  short drag_offset = 0;
  short drag_value = 0;
  // The group hilited for the whole drag (the object's own `hilite_id` stays its membership).
  short drag_hilite_id = 0;
  short hilite_base = 0;  // plus a position: the group labelling that position
  std::uint8_t dragging = 0;
  std::uint8_t spare = 0;
  unsigned char tool_tip[64] = {};
  unsigned char procedure[64] = {};
  unsigned char category[64] = {};
};

}  // namespace palettes

using palettes::narrow_slider_object;
