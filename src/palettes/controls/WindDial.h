// The wind dial of the water panel: a masked picture that shows the wind direction of the current
// variant as an arrow from its centre to the ellipse inscribed in it, and that turns the direction
// as the user drags around it.
#pragma once

namespace platform {
struct Event;
}

namespace palettes {

class palette_obj;

// Paints the dial into `picture` (its top bytes the mask, 0 shows and 255 lies outside): the
// inscribed ellipse in grey, everything outside it masked out, and in black the arrow towards
// `theta` (radians, 0 pointing right, counter-clockwise) and a disc of 3 pixels at the centre.
void paint_wind_dial(char** picture, float theta);

// The dial's drawing procedure: paints its picture for the current variant's direction.
void wind_direction_calc(palette_obj* dial);
// The dial's press procedure: nothing outside its shape; otherwise follows the pointer until the
// release, the direction turning towards it, and records the direction once after the release.
void wind_direction_hit(palette_obj* dial, const platform::Event* event);

}  // namespace palettes
