// The palette scroll bar (type 21): a scroll-bar control placed in a palette. It scrolls nothing
// itself: the metrics procedure of its kind says what it shows, the hit procedure what a click does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace platform {
class ScrollBar;
}

namespace palettes {

constexpr short kScrollBarType = 21;
// The stored record after the 76-byte header.
constexpr std::size_t kScrollBarRecordSize = 132;
// The kind of the score-card palettes' own scroll bar.
inline constexpr unsigned char kPaletteScrollKind[] = "\016Palette Scroll";

class scroll_bar_object : public palette_obj {
 public:
  // As the score-card builders make it: no procedure kind, no control yet.
  scroll_bar_object(short id, std::int32_t flags, palettes::palette* owner, const Rect* r,
                    const unsigned char* name);
  // Over a picture's bounds, in the same way.
  scroll_bar_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                    const ::picture* pic);
  // From a stored record: the control is made in the palette's window, hidden and empty, and
  // the object joins its category. A short record leaves `ok` false.
  scroll_bar_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                    bool* ok = nullptr);
  ~scroll_bar_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kScrollBarRecordSize); }
  void translatedeep(short dx, short dy) override;
  void ShowHide(bool show) override;
  void OnParentResize(short dx, short dy) override;
  void Update(bool now) override;
  void MoveToPalette(palettes::palette* p) override;
  void AddRemoveUpdateTable(bool add) override;

  // Makes the control in the palette's window over `rect` (any control before is disposed of).
  void make_control(bool visible, int value, int minimum, int maximum);
  void dispose_control();

  short proc_number = -1;  // -1: the hit procedure is found by kind; other values take no click
  platform::ScrollBar* control = nullptr;  // owned (held by the window, removed with the object)
  unsigned char kind[64] = {};
  unsigned char category[64] = {};
  short reserved2 = 0;

 private:
  // The control follows `rect`; hidden while it moves when the object is showing.
  void place_control(bool resize);
};

// The rows a press on a part of a list's scroll bar moves: an arrow one, a page part `page`, the
// thumb none (it applies where it is let go); false for a press on no part.
bool scroll_part_delta(int part, short page, short* delta);

}  // namespace palettes

using palettes::scroll_bar_object;
