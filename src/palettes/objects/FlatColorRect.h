// The flat colour rectangle (type 18): a rectangle in one colour that serves as a highlight bar.
// While hilited it shows its second colour, up to its split position or wholly; the palette's
// hilite mechanism switches it and sets the split (under a narrow slider's labels, say).
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

// The stored record after the 76-byte header.
constexpr std::size_t kFlatColorRecordSize = 138;
// The split that paints the whole rectangle in the hilite colour.
constexpr short kSplitWhole = -1;

class rect_flat_color_object : public palette_obj {
 public:
  // From a stored record; a short record leaves `ok` false and the fields empty.
  rect_flat_color_object(const std::uint8_t*& cursor, std::size_t size, bool* ok = nullptr);
  // Over a picture's bounds, in the colour of its top-left pixel; split 0, no hilite colour.
  rect_flat_color_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                         palette_state* state, const ::picture* pic);

  // Window pass only, when `update_rect` meets the area.
  bool draw(char** offscreen, const Rect* area, short pass) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kFlatColorRecordSize); }

  std::uint32_t color = 0;  // 0xRRGGBB
  std::uint32_t hilite_color = 0;
  short split = 0;  // kSplitWhole: the whole rectangle
  unsigned char tool_tip[64] = {};
  unsigned char label3[64] = {};
};

}  // namespace palettes

using palettes::rect_flat_color_object;
