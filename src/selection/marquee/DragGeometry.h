// What the rectangle-dragging tools share of the selection tools: points kept on the document,
// rectangles kept to a ratio, and how much of the picture one screen pixel covers.
#pragma once

#include <cstdint>

class DisplayArea;
class picture;

// Keeps a 16.16 document point on the picture: within 0 .. width (height) less one screen pixel
// (`pixel_width`, 16.16 document units).
void scissor(picture const* pict, int32_t* point, int32_t pixel_width);
// Moves `current` so that the rectangle from `first` to it has width / height = ratio (16.16):
// the shorter side grows to the longer, towards where the pointer went.
void constrain_rect(int32_t const* first, int32_t* current, int32_t ratio);
// Document pixels one screen pixel covers in the area's view (16.16): 1.0 at 100 %, 2.0 at 50 %.
int32_t screen_pixel_picture_width(DisplayArea const* area);
