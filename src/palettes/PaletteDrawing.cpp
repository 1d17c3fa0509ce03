/*
 * Erases an area of a palette's window with the dialog background colour.
 */
#include "palettes/PaletteDrawing.h"

#include "platform/DialogArt.h"
#include "platform/Frame.h"
#include "platform/Window.h"

namespace palettes {

void draw_palette(palette* p, const Rect& area, short) {
  if (!p || !p->window) return;
  platform::ContentContext cr(*p->window);
  const std::uint32_t c = platform::kDialogBackground;
  // Each colour byte is scaled to cairo's range of 0 to 1, so 0x80 becomes about 0.502.
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
  cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
  cairo_fill(cr);
}

}  // namespace palettes
