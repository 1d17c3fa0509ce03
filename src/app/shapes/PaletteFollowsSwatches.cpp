#include "app/shapes/PaletteFollowsSwatches.h"

#include <utility>

#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "raster/colour/ColourModel.h"
#include "shapes/ShapesState.h"

namespace {

// The dialog that receives the palette's picks; one runs at a time (it is modal).
std::function<void(std::uint32_t)>& current_picked() {
  static std::function<void(std::uint32_t)> picked;
  return picked;
}

void point_edited(bool foreground) {
  ColourState& s = colour_state;
  s.cur_rgb_color = foreground ? &s.fore_rgb_color : &s.back_rgb_color;
  s.cur_hsv_color = foreground ? &s.fore_hsv_color : &s.back_hsv_color;
}

}  // namespace

PaletteFollowsSwatches::PaletteFollowsSwatches(std::uint32_t stroke, std::uint32_t fill, bool stroke_focused,
                                               std::function<void(std::uint32_t)> picked)
    : saved_(colour_state) {
  current_picked() = std::move(picked);
  saved_hook_ = std::exchange(colour_hooks().shape_color_change, [](bool background, std::uint32_t rgb) {
    // Only the colour the palette edits is the focused swatch's (a swap also reports the other);
    // the defaults handing the palette their colours is no pick.
    if (shapes_state.palette_from_defaults) return;
    if (background != foreground_edited() && current_picked()) current_picked()(rgb & 0x00FFFFFFu);
  });
  ColourState& s = colour_state;
  s.fore_rgb_color = stroke;
  s.fore_hsv_color = rgb2hsv(stroke);
  s.back_rgb_color = fill;
  s.back_hsv_color = rgb2hsv(fill);
  point_edited(stroke_focused);
  refresh();
}

PaletteFollowsSwatches::~PaletteFollowsSwatches() {
  colour_hooks().shape_color_change = saved_hook_;
  current_picked() = nullptr;
  ColourState& s = colour_state;
  if (!keep_) {
    s.fore_rgb_color = saved_.fore_rgb_color;
    s.fore_hsv_color = saved_.fore_hsv_color;
    s.back_rgb_color = saved_.back_rgb_color;
    s.back_hsv_color = saved_.back_hsv_color;
  }
  // The saved pointers are into colour_state itself (or null before the picker started).
  s.cur_rgb_color = saved_.cur_rgb_color;
  s.cur_hsv_color = saved_.cur_hsv_color;
  refresh();
}

void PaletteFollowsSwatches::focus(bool stroke) {
  point_edited(stroke);
  refresh();
}

void PaletteFollowsSwatches::show(bool stroke, std::uint32_t rgb) {
  ColourState& s = colour_state;
  (stroke ? s.fore_rgb_color : s.back_rgb_color) = rgb;
  (stroke ? s.fore_hsv_color : s.back_hsv_color) = rgb2hsv(rgb);
  refresh();
}

// The palette's squares, sliders and text and the brushes' two colours follow, without telling the
// shapes (the hook is the dialog's) or recording a colour change.
void PaletteFollowsSwatches::refresh() {
  ColourState const& s = colour_state;
  sync_fore_hsv_view();
  if (auto set = colour_hooks().set_brush_state_cur_color) set(s.fore_rgb_color);
  if (auto set = colour_hooks().set_brush_state_bkg_color) set(s.back_rgb_color);
  unpack_rgb_fixed();
  color_squares_update(true, true);
  color_squares_update(false, true);
  color_text_update(true);
}
