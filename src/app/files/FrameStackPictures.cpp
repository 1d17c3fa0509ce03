/*
 * Draws the frame stack window's buttons, thumbnail shadow pieces and slot marker as cairo shapes.
 * draw_frame_picture picks shadow, triangle or button by the picture's number, and
 * frame_picture_size answers for the same numbers from kPictures or the button constants. The
 * sizes are not derived from the drawing, so the two must be changed together.
 */
#include "app/files/FrameStackPictures.h"

namespace {

constexpr short kButtonRows = 23, kButtonColumns = 24;

struct PictureRow {
  short picture;
  PictureSize size;
};
// Sizes are rows, then columns. The right and bottom edges are strips one pixel long, {1, 4} and
// {4, 1}, which the caller repeats along the thumbnail.
constexpr PictureRow kPictures[] = {
    {kShadowTopRight, {4, 4}}, {kShadowRight, {1, 4}},      {kShadowBottomRight, {4, 4}},
    {kShadowBottom, {4, 1}},   {kShadowBottomLeft, {4, 4}}, {kSlotMarker, {9, 15}},
};

void rgb(cairo_t* cr, unsigned colour) {
  cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       (colour & 0xFF) / 255.0);
}

// The shadow darkens towards the thumbnail: row or column 0 touches it.
constexpr unsigned kShadowGreys[4] = {0x707070, 0x989898, 0xB8B8B8, 0xD0D0D0};

// Paints up to 4 × 4 single pixels, a being the column and b the row; a greater depth picks a
// lighter grey.
void shadow(cairo_t* cr, short picture, int x, int y) {
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      int depth = 0;  // distance from the thumbnail's edge
      switch (picture) {
        case kShadowTopRight:  // fades in from the top as well
          // The larger of a and 3 - b: the top row has depth 3 throughout, and the bottom left
          // pixel has 0, where the right edge's dark column carries on.
          depth = a > 3 - b ? a : 3 - b;
          break;
        case kShadowRight:
          if (b > 0) continue;
          depth = a;
          break;
        case kShadowBottomRight:
          depth = a > b ? a : b;
          break;
        case kShadowBottom:
          if (a > 0) continue;
          depth = b;
          break;
        case kShadowBottomLeft:  // fades in from the left
          // The same corner turned: the left column has depth 3 throughout, and the top right
          // pixel 0, meeting the bottom edge.
          depth = b > 3 - a ? b : 3 - a;
          break;
        default:
          return;
      }
      rgb(cr, kShadowGreys[depth]);
      cairo_rectangle(cr, x + a, y + b, 1, 1);
      cairo_fill(cr);
    }
}

void triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void button(cairo_t* cr, short picture, int x, int y) {
  const bool pressed = picture != kPlayingPicture && picture % 2 == 0;
  // An even number is the pressed look of the odd one before it: 12 draws face 11 sunk. 21 draws
  // the play face 9, raised and with a green glyph.
  const short face = picture == kPlayingPicture ? short(kPlayPicture) : short(picture - (pressed ? 1 : 0));
  // Saved and restored so that the shifted origin and the colours do not leak into the caller's
  // drawing.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  rgb(cr, pressed ? 0x9A9A9A : 0xE4E4E4);
  cairo_rectangle(cr, 0, 0, kButtonColumns, kButtonRows);
  cairo_fill(cr);
  // Raised, or sunk while pressed.
  rgb(cr, pressed ? 0x5A5A5A : 0xFFFFFF);
  // Top and left edges are light and the other two dark on a raised button; pressing swaps them.
  cairo_rectangle(cr, 0, 0, kButtonColumns, 1);
  cairo_rectangle(cr, 0, 0, 1, kButtonRows);
  cairo_fill(cr);
  rgb(cr, pressed ? 0xD0D0D0 : 0x7A7A7A);
  cairo_rectangle(cr, 0, kButtonRows - 1, kButtonColumns, 1);
  cairo_rectangle(cr, kButtonColumns - 1, 0, 1, kButtonRows);
  cairo_fill(cr);
  rgb(cr, picture == kPlayingPicture ? 0x1C8A2E : 0x202020);
  const double c = pressed ? 1 : 0;  // the glyph moves in with the press
  switch (face) {
    case kPlayPicture:
      triangle(cr, 8 + c, 6 + c, 8 + c, 17 + c, 17 + c, 11.5 + c);
      break;
    case kStopPicture:
      cairo_rectangle(cr, 7 + c, 6 + c, 10, 11);
      cairo_fill(cr);
      break;
    case kNextPicture:
      triangle(cr, 9 + c, 6 + c, 9 + c, 17 + c, 16 + c, 11.5 + c);
      break;
    case kPreviousPicture:
      triangle(cr, 15 + c, 6 + c, 15 + c, 17 + c, 8 + c, 11.5 + c);
      break;
    case kFirstPicture:
      cairo_rectangle(cr, 6 + c, 6 + c, 2, 11);
      cairo_fill(cr);
      triangle(cr, 17 + c, 6 + c, 17 + c, 17 + c, 9 + c, 11.5 + c);
      break;
    case kLastPicture:
      cairo_rectangle(cr, 16 + c, 6 + c, 2, 11);
      cairo_fill(cr);
      triangle(cr, 7 + c, 6 + c, 7 + c, 17 + c, 15 + c, 11.5 + c);
      break;
    default:
      break;
  }
  cairo_restore(cr);
}

}  // namespace

PictureSize frame_picture_size(short picture) {
  for (const PictureRow& row : kPictures)
    if (row.picture == picture) return row.size;
  // Numbers between the first and last button share one size; 7 and 8 fall through to 0 × 0.
  if (picture >= kPlayPicture && picture <= kPlayingPicture) return {kButtonRows, kButtonColumns};
  return {0, 0};
}

void draw_frame_picture(cairo_t* cr, short picture, int x, int y) {
  if (picture >= kShadowTopRight && picture <= kShadowBottomLeft) return shadow(cr, picture, x, y);
  if (picture == kSlotMarker) {
    // An arrow pointing up at the current slot's thumbnail.
    rgb(cr, 0xC01818);
    // Spans 15 columns and 9 rows, the size kPictures gives for the marker.
    triangle(cr, x + 7.5, y, x, y + 9, x + 15, y + 9);
    return;
  }
  if (picture >= kPlayPicture && picture <= kPlayingPicture) button(cr, picture, x, y);
}
