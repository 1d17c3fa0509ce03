// What the picture controls share: pictures copied into the palette's offscreen, presses followed
// while the button is down, and running the control's named procedure.
#pragma once

#include <functional>

#include "base/Event.h"
#include "palettes/PaletteObj.h"

namespace palettes {

// How a picture reaches the offscreen.
enum class PicCopy {
  Opaque,       // every pixel as it is
  Ghosted,      // each pixel blended half into what lies below
  ThroughMask,  // the pixel's top byte weights what lies below (0 the pixel, 255 the offscreen)
};

// Copies the part of `pic`, placed with its top left at (where.top, where.left), that lies inside
// `area` into `offscreen`, whose origin is the top left of `area`.
void copy_pic_into_offscreen(char** offscreen, const Rect& area, char** pic, const Rect& where, PicCopy how);

// The point of a press (content coordinates) on the screen, where press tracking measures.
platform::Point screen_point(const palette_obj& o, platform::Point content);

// Follows a press on `o` until the button is released: `set(inside)` hears each time the pointer
// crosses the border of `rect` (and once at the start, inside). True when released inside.
bool track_press_with(palette_obj& o, platform::Point start, const std::function<void(bool inside)>& set);

// Runs the procedure of that name for `control` (item 0, the event's modifier keys).
void run_control_procedure(const unsigned char* procedure, palette_obj* control,
                           const platform::Event& event);

// Draws the palette over `r` at once.
void redraw_now(palette_obj& o, const Rect& r);

}  // namespace palettes
