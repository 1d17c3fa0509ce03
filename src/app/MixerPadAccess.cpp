/*
 * Holds the mixer pad's state in one PlainPad that all the mixer_pad functions share: swatches,
 * pixels, scale and pan, tool and brush. Changes are announced to the palettes by category number:
 * 225 for the pad's pixels and view, 227 onwards for the swatches and 238 for the tool. The pixels
 * stay empty until clear is first called.
 */
#include "app/MixerPadAccess.h"

#include <vector>

#include "palettes/UpdateTable.h"

namespace {

constexpr long kPadSide = 800;
constexpr MixerSwatches kDefaultSwatches = {0xE01D2D, 0xF1A710, 0xFAF003, 0x8ECB2E, 0x039940, 0x59B3D0,
                                            0x354F97, 0x3C0A4F, 0x070707, 0xB7B7B7, 0xFFFFFF};
// Swatch n is announced as this number plus n, so swatch 3 is category 230.
constexpr short kFirstSwatchCategory = 227;

// The pad as plain values until the mixer canvas holds them.
struct PlainPad {
  MixerSwatches swatches = kDefaultSwatches;
  MixerPadHeader settings = [] {
    MixerPadHeader h;
    h.background = 0xFFFFFFFB;
    return h;
  }();
  std::vector<std::uint32_t> pixels;
  // Here and in `tool`, -1 means that none is chosen.
  long current_swatch = -1;
  long tool = -1;
  float brush_size = 24.0f;
  bool subtractive = false;
  bool brush_loading = false;
};

PlainPad& pad() {
  static PlainPad p;
  return p;
}

}  // namespace

MixerFlags& mixer_flags() {
  static MixerFlags flags;
  return flags;
}

namespace mixer_pad {

// An index out of range answers 0xFF000000, which no default swatch equals, as their top byte is
// zero.
std::uint32_t swatch(int n) { return n >= 0 && n < kMixerSwatchCount ? pad().swatches[n] : 0xFF000000; }

// Sends no update, so several colours can be set before one refresh_swatches announces them all.
void set_swatch_colour(int n, std::uint32_t colour) {
  if (n >= 0 && n < kMixerSwatchCount) pad().swatches[n] = colour;
}

void refresh_swatches() {
  for (short i = 0; i < kMixerSwatchCount; ++i)
    palettes::update_bool_dispatcher(short(kFirstSwatchCategory + i), false, i == kMixerSwatchCount - 1);
}

bool has_pixels() { return !pad().pixels.empty(); }

// Allocates the pad on the first call and zeroes it on later ones. The size and scale are reset,
// while pan and background keep their values.
void clear(bool redraw) {
  PlainPad& p = pad();
  p.pixels.assign(std::size_t(kPadSide * kPadSide), 0);
  p.settings.width = p.settings.height = kPadSide;
  p.settings.scale = 1.0f;
  if (redraw) palettes::update_void_dispatcher(225, true);
}

MixerPadHeader settings() { return pad().settings; }

// Returns null and leaves the three outputs untouched before the first clear. The storage stays
// the pad's own, and a later clear zeroes what the pointer shows.
std::uint32_t* pixels(long* width, long* height, long* row_words) {
  PlainPad& p = pad();
  if (p.pixels.empty()) return nullptr;
  *width = *height = *row_words = kPadSide;
  return p.pixels.data();
}

void set_params(float scale, float pan_x, float pan_y, std::uint32_t background, bool redraw) {
  MixerPadHeader& s = pad().settings;
  s.scale = scale;
  s.pan_x = pan_x;
  s.pan_y = pan_y;
  s.background = background;
  if (redraw) palettes::update_void_dispatcher(225, true);
}

void reset_swatches() {
  pad().swatches = kDefaultSwatches;
  refresh_swatches();
}

long current_swatch() { return pad().current_swatch; }

// The old swatch is switched off before the new one is switched on. Choosing the current swatch
// again sends false and then true to the same category, so it ends switched on.
void set_current_swatch(int n) {
  if (n < 0 || n >= kMixerSwatchCount) return;
  const long old = pad().current_swatch;
  pad().current_swatch = n;
  if (old >= 0) palettes::update_bool_dispatcher(short(kFirstSwatchCategory + old), false, false);
  palettes::update_bool_dispatcher(short(kFirstSwatchCategory + n), true, false);
}

long selected_tool() { return pad().tool; }

void select_tool(long n) {
  // A number outside 0 to 5 deselects the tool, and the -1 is announced like any other choice.
  pad().tool = n >= 0 && n <= 5 ? n : -1;
  palettes::update_short_dispatcher(238, short(pad().tool), true);
}

void set_brush_size(float pixels) { pad().brush_size = pixels; }
void toggle_mixing_mode() { pad().subtractive = !pad().subtractive; }
bool is_subtractive() { return pad().subtractive; }

void zoom_in() {
  // From 1 the scale goes to 2, 4 and 8, and stays there because 8 is not below 7.
  if (pad().settings.scale < 7.0f) pad().settings.scale *= 2;
  palettes::update_void_dispatcher(225, true);
}

void zoom_out() {
  // From 1 the scale goes to 0.5 and 0.25; the limit lies just above 0.25, so that step is the
  // last.
  if (pad().settings.scale > 0.26f) pad().settings.scale /= 2;
  palettes::update_void_dispatcher(225, true);
}

void reset_scale() {
  pad().settings.scale = 1.0f;
  palettes::update_void_dispatcher(225, true);
}

std::uint32_t canvas_color() { return pad().settings.background; }

void set_canvas_color(std::uint32_t colour) {
  pad().settings.background = colour;
  palettes::update_void_dispatcher(225, true);
}

short tool_cursor(bool command) {
  constexpr short kCursors[] = {206, 215, 204, 255, 208, 205};
  const long t = pad().tool;
  if (t < 0 || t > 5) return 0;
  // Tool 4 gives 208, or 209 while `command` is set; no other tool heeds it.
  return t == 4 && command ? 209 : kCursors[t];
}

void make_color_set() {}

bool brush_loading() { return pad().brush_loading; }
void set_brush_loading(bool on) { pad().brush_loading = on; }

}  // namespace mixer_pad
