// The menu-bearing palette controls: the pop-up (a pop-up button showing the current item of a
// menu, optionally titled), the picture menu (a picture on a bevel button that drops a menu) and
// the palette's menu bar (a row of menu titles). Menus named by legacy ids are mapped to the
// program's current ids.
#pragma once

#include <cstdint>
#include <vector>

#include "palettes/PaletteObj.h"
#include "picture/hooks/PaletteHooks.h"

namespace palettes {

constexpr short kPictureMenuType = 29;
constexpr short kMenuBarType = 26;
constexpr std::size_t kPopupRecordSize = 220;
constexpr std::size_t kPictureMenuRecordSize = 132;
constexpr std::size_t kMenuBarRecordSize = 28;
constexpr short kLegacyFloatersMenu = 149;

// The program's id of a legacy menu id; an id the map does not hold stays as it is.
short GetMenuIDFromMap(short legacy);

// What the pop-up and the picture menu share: the pop-up record, whose current item (from 1) is
// the control's value, and the update category.
class menu_control : public palette_obj {
 public:
  using palette_obj::palette_obj;

  bool HasShort() const override { return true; }
  bool HasString() const override { return true; }
  short GetShort() const override { return short(popup.value - 1); }
  // The current item's text; empty when there is none.
  void GetString(unsigned char* out) const override;
  void AddRemoveUpdateTable(bool add) override;
  void SetShort(short value, bool now) override;
  void MoveToPalette(palettes::palette* p) override;

  // The menu of the record's id, looked up when first needed (drawn, set, read, pressed, stuffed or
  // handed out by category): a control made before its menu was listed finds it once it is, and one
  // made by program code loads it from the program's resources then. Null while there is none.
  platform::Menu* find_menu();

  popup_record popup;
  unsigned char category[64] = {};

 protected:
  // Made by program code: a menu not listed yet is loaded from the program's resources.
  bool loads_menu = false;
  // Moves the pop-up record's rectangles with a resize of the palette: the box's edges by the
  // anchoring flags, the title horizontally when `title_moves`, and vertically with the box.
  void resize_menu_rects(short dx, short dy, bool title_moves);
};

class popup_object : public menu_control {
 public:
  // From a stored record (the header, then 220 bytes); `ok` false when it is cut short.
  popup_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner, bool* ok = nullptr);
  // From a picture of the palette builder: an empty pop-up (no menu) over the picture's bounds,
  // filled by the stuffing procedure of its name; with `show_title` the name stands left of the box.
  popup_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
               const ::picture* pic, bool show_title);
  // Made by program code over `r`: menu `menu_id` of the program's resources (loaded when first
  // asked for; a legacy id mapped as a stored pop-up's), its first item current; a new choice runs
  // `procedure`, `category` sets it.
  popup_object(short id, std::int32_t flags, palettes::palette* owner, palette_state* state, const Rect& r,
               short menu_id, const char* category, const char* procedure, const char* tool_tip);

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kPopupRecordSize); }
  void translatedeep(short dx, short dy) override;
  void IdealResize() override;
  void OnParentResize(short dx, short dy) override;
  void Enable(bool enable, bool now) override;
  // Hands the record to the stuffing procedure of its name (a menu the program builds itself).
  void stuff();

  short proc_number = 0;
  std::uint8_t show_title = 0;
  std::uint8_t disabled = 0;
  unsigned char tool_tip[64] = {};
  unsigned char procedure[64] = {};
};

class rect_picture_menu_object : public menu_control {
 public:
  // From a stored record; the picture is 'T3PC' `picture_id` of the program's resources.
  rect_picture_menu_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                           bool* ok = nullptr);
  // From a pic buffer, copied, with a menu (not owned) and the procedure (length-prefixed).
  rect_picture_menu_object(short id, std::int32_t flags, palettes::palette* owner, const Rect& r,
                           char** picture, platform::Menu* menu, const unsigned char* procedure);
  // From a picture of the palette builder: a copy of it (stop alert 11 when none can be made) over
  // its bounds, with an empty pop-up record.
  rect_picture_menu_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                           palette_state* state, ::picture* pic);
  ~rect_picture_menu_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kPictureMenuRecordSize); }
  void translatedeep(short dx, short dy) override;
  void OnParentResize(short dx, short dy) override;

  char** picture = nullptr;  // owned; loaded from 'T3PC' `picture_id` when first drawn
  short picture_id = -1;
  unsigned char procedure[64] = {};
};

class menu_bar_object : public palette_obj {
 public:
  menu_bar_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                  bool* ok = nullptr);
  // From a picture: its bounds, every field 0 (no menus).
  menu_bar_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
                  const ::picture* pic)
      : palette_obj(id, type, flags, owner, state, pic) {}

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kMenuBarRecordSize); }

  short title_left = 0;
  short title_spacing = 0;
  short menu_count = 0;
  short menu_ids[5] = {};
  std::uint32_t back_color = 0;
  std::uint32_t text_color = 0;
  short aux1 = 0, aux2 = 0;

  // The offset of menu i's title in its slot: its 'MENU' resource's name read as a number.
  short title_offset(short i) const;
  // The menu of the bar under a content point's horizontal coordinate.
  short menu_at(short h) const;
  // Menu i's title as the bar shows it (length-prefixed, room for 256 bytes); false without a menu.
  bool shown_title(short i, unsigned char* title) const;
};

}  // namespace palettes
