// What a palette's content shows on the screen (its frame is the window system's), for the card
// program tests' references; a palette reaching past the screen's edge is a failure, not a read
// beyond the screen.
#pragma once

#include <gtest/gtest.h>

#include "palettes/PaletteRecords.h"
#include "platform/Surface.h"
#include "platform/Frame.h"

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
