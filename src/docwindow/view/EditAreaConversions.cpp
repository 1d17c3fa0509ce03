// The edit area's coordinate conversions: each goes to the document's own,
// through the view's transforms.
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"

// Goes through the 16-bit Point in both directions, so a coordinate outside the 16-bit range wraps
// on the way in: 40000 becomes -25536. The document is used unchecked, here and in the other
// conversions, so it must be set before any of them is called.
DocPoint TsryEditArea::window_point_to_picture_point(WinPoint p) const {
  Point in = p, out{};
  doc->_window_point_to_picture_point(&in, &out);
  return DocPoint(out);
}

WinPoint TsryEditArea::picture_point_to_window_point(DocPoint p) const {
  Point in = p, out{};
  doc->_picture_point_to_window_point(&in, &out);
  return WinPoint(out);
}

void TsryEditArea::window_point_to_picture_fixed(Point* in, int32_t* out) const {
  doc->_window_point_to_picture_fixed(in, out);
}
void TsryEditArea::window_fixed_to_picture_fixed(int32_t* in, int32_t* out) const {
  doc->_window_fixed_to_picture_fixed(in, out);
}
// For distances rather than positions: move_window passes a scroll distance and adds the result to
// the picture's centre.
void TsryEditArea::window_fixed_to_picture_fixed_vector(int32_t* in, int32_t* out) const {
  doc->_window_fixed_to_picture_fixed_vector(in, out);
}
// The input is a 16.16 pair, horizontal first, while Point holds the vertical first; callers fill
// the array in that order.
void TsryEditArea::picture_fixed_to_window_point(int32_t* in, Point* out) const {
  doc->_picture_fixed_to_window_point(in, out);
}
void TsryEditArea::picture_fixed_to_window_fixed(int32_t* in, int32_t* out) const {
  doc->_picture_fixed_to_window_fixed(in, out);
}
void TsryEditArea::picture_point_to_window_fixed(Point* in, int32_t* out) const {
  doc->_picture_point_to_window_fixed(in, out);
}
void TsryEditArea::picture_rect_to_window_rect(Rect* in, Rect* out) const {
  doc->_picture_rect_to_window_rect(in, out);
}
void TsryEditArea::picture_rect_to_window_rect4(Rect* in, int32_t* out) const {
  doc->_picture_rect_to_window_rect4(in, out);
}
void TsryEditArea::window_rect_to_picture_rect(Rect* in, Rect* out) const {
  doc->_window_rect_to_picture_rect(in, out);
}
void TsryEditArea::picture_to_window_pair(short* a, short* b) const { doc->_picture_to_window_pair(a, b); }
void TsryEditArea::picture_fixed_to_raster_long(int32_t* in, long_point* out) const {
  doc->_picture_fixed_to_raster_long(in, out);
}
// A null `r` is passed on as it is; the view geometry uses it to get the box of the whole picture.
void TsryEditArea::raster_bounding_longrect(Rect* r, long_rect* out) const {
  doc->_raster_bounding_longrect(r, out);
}
void TsryEditArea::screen_bounding_rect(Rect* r, Rect* out) const { doc->_screen_bounding_rect(r, out); }
// The size is in 16.16 picture units, so point_near_rect can multiply it by a tolerance in window
// pixels and compare the result with picture coordinates.
int32_t TsryEditArea::one_pixel() const { return doc->_one_pixel(); }
int32_t TsryEditArea::at_least_one_pixel() const { return doc->_at_least_one_pixel(); }
