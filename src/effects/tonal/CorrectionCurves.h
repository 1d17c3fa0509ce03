// Correct Colors' curves: one each for red, green and blue and a master curve after them, shaped
// by brightness and contrast, a dragged bump, the pencil, a spline through five handles or the
// black and white points, and composed into the four transfer tables the document is shown and
// corrected through.
#pragma once

#include <array>
#include <cstdint>

#include "raster/RasterTypes.h"

// One curve. `curve` is what composition, drawing and the unity test use; `fixed` (16.16, 65536
// full scale) keeps the precision a drag accumulates on.
struct cc_rec {
  uint16_t brightness = 50;  // 0-100, 50 neutral
  int16_t contrast = 50;
  std::array<int16_t, 5> advanced{};  // the handles' offsets, -100..100 percent
  std::array<int32_t, 256> fixed{};
  std::array<uint16_t, 256> curve{};
};

constexpr short kCurveRed = 0, kCurveGreen = 1, kCurveBlue = 2, kCurveMaster = 3;

// What the open dialog does when a curve changes; every entry may be null (no dialog).
struct CurveGraphHooks {
  void (*columns_changed)(short channel, short from, short to) = nullptr;  // redraw those columns
  void (*graph_invalid)() = nullptr;                                       // redraw the whole graph
  void (*sliders)() = nullptr;  // the edited curve's settings into the sliders
  void (*coords)() = nullptr;   // the pencil's coordinates display
};

struct CorrectionCurvesState {
  // The records belong to the command running the correction; null outside one.
  std::array<cc_rec*, 4> curves{};
  short cc_color_mode = kCurveMaster;
  float last_gamma = 1.0f;
  double bri = 1.0, con = 1.0;  // the last brightness and contrast curve's exponents
  // The graph: input i is column left + i, value v is row bottom - 1 - v.
  Rect cc_rect{0, 0, 256, 256};
  CurveGraphHooks graph;
  // The curve drag.
  cc_rec* moving_curve = nullptr;
  short moving_index = 0, moving_xval = 0, moving_radius = 128;
  short min_moving_index = 0, max_moving_index = 255;
  std::array<int32_t, 256> saved_curve{};
  bool has_saved_curve = false;
  int32_t moving_ydelta = 0;
  // The pencil; 65535 in both: no previous point.
  bool freehandchanged = false;
  uint16_t lastfreehandx = 65535, lastfreehandy = 65535;
  uint32_t black_point = 0, white_point = 0x00FFFFFF;
};
CorrectionCurvesState& correction_curves();

// Identity curve, settings neutral; tells the dialog.
void set_unit_curve(cc_rec* c);
// With a picture: all four curves the identity and the tables treated as such.
void init_cc_file(const void* pic);
void normal_transfer();
void reset_to_normal();
// Composes table entries first..last (each channel's curve, then the master's).
void subset_comp_screen_transfer(short first, short last);
void comp_screen_transfer();
void test_unity_transfer();
// The document shown again through the tables.
void redraw_for_transfer();

void set_bc_curve(cc_rec* c);
// The brightness and contrast curve's value at x in 0..1.
double bc_function(double x, double bri, double con);
// Rebuilds the advanced curve of channel 0-2, or of all three for a negative channel.
void advanced_update(short channel);

// Natural spline when an end derivative is 1e30 or more.
void cubic_tables(const double* x, const double* y, int n, double yp1, double ypn, double* y2);
double cubic_interpolate(const double* x, const double* y, const double* y2, int n, double t);

// Hit test against the edited curve: the column, or with `handles` the handle number.
bool pick_curve(Point pt, short* result, bool handles);
void save_moving_curve(short channel, cc_rec* c, short column);
void distort_curve(int32_t delta, short from, short to, bool apply);
// The drag's offset for a pointer row: the curve at the grabbed column brought to that row.
int32_t drag_delta_for_row(short row, uint16_t grabbed_value);

Point freehandpin(Point pt);
void freehandspot(short channel, short h, short v, bool update);
void cc_pencil_line(short channel, short x1, short y1, short x2, short y2);
void freehandline(short channel, Point a, Point b);
// The pencil's mouse-down; true when the dialog should track the drag.
bool freehanddown(Point pt, uint16_t modifiers);

// Measures the target's black and white points; false when it cannot be measured.
bool auto_black_white_set();
// Red, green and blue become ramps from the black point to the white point.
void draw_black_white_points();

// A slider's value (16.16 in -1..1) as a 0-100 setting, and back.
short slider_to_setting(int32_t s);
int32_t setting_to_slider(short field);
// The brightness or contrast slider moved: the edited curve rebuilt.
void curveproc(int32_t slider, bool contrast_slider);
