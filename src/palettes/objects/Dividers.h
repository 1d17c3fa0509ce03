// The passive separators of a palette: the etched dividers (horizontal, type 5; vertical, type 4)
// and the bevelled rails (horizontal, type 25; vertical, type 13). They keep nothing of their own,
// have no class record, and draw only in the window pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

constexpr short kVerticalDividerType = 4;
constexpr short kHorizDividerType = 5;
constexpr short kVerticalRailType = 13;
constexpr short kHorizontalRailType = 25;

// The constructors every separator shares: from a stored header (a short one leaves `ok` false),
// from a picture.
#define JOT_SEPARATOR_CONSTRUCTORS(cls)                                                         \
  explicit cls(const std::uint8_t*& cursor, std::size_t size, bool* ok = nullptr)               \
      : palette_obj(cursor, size, ok) {}                                                        \
  cls(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state, \
      const ::picture* pic)                                                                     \
      : palette_obj(id, type, flags, owner, state, pic) {}

// A line in the bevel's dark colour along the top of `rect`, a white one under it; drawn whatever
// the area (the clip keeps it inside).
class horiz_divider_object : public palette_obj {
 public:
  JOT_SEPARATOR_CONSTRUCTORS(horiz_divider_object)
  bool draw(char** offscreen, const Rect* area, short pass) override;
};

// Four lines down from the top of `rect`, each one pixel wider on both sides: dark, white, dark,
// black.
class horizontal_rail_object : public palette_obj {
 public:
  JOT_SEPARATOR_CONSTRUCTORS(horizontal_rail_object)
  bool draw(char** offscreen, const Rect* area, short pass) override;
};

// A dark line down the left of `rect`, a white one right of it.
class vertical_divider_object : public palette_obj {
 public:
  JOT_SEPARATOR_CONSTRUCTORS(vertical_divider_object)
  vertical_divider_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                          palette_state* state, const Rect* r, const unsigned char* name)
      : palette_obj(id, type, flags, owner, state, r, name) {}
  bool draw(char** offscreen, const Rect* area, short pass) override;
  // Two pixels wide, 28 high.
  void IdealResize() override;
};

// Four columns from the left of `rect`: grey, white, grey, black.
class vertical_rail_object : public palette_obj {
 public:
  JOT_SEPARATOR_CONSTRUCTORS(vertical_rail_object)
  bool draw(char** offscreen, const Rect* area, short pass) override;
};

#undef JOT_SEPARATOR_CONSTRUCTORS

}  // namespace palettes

using palettes::horiz_divider_object;
using palettes::horizontal_rail_object;
using palettes::vertical_divider_object;
using palettes::vertical_rail_object;
