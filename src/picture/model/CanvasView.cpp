// The document's conversions between picture, window and view-raster coordinates, through its
// view transforms.
#include "picture/model/Canvas.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/records/RectOps.h"

// This and the wrappers below only pass on to transforms, so they are right only after
// init_view_transforms has run with the current view values.
void canvas::_picture_fixed_to_window_fixed(int32_t* in, int32_t* out) {
  transforms.picture_fixed_to_window_fixed(in, out);
}
void canvas::_picture_point_to_window_fixed(Point* in, int32_t* out) {
  transforms.picture_point_to_window_fixed(in, out);
}
void canvas::_picture_fixed_to_window_point(int32_t* in, Point* out) {
  transforms.picture_fixed_to_window_point(in, out);
}
void canvas::_picture_point_to_window_point(Point* in, Point* out) {
  transforms.picture_point_to_window_point(in, out);
}
void canvas::_picture_rect_to_window_rect(Rect* in, Rect* out) {
  transforms.picture_rect_to_window_rect(in, out);
}
void canvas::_picture_rect_to_window_rect4(Rect* in, int32_t* out) {
  transforms.picture_rect_to_window_rect4(in, out);
}
void canvas::_window_fixed_to_picture_fixed(int32_t* in, int32_t* out) {
  transforms.window_fixed_to_picture_fixed(in, out);
}
void canvas::_window_fixed_to_picture_fixed_vector(int32_t* in, int32_t* out) {
  transforms.window_fixed_to_picture_fixed_vector(in, out);
}
void canvas::_window_point_to_picture_fixed(Point* in, int32_t* out) {
  transforms.window_point_to_picture_fixed(in, out);
}
void canvas::_window_point_to_picture_point(Point* in, Point* out) {
  transforms.window_point_to_picture_point(in, out);
}
void canvas::_window_rect_to_picture_rect(Rect* in, Rect* out) {
  transforms.window_rect_to_picture_rect(in, out);
}

// Turns the point about the picture's centre and puts the result relative to the raster's centre.
// Working in 24.8 leaves more whole-number bits than 16.16 for a zoomed distance.
void canvas::_picture_fixed_to_raster_long(int32_t* picture_point, long_point* out) {
  // Relative to the picture centre, in 24.8.
  int32_t from_centre[2] = {(picture_point[0] >> 8) - (width / 2) * 256,
                            (picture_point[1] >> 8) - (height / 2) * 256};
  int32_t turned[2] = {0, 0};
  // The vector form is needed because the input is a distance from the centre; the offset is added
  // separately below.
  transforms.picture_fixed_to_window_fixed_vector(from_centre, turned);
  // Adding 128 rounds to the nearest pixel. Unzoomed and unturned, row 10 of a 100-row picture in
  // a 200-row raster is -40 from the centre and lands on row 60.
  out->v = ((raster_height / 2) * 256 + turned[1] + 128) >> 8;
  out->h = ((raster_width / 2) * 256 + turned[0] + 128) >> 8;
}

// Corners come out as h, v pairs in the order top left, top right, bottom left, bottom right.
// longrect4Bounds relies on the pairing.
void canvas::_picture_rect_to_raster_longrect4(Rect* r, int32_t out[8]) {
  int32_t const corners[4][2] = {
      {r->left, r->top}, {r->right, r->top}, {r->left, r->bottom}, {r->right, r->bottom}};
  for (int i = 0; i < 4; ++i) {
    int32_t fixed[2] = {corners[i][0] * 0x10000, corners[i][1] * 0x10000};
    long_point p{};
    _picture_fixed_to_raster_long(fixed, &p);
    out[2 * i] = p.h;
    out[2 * i + 1] = p.v;
  }
}

// A null r means the whole picture. All four corners are mapped, because under rotation two
// opposite ones do not span the box.
void canvas::_raster_bounding_longrect(Rect* r, long_rect* out) {
  Rect whole{0, 0, height, width};
  int32_t corners[8];
  _picture_rect_to_raster_longrect4(r ? r : &whole, corners);
  longrect4Bounds(corners, out);
}

void canvas::_screen_bounding_rect(Rect* r, Rect* out) {
  Rect whole{0, 0, height, width};
  int32_t corners[8];
  _picture_rect_to_window_rect4(r ? r : &whole, corners);
  Rect box{};
  Rect4Bounds(corners, &box);
  // The box is clipped to the content rectangle; with no overlap the result is set to an empty
  // rectangle.
  if (!sect_rect(box, content_rect, out)) *out = Rect{0, 0, 0, 0};
}

// window_point is both input and output: it goes to picture coordinates, is snapped there and
// comes back. copy may be null.
void canvas::SnapToGrid(Point* window_point, int32_t* picture_fixed, int32_t* copy) {
  _window_point_to_picture_fixed(window_point, picture_fixed);
  if (auto snap = canvas_hooks().snap_point_to_grid) snap(picture_fixed);
  if (copy) {
    copy[0] = picture_fixed[0];
    copy[1] = picture_fixed[1];
  }
  _picture_fixed_to_window_point(picture_fixed, window_point);
}

// The centres, zoom and matrix must be set before this call, as make_picture_givendb does.
void canvas::init_view_transforms() { transforms.Init(picture_center, window_center, zoom, rotation_matrix); }
