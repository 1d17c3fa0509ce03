// The masked 24-bit object (type 1): a picture whose pixels carry their own mask in the top byte
// (0 shows the pixel, 255 lies outside the shape), painted into the palette's offscreen; with an
// optional indicator picture moved over it and an overlay that always shows dimmed. What the
// object does is not in the class: its hit, drawing and indicator procedures are found by the
// names it keeps, so one class serves the colour ring and triangle, the hue bar, the gradient
// angle ring and the mixer pad alike.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

constexpr short kMasked24Type = 1;
// The stored record after the 76-byte header.
constexpr std::size_t kMasked24RecordSize = 274;
// A pixel's top byte at this value lies outside the shape.
constexpr std::uint8_t kOutsideShape = 255;

class masked_24_bit_object : public palette_obj {
 public:
  // From a stored record: the pictures named by ids other than -1 come from 'T3PC' resources
  // (each missing one is reported); the object joins its category. A short record leaves `ok`
  // false.
  masked_24_bit_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                       bool* ok = nullptr);
  // The main picture is a copy of `pic` (null: a picture of the rectangle's size wholly outside
  // the shape, for a drawing procedure to fill); no indicator, no overlay, no names.
  masked_24_bit_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                       palette_state* state, char** pic, const Rect& r, bool redraw_whole);
  // From a picture of the palette builder: its pixels and mask are the main picture (stop alert
  // 11 when they cannot be copied); `redraw_whole` as above.
  masked_24_bit_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                       palette_state* state, ::picture* pic, bool redraw_whole);
  ~masked_24_bit_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kMasked24RecordSize); }
  void translatedeep(short dx, short dy) override;
  void OnParentResize(short dx, short dy) override;
  void AddRemoveUpdateTable(bool add) override;
  void Update(bool now) override;
  void Enable(bool enable, bool now) override;
  void SetFixed(long, bool now) override { Update(now); }
  bool HandlesOptionKey(const platform::Event& event) override;
  // The cursor of its cursor category (`proc_number`) through the palette host; -1 without one.
  short GetCursor(const platform::Event& event) override;

  // The names of its procedures and its category, as C strings (at most 63 bytes kept); setting
  // the category joins it.
  void set_procedures(const char* hit, const char* indicator);
  void set_category(const char* category);
  // Takes `pic` as the indicator picture (owned) drawn at `at`; the object draws it from now on.
  void set_indicator(char** pic, const Rect& at);
  // Whether the press point lies in the shape: inside `rect` and not masked out.
  bool in_shape(Point p) const;

  char** picture = nullptr;  // owned
  short picture_id = -1;
  char** indicator = nullptr;  // owned
  short indicator_id = -1;
  Rect overlay_rect{};
  char** overlay = nullptr;  // owned; drawn dimmed
  short overlay_id = -1;
  short proc_number = -1;         // the cursor category; -1 none
  std::uint8_t redraw_whole = 0;  // 1: the drawing procedure recomputes the picture at each draw
  std::uint8_t disabled = 0;
  unsigned char tool_tip[64] = {};
  unsigned char hit_name[64] = {};  // names the hit, drawing and option-key procedures
  unsigned char category[64] = {};
  unsigned char indicator_name[64] = {};
};

// An indicator picture: a ring of `side` pixels, black outside and white inside, its centre and
// corners outside the shape so that the control shows through.
char** make_ring_marker(short side);

}  // namespace palettes

using palettes::masked_24_bit_object;
