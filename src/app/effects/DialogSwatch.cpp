/*
 * Fills the item black, then fills it again with the colour one pixel in from each side, which
 * leaves a one-pixel frame; 0xFF8000 gives red 1.0, green 128/255 and blue 0.
 */
#include "app/effects/DialogSwatch.h"

#include "platform/dialogs/Dialog.h"

void draw_dialog_swatch(platform::Dialog& dialog, int item, cairo_t* cr, uint32_t colour) {
  if (!cr) return;
  const platform::Rect r = dialog.itemRect(item);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       (colour & 0xFF) / 255.0);
  cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
  cairo_fill(cr);
  cairo_restore(cr);
}
