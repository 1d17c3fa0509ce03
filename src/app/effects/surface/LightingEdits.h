// What the Apply Lighting dialog does to the light list on its preview: the image's place in the
// preview, the pixels sampled for it, the two markers of each light, and placing, moving, turning
// and deleting lights, with the current light's slider values.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/surface/Lighting.h"
#include "raster/RasterTypes.h"

namespace lighting_dialog {

constexpr short kFrame = 18;  // the blank border around the image in the preview
constexpr long kOne = 65536;

// The image rectangle inside `item` for a target w wide and h high, keeping its proportions.
Rect preview_image(const Rect& item, short w, short h);
// The picture row (or column) that preview row `i` of `n` shows of `h` rows from `top`.
short sampled(short top, short i, short n, short h);

// The position marker's centre p and the handle point e, 16 pixels from p towards the light.
struct Markers {
  Point p, e;
};
// The light's derived fields are computed for `image` first.
Markers light_markers(effects::lighting_record& light, const Rect& image);
// The first light in list order with a marker under `where`; `on_position` says which marker.
effects::lighting_record* light_at(Point where, const Rect& image, bool* on_position);

// The direction the dialog keeps for the current light.
struct Direction {
  float dx = 1, dy = 0;  // horizontal, a unit vector
};
// A new light at `where` with the settings of `current` (or the defaults), raised by `elevation`
// radians, at the front of the list.
effects::lighting_record* place_light(Point where, const Rect& image, const effects::lighting_record* current,
                                      double elevation);
// Aims the light at `where`, held to the image's last pixel.
void move_light(effects::lighting_record& light, Point where, const Rect& image);
// Turns the light's horizontal direction towards `where`, its elevation as given.
void turn_light(effects::lighting_record& light, Point where, const Rect& image, double elevation,
                Direction* direction);
// Removes `current` from the list; the first remaining light, or none, becomes current.
effects::lighting_record* delete_light(effects::lighting_record* current);

// The four light sliders' 16.16 values and the horizontal direction of a light.
struct LightSliders {
  long brightness = kOne, distance = 2 * kOne, elevation = kOne / 2, spread = 102944;
  Direction direction;
};
LightSliders light_sliders(const effects::lighting_record* light);
// A slider's value given to the light: item 4 brightness, 5 distance, 6 elevation, 7 spread.
void slider_to_light(effects::lighting_record& light, int item, long value, const Direction& direction);

}  // namespace lighting_dialog
