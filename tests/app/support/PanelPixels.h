// What a palette's content shows on the screen (its frame is the window system's), for the card
// program tests' references; a palette reaching past the screen's edge is a failure, not a read
// beyond the screen.
#pragma once

#include <gtest/gtest.h>

#include "palettes/sliders/LegacySlider.h"
#include "palettes/PaletteRecords.h"
#include "palettes/sliders/SliderControl.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Frame.h"

inline platform::Surface PanelPixels(const platform::Surface& screen, const palettes::palette& panel) {
  const platform::Rect c = platform::contentRect(*panel.window);
  if (c.x < 0 || c.y < 0 || c.x + c.width > screen.width() || c.y + c.height > screen.height()) {
    ADD_FAILURE() << "the panel reaches beyond the screen";
    return {};
  }
  platform::Surface out(c.width, c.height);
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) out.setPixel(x, y, screen.pixel(c.x + x, c.y + y));
  out.markDirty();
  return out;
}

// Where a drag of the slider to `value` presses and lets go, in the palette's content: on the
// thumb's centre, or on the track beside the value's field when the thumb lies under the field
// (the slider jumps there before it follows), and on the centre the thumb takes at `value`.
struct SliderDragEnds {
  Point pressed, target;
};
inline SliderDragEnds slider_drag_ends(const palettes::slider_object& s, long value) {
  const slider* legacy = s.sldr.get();
  auto centre = [&](long v) {
    const Rect r = palettes::slider_indicator_rect(legacy, palettes::slider_position_for(legacy, v));
    return Point{short((r.top + r.bottom) / 2), short((r.left + r.right) / 2)};
  };
  SliderDragEnds ends{centre(s.GetFixed()), centre(value)};
  if (ends.pressed.h >= s.ro_rect.left) ends.pressed.h = short(s.ro_rect.left - 4);
  return ends;
}
