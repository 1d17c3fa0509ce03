// The QuickDraw rectangle (type 20): a rectangle of a palette that program code draws straight into
// the window. A buddy made from its category (the layers list, the mask list, selectors) takes over
// its drawing, clicks, tool tips and resizes; without one, procedures found by its names draw it
// and take its clicks. A list's rectangle can be resized from a zone at its bottom edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "palettes/PaletteObj.h"
#include "palettes/controls/PalettedBuddy.h"

namespace palettes {

// The stored record after the 76-byte header.
constexpr std::size_t kQuickDrawRectRecordSize = 258;
// How far above the bottom edge a press still starts a resize.
constexpr short kResizeZone = 3;

class quickdraw_rect_object : public palette_obj {
 public:
  // As the card builders make it: the names are C strings (at most 63 bytes kept); the object joins
  // its category and makes its buddy.
  quickdraw_rect_object(short id, std::int32_t flags, palettes::palette* owner, palette_state* state,
                        const Rect& r, const char* category, const char* hit_name, const char* draw_name,
                        const char* tool_tip);
  // Over a picture's bounds: no names, no category, no buddy; it draws through no procedure until
  // it is given a drawing name.
  quickdraw_rect_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                        palette_state* state, const ::picture* pic);
  // From a stored record; a short record leaves `ok` false and the object without buddy or category.
  quickdraw_rect_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                        bool* ok = nullptr);
  ~quickdraw_rect_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kQuickDrawRectRecordSize); }
  void OnParentResize(short dx, short dy) override;
  void AddRemoveUpdateTable(bool add) override;
  void Enable(bool enable, bool now) override;
  short GetCursor(const platform::Event& event) override;
  // A rectangle made before its buddy's maker was registered gets its buddy when it joins a palette.
  void MoveToPalette(palettes::palette* p) override;

  // The point (content coordinates) is at most 3 pixels above the bottom edge, or below it, of a
  // list that can be resized.
  bool IsInResizeZone(const Point& pt) const;

  std::unique_ptr<CPalettedBuddy> buddy;
  short proc_number = -1;  // -1: without a buddy, clicks go to the procedure named by `hit_name`
  std::uint8_t disabled = 0;
  unsigned char tool_tip[64] = {};
  unsigned char hit_name[64] = {};
  unsigned char category[64] = {};
  unsigned char draw_name[64] = {};

 private:
  void join();
};

// The rectangle object registered under an update category (192: the layers list), or null.
quickdraw_rect_object* qdraw_rect_object(short category);

}  // namespace palettes

using palettes::quickdraw_rect_object;
