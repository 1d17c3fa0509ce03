// A buddy: an object that takes over the drawing and the clicks of a quickdraw rectangle of a
// palette (lists, colour selectors). The rectangle that asked for it owns it.
#pragma once

#include "platform/windows/Window.h"
#include "raster/RasterTypes.h"

namespace palettes {

class palette_obj;

class CPalettedBuddy {
 public:
  virtual ~CPalettedBuddy() = default;
  // True when the click (its time and modifier keys) was handled.
  virtual bool OnHit(platform::Window* const& window, const Rect& bounds, const Point& where, long when,
                     unsigned short modifiers) = 0;
  virtual void OnDraw(platform::Window* const& window, const Rect& bounds) = 0;
  virtual void OnToolTip(const Rect& bounds, const Point& where, unsigned char* text) = 0;
  virtual void OnParentResize(short, short) {}
};

// The buddy the rectangle's buddy name (length-prefixed) asks for, made by the maker its owner
// registered; null for any other name and for a buddy whose maker is not registered.
CPalettedBuddy* create_buddy(const unsigned char* buddy_name, palette_obj* rect);

}  // namespace palettes

using palettes::CPalettedBuddy;
