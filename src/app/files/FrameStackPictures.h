// The frame stack window's small pictures, drawn here rather than kept as bitmaps: the six buttons
// in their normal and pressed looks (23 rows × 24 columns), the playing look of the play button,
// the five pieces of a thumbnail's shadow and the current slot's marker.
#pragma once

#include <cairo.h>

// The pictures by number: 1–5 the shadow (top-right corner, right edge, bottom-right corner,
// bottom edge, bottom-left corner), 6 the marker, 9–20 the buttons (odd normal, even pressed:
// play, stop, next, previous, first, last), 21 play while playing.
enum FrameStackPicture : short {
  kShadowTopRight = 1,
  kShadowRight = 2,
  kShadowBottomRight = 3,
  kShadowBottom = 4,
  kShadowBottomLeft = 5,
  kSlotMarker = 6,
  kPlayPicture = 9,
  kStopPicture = 11,
  kNextPicture = 13,
  kPreviousPicture = 15,
  kFirstPicture = 17,
  kLastPicture = 19,
  kPlayingPicture = 21,
};

struct PictureSize {
  short rows;
  short columns;
};
// Rows × columns of a picture; 0 × 0 for a number that is none of them.
PictureSize frame_picture_size(short picture);

// Draws the picture with its top-left at (x, y); nothing for a number that is none of them.
void draw_frame_picture(cairo_t* cr, short picture, int x, int y);
