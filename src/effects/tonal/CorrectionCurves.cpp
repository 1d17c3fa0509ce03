/*
 * Keeps four 256-entry curves in one shared state and composes them into the transfer tables. An
 * edit, whether sliders, drag, pencil, spline or measured points, writes a curve's 0-255 values
 * and their 16.16 counterparts, tells the dialog through optional hooks, composes the tables and
 * then invalidates the document. That order matters, because the redraw shows what the tables
 * hold. Most entry points do nothing while the curve pointers are null, so a command must attach
 * its records first.
 */
#include "effects/tonal/CorrectionCurves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/core/EffectFrame.h"
#include "effects/core/RowBuffer.h"
#include "effects/core/TransferTables.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr short kTitleMeasuring = 167;
constexpr uint16_t kShiftKey = 0x0200;
// Any value from 1e30 up makes cubic_tables use a zero second derivative at that end.
constexpr double kNatural = 1e40;
// The spline's knots fall at 0, 63.75, 127.5, 191.25 and 255, so these whole columns lie within
// the two-column tolerance of pick_curve.
constexpr short kHandleColumns[5] = {0, 64, 128, 192, 255};

CorrectionCurvesState& S() { return correction_curves(); }
canvas* Doc() { return canvas::main_buffer; }
cc_rec* Edited() {
  const short m = S().cc_color_mode;
  return m >= 0 && m < 4 ? S().curves[size_t(m)] : nullptr;
}
bool AllCurves() {
  return std::all_of(S().curves.begin(), S().curves.end(), [](cc_rec* c) { return c != nullptr; });
}

void ColumnsChanged(short channel, short from, short to) {
  if (S().graph.columns_changed) S().graph.columns_changed(channel, from, to);
}
void GraphInvalid() {
  if (S().graph.graph_invalid) S().graph.graph_invalid();
}
void Coords() {
  if (S().graph.coords) S().graph.coords();
}

// A value 0..1 as the curve keeps it: 16.16 and 0-255, both rounded half up.
void Store(cc_rec* c, int i, double v) {
  // A spline can overshoot between its handles, so values outside 0..1 are pinned to the ends.
  // Inside, 0.5 is kept as 32768 and 128.
  if (v < 0) {
    c->fixed[size_t(i)] = 0;
    c->curve[size_t(i)] = 0;
  } else if (v > 1.0) {
    c->fixed[size_t(i)] = 65536;
    c->curve[size_t(i)] = 255;
  } else {
    c->fixed[size_t(i)] = int32_t(v * 65536.0 + 0.5);
    c->curve[size_t(i)] = uint16_t(v * 255.0 + 0.5);
  }
}

void Identity(cc_rec* c) {
  for (int i = 0; i < 256; ++i) {
    c->curve[size_t(i)] = uint16_t(i);
    c->fixed[size_t(i)] = FixRatio(i, 255);
  }
}

}  // namespace

CorrectionCurvesState& correction_curves() {
  static CorrectionCurvesState state;
  return state;
}

// The sliders are refreshed just for the curve being edited, since they show one curve's settings
// at a time.
void set_unit_curve(cc_rec* c) {
  if (!c) return;
  Identity(c);
  c->brightness = 50;
  c->contrast = 50;
  c->advanced.fill(0);
  GraphInvalid();
  if (c == Edited() && S().graph.sliders) S().graph.sliders();
}

// The picture is tested for null and not otherwise used. The tables are not composed here; the
// caller does that next.
void init_cc_file(const void* pic) {
  if (!pic || !AllCurves()) return;
  for (cc_rec* c : S().curves) set_unit_curve(c);
  S().last_gamma = 1.0f;
  unity_transfer = true;
}

// Beyond resetting the curves, this composes the tables and drops the dragged curve, after which
// distort_curve does nothing until a new drag is saved.
void normal_transfer() {
  if (!Doc() || !AllCurves()) return;
  for (cc_rec* c : S().curves) set_unit_curve(c);
  S().last_gamma = 1.0f;
  comp_screen_transfer();
  S().moving_curve = nullptr;
  unity_transfer = true;
}

void reset_to_normal() {
  normal_transfer();
  S().last_gamma = 1.0f;
  comp_screen_transfer();
}

// The channel curve is applied first and its result indexes the master: if red maps 100 to 120 and
// the master maps 120 to 140, red entry 100 becomes 140. Alpha has no curve of its own and takes
// the master directly. The range is clipped to 0..255.
void subset_comp_screen_transfer(short first, short last) {
  if (!Doc() || !AllCurves() || !transfer_table_red) return;
  const auto& m = S().curves[kCurveMaster]->curve;
  const auto through = [&](uint16_t v) { return uint8_t(m[std::min<size_t>(v, 255)]); };
  for (int i = std::max<short>(first, 0); i <= std::min<short>(last, 255); ++i) {
    transfer_table_red[i] = through(S().curves[kCurveRed]->curve[size_t(i)]);
    transfer_table_green[i] = through(S().curves[kCurveGreen]->curve[size_t(i)]);
    transfer_table_blue[i] = through(S().curves[kCurveBlue]->curve[size_t(i)]);
    transfer_table_alpha[i] = uint8_t(m[size_t(i)]);
  }
}

void comp_screen_transfer() { subset_comp_screen_transfer(0, 255); }

// The curves are tested, not their composition, so a channel curve that the master happens to
// cancel still counts as a change.
void test_unity_transfer() {
  if (!Doc() || !AllCurves()) return;
  bool unity = true;
  for (const cc_rec* c : S().curves)
    for (int i = 0; i < 256 && unity; ++i) unity = c->curve[size_t(i)] == i;
  unity_transfer = unity;
}

void redraw_for_transfer() {
  if (canvas* doc = Doc()) {
    Rect whole{0, 0, doc->height, doc->width};
    inval_picture_rect(doc, &whole);
  }
}

// The gamma is applied first, then the contrast curve, whose halves mirror each other about 0.5.
// With bri 1 and con 2, 0.25 gives 0.125 and 0.75 gives 0.875. Clamping x keeps the base of the
// power from going negative.
double bc_function(double x, double bri, double con) {
  const double p = std::pow(std::clamp(x, 0.0, 1.0), bri);
  if (p < 0.5) return 0.5 * std::pow(2.0 * p, con);
  return 1.0 - 0.5 * std::pow(std::max(2.0 * (1.0 - p), 0.0), con);
}

void set_bc_curve(cc_rec* c) {
  if (!c) return;
  // A setting 50 steps from neutral gives 1.386, and e to that is about 4. Brightness 100
  // therefore makes the gamma about 1/4, which lightens, and contrast 0 makes its exponent about
  // 1/4.
  const double cs = (c->contrast - 50) * 0.02772, bs = (c->brightness - 50) * 0.02772;
  S().con = std::exp(cs);
  S().bri = std::exp(-bs);
  if (c == S().curves[kCurveMaster]) S().last_gamma = float(S().bri);
  // Neutral settings write the exact identity, which test_unity_transfer can recognise without
  // depending on floating-point rounding.
  if (cs == 0 && bs == 0) {
    Identity(c);
    return;
  }
  double x = 0;
  for (int i = 0; i < 256; ++i, x += 0.00392156862745098) {
    const double y = bc_function(x, S().bri, S().con);
    c->fixed[size_t(i)] = int32_t(y * 65536.0 + 0.5);
    c->curve[size_t(i)] = uint16_t(std::min(y * 255.0 + 0.5, 255.0));
  }
}

// Solves for the spline's second derivatives: a forward pass eliminates the lower terms, keeping
// the right-hand side in u, and a backward pass substitutes. The x values must strictly increase,
// because their differences are divisors. The work array limits n to 16; outside 2..16, y2 is not
// written.
void cubic_tables(const double* x, const double* y, int n, double yp1, double ypn, double* y2) {
  if (n < 2) return;
  double u[16];
  if (n > 16) return;
  if (yp1 >= 1e30) y2[0] = u[0] = 0;
  else {
    y2[0] = -0.5;
    u[0] = (3 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
  }
  for (int i = 1; i < n - 1; ++i) {
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2;
    y2[i] = (sig - 1) / p;
    u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }
  double qn = 0, un = 0;
  if (ypn < 1e30) {
    qn = 0.5;
    un = (3 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1);
  for (int k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

// Halving finds the pair of knots around t. At a knot the cubic terms vanish, so the curve passes
// exactly through it: t = 0.25 with quarter-spaced knots gives a = 1, b = 0 and returns y[1].
double cubic_interpolate(const double* x, const double* y, const double* y2, int n, double t) {
  int lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const int k = (hi + lo) / 2;
    if (x[k] > t) hi = k;
    else lo = k;
  }
  const double h = x[hi] - x[lo];
  const double a = (x[hi] - t) / h, b = (t - x[lo]) / h;
  return a * y[lo] + b * y[hi] + ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6.0;
}

void advanced_update(short channel) {
  if (!Doc() || !AllCurves()) return;
  for (short ch = 0; ch < 3; ++ch) {
    // A negative channel rebuilds all three. The master is outside this loop, so passing it
    // changes no curve.
    if (channel >= 0 && ch != channel) continue;
    cc_rec* c = S().curves[size_t(ch)];
    double x[5], y[5], y2[5];
    for (int k = 0; k < 5; ++k) {
      x[k] = k * 0.25;
      // Offsets are percent of full scale added to the diagonal: 20 on the middle handle puts that
      // knot at 0.5 + 0.2 = 0.7.
      y[k] = x[k] + c->advanced[size_t(k)] / 100.0;
    }
    cubic_tables(x, y, 5, kNatural, kNatural, y2);
    for (int i = 0; i < 256; ++i) Store(c, i, cubic_interpolate(x, y, y2, 5, i / 255.0));
    ColumnsChanged(ch, 0, 255);
  }
  comp_screen_transfer();
  redraw_for_transfer();
}

bool pick_curve(Point pt, short* result, bool handles) {
  const cc_rec* c = Edited();
  if (!Doc() || !c) return false;
  const Rect& r = S().cc_rect;
  int x = pt.h - r.left;
  // Two columns beyond either edge still count as the edge column, which makes the end points
  // easier to grab.
  if (x == -2 || x == -1) x = 0;
  else if (x == 256 || x == 257) x = 255;
  else if (x < 0 || x > 255) return false;
  const int y = pt.v - r.top;
  if (y < 0 || y > 255) return false;
  // Rows run downward while values run upward: value 200 is drawn at row 55, and rows 53 to 57 hit
  // it.
  if (std::abs(y - (255 - int(c->curve[size_t(x)]))) > 2) return false;
  if (!handles) {
    *result = short(x);
    return true;
  }
  // Handles exist for red, green and blue only, the channels advanced_update rebuilds.
  if (S().cc_color_mode == kCurveMaster) return false;
  for (short k = 0; k < 5; ++k)
    if (std::abs(x - kHandleColumns[k]) <= 2) {
      *result = k;
      return true;
    }
  return false;
}

// The 16.16 curve is copied at the start of a drag so that distort_curve can work from this
// snapshot and not from its own earlier output. The affected columns are clipped to the graph:
// column 100 with radius 128 gives 0 to 228.
void save_moving_curve(short channel, cc_rec* c, short column) {
  CorrectionCurvesState& s = S();
  s.moving_curve = c;
  s.moving_index = channel;
  s.moving_xval = column;
  s.min_moving_index = short(std::max(0, column - s.moving_radius));
  s.max_moving_index = short(std::min(255, column + s.moving_radius));
  if (c) s.saved_curve = c->fixed;
  s.has_saved_curve = true;
}

// With the graph's bottom at 256, row 105 means value 150; grabbed at value 100, the offset is
// 50/255, about 12850 in 16.16.
int32_t drag_delta_for_row(short row, uint16_t grabbed_value) {
  const int target = S().cc_rect.bottom - 1 - row;
  return FixRatio(target - int(grabbed_value), 255);
}

// The offset is the whole distance since the grab, not a step, so dragging back to the start
// restores the saved shape. Call save_moving_curve first. Without apply the curve is rewritten,
// but neither the tables nor the display follow.
void distort_curve(int32_t delta, short from, short to, bool apply) {
  CorrectionCurvesState& s = S();
  cc_rec* c = s.moving_curve;
  if (!c) return;
  s.moving_ydelta = delta;
  from = std::max<short>(from, 0);
  to = std::min<short>(to, 255);
  const double radius = s.moving_radius;
  for (int i = from; i <= to; ++i) {
    const double t = radius > 0 ? std::abs(i - s.moving_xval) / radius : (i == s.moving_xval ? 0.0 : 1.0);
    // The weight falls smoothly from 1 at the grabbed column to 0 at the radius, and is 0.5
    // halfway. A radius of 0 moves the grabbed column alone.
    const double w = t >= 1.0 ? 0.0 : 2 * t * t * t - 3 * t * t + 1;
    const int32_t bump = int32_t(w * delta + 0.5);
    const int32_t f = s.saved_curve[size_t(i)] + bump;
    // The 16.16 value may leave 0..65536 here; the clamp applies to the 0-255 value that
    // composition reads.
    c->fixed[size_t(i)] = f;
    const int16_t v = int16_t((int64_t(f) * 255 + 32768) >> 16);
    c->curve[size_t(i)] = uint16_t(std::clamp<int16_t>(v, 0, 255));
  }
  if (!apply) return;
  ColumnsChanged(s.moving_index, from, to);
  subset_comp_screen_transfer(from, to);
  redraw_for_transfer();
}

Point freehandpin(Point pt) {
  const Rect& r = S().cc_rect;
  pt.h = std::clamp<short>(pt.h, r.left, short(r.right - 1));
  pt.v = std::clamp<short>(pt.v, r.top, short(r.bottom - 1));
  return pt;
}

// Points outside the graph are ignored. The changed flag is raised only when the value differs,
// and with update false the caller must compose and redraw.
void freehandspot(short channel, short h, short v, bool update) {
  if (channel < 0 || channel > 3 || !S().curves[size_t(channel)]) return;
  cc_rec* c = S().curves[size_t(channel)];
  const int x = h - S().cc_rect.left, value = S().cc_rect.bottom - 1 - v;
  if (x < 0 || x > 255 || value < 0 || value > 255) return;
  if (c->curve[size_t(x)] != value) {
    c->curve[size_t(x)] = uint16_t(value);
    c->fixed[size_t(x)] = FixRatio(value, 255);
    S().freehandchanged = true;
    ColumnsChanged(channel, short(x), short(x));
  }
  if (update) {
    comp_screen_transfer();
    redraw_for_transfer();
  }
}

// Equal columns return early, since the slope would divide by zero. The line is accumulated in
// 16.16 and rounded per column: from (0,0) to (4,2) the values are 0, 1, 1, 2, 2. The tables are
// left to the caller, so several lines can share one composition.
void cc_pencil_line(short channel, short x1, short y1, short x2, short y2) {
  if (x1 == x2 || channel < 0 || channel > 3 || !S().curves[size_t(channel)]) return;
  cc_rec* c = S().curves[size_t(channel)];
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  x1 = std::max<short>(x1, 0);
  x2 = std::min<short>(x2, 255);
  const int32_t slope = FixRatio(y2 - y1, x2 - x1);
  int64_t acc = int64_t(y1) * 65536;
  for (int x = x1; x <= x2; ++x, acc += slope) {
    const uint16_t v = uint16_t(std::clamp<int64_t>((acc + 32768) >> 16, 0, 255));
    if (c->curve[size_t(x)] != v) S().freehandchanged = true;
    c->curve[size_t(x)] = v;
    // The accumulator has 255 as full scale; dividing by 255 brings it to the 65536 scale of the
    // fixed curve.
    c->fixed[size_t(x)] = int32_t(acc / 255);
  }
}

void freehandline(short channel, Point a, Point b) {
  const Rect& r = S().cc_rect;
  const short xa = short(a.h - r.left), ya = short(r.bottom - 1 - a.v);
  const short xb = short(b.h - r.left), yb = short(r.bottom - 1 - b.v);
  cc_pencil_line(channel, xa, ya, xb, yb);
  ColumnsChanged(channel, std::min(xa, xb), std::max(xa, xb));
  comp_screen_transfer();
  redraw_for_transfer();
}

bool freehanddown(Point pt, uint16_t modifiers) {
  CorrectionCurvesState& s = S();
  s.freehandchanged = false;
  pt = freehandpin(pt);
  const bool shift = modifiers & kShiftKey;
  const bool known = s.lastfreehandx != 65535 && s.lastfreehandy != 65535;
  // Shift joins the previous point to this one. In the same column there is no line to draw, so
  // the click falls through to a single spot.
  if (shift && known && short(s.lastfreehandx) != pt.h) {
    freehandline(s.cc_color_mode, Point{short(s.lastfreehandy), short(s.lastfreehandx)}, pt);
    s.lastfreehandx = uint16_t(pt.h);
    s.lastfreehandy = uint16_t(pt.v);
    Coords();
    comp_screen_transfer();
    test_unity_transfer();
    GraphInvalid();
    return false;
  }
  freehandspot(s.cc_color_mode, pt.h, pt.v, true);
  s.lastfreehandx = uint16_t(pt.h);
  s.lastfreehandy = uint16_t(pt.v);
  Coords();
  if (shift && s.freehandchanged) {
    comp_screen_transfer();
    test_unity_transfer();
    redraw_for_transfer();
  }
  // A shift click is complete in itself; a plain one starts a drag for the dialog to track.
  return !shift;
}

bool auto_black_white_set() {
  effects::EffectTarget t;
  if (!effects::resolve_target(t, false)) return false;
  const Rect r = t.rect;
  const short count = short(r.right - r.left);
  if (!t.pic || count <= 0 || r.bottom <= r.top) return false;
  effects::RowBuffer row(static_cast<size_t>(count));
  // One block holds three histograms of 256 counts: red, green, then blue. Each path after the
  // allocation must free it.
  long* hist = static_cast<long*>(std::calloc(3 * 256, sizeof(long)));
  if (!row || !hist) {
    std::free(hist);
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  effects::wk_start(kTitleMeasuring);
  for (short y = r.top; y < r.bottom; ++y) {
    t.pic->color_db->pb_get(y, r.left, count, row.data());
    for (short i = 0; i < count; ++i) {
      const uint32_t p = row[size_t(i)];
      ++hist[(p >> 16) & 0xFF];
      ++hist[256 + ((p >> 8) & 0xFF)];
      ++hist[512 + (p & 0xFF)];
    }
    effects::wk_fraction(((long(y) - r.top + 1) << 16) / (r.bottom - r.top), false);
  }
  effects::wk_done();
  // Half a percent of the pixels, and never 0: a tiny target would otherwise send all to black.
  const long threshold = std::max(1L, long(count) * (r.bottom - r.top) / 200);
  uint32_t black = 0, white = 0;
  for (int ch = 0; ch < 3; ++ch) {
    const long* h = hist + 256 * ch;
    int w = 255;
    long above = 0;
    // White becomes the lowest level with fewer than threshold pixels above it. Of 1000 pixels the
    // threshold is 5; with 3 at 255 and 10 at 250, white is 250, because 13 lie above 249.
    for (int level = 255; level >= 1; --level) {
      if (threshold > above) w = level;
      above += h[level];
    }
    // The loop above adds level L's count after testing L, so `above` is the count above L.
    int k = w;
    long below = 0;
    // Black is the highest level with fewer than threshold pixels below it. Nothing lies below
    // level 0, so k is set on the first pass whatever it started as.
    for (int level = 0; level <= 255; ++level) {
      if (threshold > below) k = level;
      below += h[level];
    }
    const int shift = 16 - 8 * ch;
    white |= uint32_t(w) << shift;
    black |= uint32_t(k) << shift;
  }
  std::free(hist);
  S().white_point = white;
  S().black_point = black;
  return true;
}

// Points 20 and 230 give 0 up to column 20, a ramp, then 255 from column 230. If both are 100, the
// ramp call does nothing and the curve steps from 0 to 255 at column 100.
void draw_black_white_points() {
  for (short ch = 0; ch < 3; ++ch) {
    const int shift = 16 - 8 * ch;
    const short k = short((S().black_point >> shift) & 0xFF), w = short((S().white_point >> shift) & 0xFF);
    if (k > 0) cc_pencil_line(ch, 0, 0, k, 0);
    cc_pencil_line(ch, k, 0, w, 255);
    if (w < 255) cc_pencil_line(ch, w, 255, 255, 255);
  }
  comp_screen_transfer();
  redraw_for_transfer();
  GraphInvalid();
  test_unity_transfer();
}

// Adding half before the shift rounds to the nearest setting: -65536, 0 and 65536 give 0, 50 and
// 100. This also recovers a setting whose slider value was truncated, such as 51, stored as 1310.
short slider_to_setting(int32_t s) { return short(50 + ((int64_t(s) * 50 + 32768) >> 16)); }

int32_t setting_to_slider(short field) { return int32_t((int32_t(field - 50) * 65536) / 50); }

// The edited curve is rebuilt from its two settings alone, so pencil, drag or spline shaping on it
// is replaced.
void curveproc(int32_t slider, bool contrast_slider) {
  cc_rec* c = Edited();
  if (!c) return;
  const short v = slider_to_setting(slider);
  if (contrast_slider) c->contrast = v;
  else c->brightness = uint16_t(v);
  set_bc_curve(c);
  ColumnsChanged(S().cc_color_mode, 0, 255);
  comp_screen_transfer();
  redraw_for_transfer();
}
