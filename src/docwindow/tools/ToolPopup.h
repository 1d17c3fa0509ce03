// The pop-up of a toolbox slot's alternatives: a held icon button with a mirror group shows the
// group's buttons side by side over it; the one the pointer is released on becomes the slot's
// button and its tool is picked.
#pragma once

#include "raster/RasterTypes.h"

namespace palettes {
class palette_obj;
class rect_rb_icon_object;
struct palette;
struct rb_group;
}  // namespace palettes
namespace platform {
class Backend;
class Window;
}  // namespace platform

// Member `index` of a pop-up of buttons `width` × `height`: side by side, overlapping by one
// pixel, within a two-pixel margin.
Rect popup_get_button_rect(short index, short width, short height);
// The icon button (type 2 or 30) of `p` in `group`, or standing in it as a mirror group's member,
// that carries `value`: its id for a mirror group, its position otherwise. Null when none does.
palettes::rect_rb_icon_object* find_rb_object(palettes::palette* p, const palettes::rb_group* group,
                                              short value);

// The open pop-up, in three steps so that it can be looked at while it shows.
class ToolPopup {
 public:
  // Opens the window over `button`, the first member shown pressed. Nothing opens without the
  // button's palette window or members.
  ToolPopup(palettes::rect_rb_icon_object* button, palettes::rb_group* group);
  ~ToolPopup();
  ToolPopup(const ToolPopup&) = delete;
  ToolPopup& operator=(const ToolPopup&) = delete;

  bool open() const { return window_ != nullptr; }
  platform::Window* window() const { return window_; }
  // Follows the pointer until the button is released; the member under it is shown pressed.
  void track(platform::Backend& backend);
  // The member chosen; -1 when the pointer was released off every member.
  short chosen() const { return chosen_; }
  // Closes the window; with a member chosen, it becomes the group's value and its tool is picked.
  void finish();

 private:
  void draw_member(short index, bool pressed);
  short member_at(int screen_x, int screen_y) const;

  palettes::rect_rb_icon_object* button_ = nullptr;
  palettes::rb_group* group_ = nullptr;
  platform::Window* window_ = nullptr;
  short width_ = 0, height_ = 0;
  short chosen_ = 0;
};

// The whole pop-up: open, follow the pointer, pick.
void popup_tool_change(palettes::rect_rb_icon_object* button, palettes::rb_group* group);
// Draws member `index` of the pop-up in `window`.
void popup_draw_button(platform::Window* window, palettes::rect_rb_icon_object* member, short index,
                       short width, short height, bool pressed);
