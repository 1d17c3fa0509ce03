/*
 * Passes the calls of the mixer's files and commands on to the single canvas behind
 * color_mix_canvas(), to static functions of CColorMixCanvas for the swatches, and to the
 * DoMixerPalette functions. It keeps no state of its own. Where the canvas's form is awkward for
 * callers it converts: row pointers into a stride, an index out of range into -1, a toggle into a
 * setter.
 */
#include "app/colour/MixerPadAccess.h"

#include "colour_mixer/ColorMixCanvas.h"

namespace mixer_pad {
namespace {

CColorMixCanvas& pad() { return color_mix_canvas(); }

}  // namespace

std::uint32_t swatch(int n) { return CColorMixCanvas::GetSwatch(static_cast<unsigned long>(n)); }

void set_swatch_colour(int n, std::uint32_t colour) {
  CColorMixCanvas::SetSwatchColour(static_cast<unsigned long>(n), colour);
}

void refresh_swatches() {
  // Storing each colour again redraws its control; the last one at once.
  for (int i = 0; i < kMixerSwatchCount; ++i)
    CColorMixCanvas::SetSwatch(static_cast<unsigned long>(i),
                               CColorMixCanvas::GetSwatch(static_cast<unsigned long>(i)));
}

bool has_pixels() { return pad().Row(0) != nullptr; }

void clear(bool redraw) { DoMixerPaletteClear(redraw); }

MixerPadHeader settings() {
  MixerPadHeader h;
  h.scale = pad().Scale();
  h.pan_x = pad().Pan().x;
  h.pan_y = pad().Pan().y;
  h.background = pad().CanvasColor();
  h.width = pad().Width();
  h.height = pad().Height();
  return h;
}

// The outputs are written only when pixels exist, so callers preset them to 0. The stride is the
// distance between the first two rows, which may exceed the width; a pad of one row has no second
// to measure, and its width serves.
std::uint32_t* pixels(long* width, long* height, long* row_words) {
  std::uint32_t* first = pad().Row(0);
  if (!first) return nullptr;
  *width = pad().Width();
  *height = pad().Height();
  *row_words = *height > 1 ? long(pad().Row(1) - first) : *width;
  return first;
}

void set_params(float scale, float pan_x, float pan_y, std::uint32_t background, bool redraw) {
  pad().SetParams(scale, gCRPoint{pan_x, pan_y}, background, redraw);
}

void reset_swatches() { CColorMixCanvas::ResetSwatches(); }

long current_swatch() {
  const unsigned long n = CColorMixCanvas::CurrentSwatch();
  // The index is unsigned, so one comparison turns every value from kMixerSwatchCount up into -1.
  return n < static_cast<unsigned long>(kMixerSwatchCount) ? long(n) : -1;
}

void set_current_swatch(int n) { CColorMixCanvas::SetCurrentSwatch(static_cast<unsigned long>(n)); }
long selected_tool() { return pad().SelectedTool(); }
void select_tool(long n) { DoMixerPaletteSetTool(n); }
void set_brush_size(float pixels) { pad().SetMixerBrushSize(pixels); }
void toggle_mixing_mode() { pad().ToggleMixingMode(); }
bool is_subtractive() { return pad().IsSubtractiveMode(); }
void zoom_in() { DoMixerPaletteZoomIn(); }
void zoom_out() { DoMixerPaletteZoomOut(); }
void reset_scale() { pad().ResetScale(); }
std::uint32_t canvas_color() { return pad().CanvasColor(); }
void set_canvas_color(std::uint32_t colour) { pad().SetCanvasColor(colour); }
short tool_cursor(bool command) { return pad().PadCursor(command); }
void make_color_set() { DoMixerColorSet(); }
bool brush_loading() { return pad().IsMixerBrushLoading(); }

// Toggles only when the state differs, so asking twice for the same state is harmless.
void set_brush_loading(bool on) {
  if (pad().IsMixerBrushLoading() != on) pad().ToggleUseMixerBrushLoading();
}

}  // namespace mixer_pad
