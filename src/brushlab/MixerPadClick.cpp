/*
 * Records a pad press with the stroke spooler before it goes to zoom, pan or tool, so all three
 * paths begin with the stroke started and the changed flag set.
 */
#include "brushlab/MixerPadClick.h"

#include "colour/MixerFlags.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "strokes/Spooler.h"

bool MixerLButtonDown(const ColorMixView& view, Point where, short modifiers, bool space, long when,
                      short* cursor) {
  CSpooler::getInstance()->mouseDown(where, when);
  mixer_flags().something_changed = true;
  // Point lists v before h; only the tool gets pad-relative coordinates, while the spooler keeps
  // the window's.
  const Point local{short(where.v - view.control.top), short(where.h - view.control.left)};
  short shown = 0;
  bool ok = true;
  if (space && (modifiers & kMixerCommandKey)) {
    const bool out = modifiers & kMixerOptionKey;
    shown = out ? 209 : 208;
    out ? DoMixerPaletteZoomOut() : DoMixerPaletteZoomIn();
  } else if (space) {
    shown = 205;
    color_mix_canvas().ColorMixCanvasPan(&view);
  } else {
    ok = color_mix_canvas().ColorMixCanvasLDown(&view, local, modifiers) == 0;
  }
  if (cursor) *cursor = shown;
  return ok;
}
