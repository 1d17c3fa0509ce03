/*
 * Paints the palette's swatches, value readouts, hue ring and triangle into pixel buffers, and
 * turns a press and drag into a new edited colour. That colour travels as one word: hue in the top
 * byte, then saturation, then lightness. A hit function gives drag_picker a callback that replaces
 * its own part of the word; apply_dragged then derives the RGB and tells the brush, shapes, text
 * and palette. Painting, indicators and hits share one geometry, so a change to one must be
 * matched in the others. While picking_color is set, the foreground swatch shows old and new
 * colour side by side.
 */
#include "colour/PickerControls.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/ColourTokens.h"
#include "colour/CurrentColors.h"
#include "colour/PickerHooks.h"
#include "colour/TessaryCMM.h"
#include "framework/IndexString.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourModel.h"
#include "raster/math/FixedMath.h"
#include "raster/RandomStreams.h"

namespace {

constexpr uint32_t kBlack = 0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr short kStringList = 1;
constexpr short kHlsLabels = 160;  // "H", "S", "L" labels of percent mode
constexpr short kRgbLabels = 255;  // "R", "G", "B" labels of the two RGB modes
constexpr uint16_t kShiftModifier = 0x0200;
constexpr int32_t kTwoPi = 411775;  // 2 pi in 16.16

// A null pointer in colour_state falls back to the foreground globals. The result is a reference,
// so assigning to it changes the shared colour.
uint32_t& edited_rgb() { return colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : fore_rgb_color; }
uint32_t& edited_hsv() { return colour_state.cur_hsv_color ? *colour_state.cur_hsv_color : fore_hsv_color; }

uint32_t brush_foreground() { return (pBSR ? pBSR->cur_color : fore_rgb_color) & 0xFFFFFF; }
uint32_t brush_background() { return (pBSR ? pBSR->bkg_color : back_rgb_color) & 0xFFFFFF; }

void update_void(const char* category, bool redraw) {
  if (auto f = colour_hooks().update_void) f(category, redraw);
}

// Keeps both random streams as they were while a swatch draws variations.
class RandomKeeper {
 public:
  RandomKeeper() : rnd_(rnd_seed()), eng_(eng_rnd_seed()) {}
  ~RandomKeeper() {
    rnd_seed() = rnd_;
    eng_rnd_seed() = eng_;
  }
  RandomKeeper(const RandomKeeper&) = delete;
  RandomKeeper& operator=(const RandomKeeper&) = delete;

 private:
  int32_t rnd_, eng_;
};

struct PicView {
  uint32_t* pixels = nullptr;
  int rows = 0, columns = 0;
  uint32_t* row(int r) const { return pixels + long(r) * columns; }
};

// Gate for the compute procedures: another message, a missing picture or an empty one gives false,
// and the caller draws nothing. The view's fields count only after true.
bool view_of(char** picture, short message, PicView& view) {
  if (message != kComputeMessage || !picture || !*picture) return false;
  view.rows = pic_rows(picture);
  view.columns = pic_columns(picture);
  view.pixels = pic_pixels(picture);
  return view.rows > 0 && view.columns > 0;
}

// Fills a run with variations of `around` (or of the foreground when `around` is null) and passes
// the run through the output preview.
void fill_variations(uint32_t* run, int count, const uint32_t* around) {
  // A given colour is varied first and greyed afterwards; compute_variable_pixel greys its own
  // result. The run is previewed here, so callers must not preview it again.
  for (int i = 0; i < count; ++i)
    run[i] = around ? display_color(compute_variable_around_color(*around)) : compute_variable_pixel();
  preview_run(run, count);
}

void fill_run(uint32_t* run, int count, uint32_t colour) { std::fill(run, run + count, colour); }

// The frame of the two swatches: rows 0 and last black, with `double_frame` rows 1 and last - 1
// too and the second column on each side black; `interior` fills each remaining row's middle.
template <class Interior>
void draw_framed(const PicView& v, bool double_frame, uint32_t side, Interior interior) {
  const int last = v.rows - 1, w = v.columns;
  for (int r = 0; r < v.rows; ++r) {
    uint32_t* row = v.row(r);
    if (r == 0 || r == last || (double_frame && (r == 1 || r == last - 1))) {
      fill_run(row, w, kBlack);
      continue;
    }
    // The width tests drop the inner parts first in a narrow swatch: 4 columns give two black, two
    // side and no interior, while 10 leave an interior of 6 from column 2.
    row[0] = kBlack;
    if (w > 1) row[w - 1] = kBlack;
    if (w > 2) row[1] = side;
    if (w > 3) row[w - 2] = side;
    if (w > 4) interior(row + 2, w - 4);
  }
}

// "5%  ", "50% " or "100%".
void percent_text(unsigned char* out, unsigned value) {
  char digits[8];
  const int n = std::snprintf(digits, sizeof digits, "%u%%", value);
  out[0] = 4;
  std::memset(out + 1, ' ', 4);
  std::memcpy(out + 1, digits, size_t(std::min(n, 4)));
}

// `shift` is the component's place in the RGB word: 16, 8 or 0. The HLS word sits one byte higher,
// hence the extra 8. With HLS 0x80FF4000, shift 16 gives 128 * 100 / 255 = 50% and shift 0 gives
// 25%.
void component_text(unsigned char* out, int shift) {
  const unsigned hls = edited_hsv(), rgb = edited_rgb();
  switch (colour_state.report_rgb) {
    case 0:
      percent_text(out, ((hls >> (shift + 8)) & 0xFF) * 100 / 255);
      return;
    case 1: {
      char digits[8];
      const int n = std::snprintf(digits, sizeof digits, "%u", (rgb >> shift) & 0xFF);
      out[0] = 3;
      std::memset(out + 1, ' ', 3);
      std::memcpy(out + 1, digits, size_t(std::min(n, 3)));
      return;
    }
    default: {
      char digits[8];
      std::snprintf(digits, sizeof digits, " %02X", (rgb >> shift) & 0xFF);
      out[0] = 3;
      std::memcpy(out + 1, digits, 3);
      return;
    }
  }
}

Rect centred_at(const Rect& ind, int h, int v) {
  const short w = short(ind.right - ind.left), ht = short(ind.bottom - ind.top);
  const short left = short(h - w / 2), top = short(v - ht / 2);
  return Rect{top, left, short(top + ht), short(left + w)};
}

// Right and bottom are exclusive, which also keeps the mask index in range. A partly covered edge
// pixel is inside, since 255 alone means outside.
bool inside(const PickerShape& c, Point p) {
  const Rect& b = c.bounds;
  if (p.h < b.left || p.h >= b.right || p.v < b.top || p.v >= b.bottom) return false;
  if (!c.mask) return true;
  const long index = long(p.v - b.top) * (b.right - b.left) + (p.h - b.left);
  return c.mask[index] != 255;
}

enum class Drag { kBar, kRing, kTriangle };

// Applies a new edited HLS value during a drag.
void apply_dragged(uint32_t hls, Drag kind) {
  const bool foreground = foreground_edited();
  ColourHooks& h = colour_hooks();
  // The drag callbacks read this word back at the next step. Keeping it, rather than recomputing
  // it from RGB, preserves the hue while the colour passes through black, white or grey.
  edited_hsv() = hls;
  edited_rgb() = hsv2rgb(hls) & 0xFFFFFF;
  sync_fore_hsv_view();
  // With printable colours on, the brush gets the colour as it would print, while edited_rgb keeps
  // the picked one for the shape and pixel updates below.
  const uint32_t rgb = printable_color_check(edited_rgb());
  if (foreground) {
    if (h.set_brush_state_cur_color) h.set_brush_state_cur_color(rgb);
  } else if (h.set_brush_state_bkg_color) {
    h.set_brush_state_bkg_color(rgb);
  }
  if (h.shape_color_change) h.shape_color_change(!foreground, edited_rgb());
  unpack_rgb_fixed();
  if (h.brush_color_change) h.brush_color_change();
  if (h.text_color_change) h.text_color_change(true);
  update_void("Current Color", true);
  update_void("Current Color 2", true);
  if (kind != Drag::kTriangle && h.update_pixel) h.update_pixel("Current Color", edited_rgb(), true);
  color_text_update(true);
  color_squares_update(foreground, true);
  if (auto f = picker_hooks().ramp_editor_update) f();
}

// The drag common to the three controls; `value` gives the edited HLS for a pointer location.
template <class Value>
bool drag_picker(const PickerShape& control, Point press, Drag kind, Value value) {
  // The press alone has to hit the shape. Afterwards the pointer may leave it: the bar clamps, the
  // ring uses the angle and the triangle projects.
  if (!inside(control, press)) return false;
  const bool foreground = foreground_edited();
  if (foreground) {
    // picking_color makes compute_cur_color split its interior, so the starting colour must be
    // saved before the loop changes it. A background drag touches neither.
    colour_state.picking_color = true;
    colour_state.last_picked_color = is_grayscale_mode() ? compute_gray_color(edited_rgb()) : edited_rgb();
  }
  uint32_t last = edited_hsv();
  Point where = press;
  bool first = true;
  for (;;) {
    // The press is evaluated before any tracking, so a plain click changes the colour too, and a
    // missing tracking hook means a single step. An unchanged value skips the updates.
    const uint32_t next = value(where, first);
    first = false;
    if (next != last) {
      apply_dragged(next, kind);
      last = next;
    }
    auto track = picker_hooks().track_mouse;
    if (!track || !track(&where)) break;
  }
  if (foreground) {
    colour_state.picking_color = false;
    color_squares_update(true, true);
  }
  if (kind == Drag::kRing) color_text_update(false);
  if (kind == Drag::kTriangle && colour_hooks().text_color_change) colour_hooks().text_color_change(false);
  // This call and the ramp hook run once for the whole drag, with the final colour, even if the
  // value never changed.
  rec_color_change(foreground ? 1 : 0, edited_rgb());
  if (auto f = colour_hooks().update_global_ramp) f();
  return true;
}

}  // namespace

bool is_grayscale_mode() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->selected_mask) return false;
  const int kind = doc->selected_mask->type;
  return kind == kMaskUser || kind == kMaskFloaterUser || kind == kMaskLayer;
}

// The swatches hold host-order 0x00RRGGBB words while the engine matches memory-ordered ARGB
// rows, so a little-endian machine turns the run around the call (else red would show as green).
void preview_run(uint32_t* pixels, long count) {
  auto on = picker_hooks().output_preview;
  if (!on || !on() || count <= 0) return;
  const auto to_memory_order = [pixels, count] {
    if constexpr (std::endian::native == std::endian::little)
      for (long i = 0; i < count; ++i) pixels[i] = __builtin_bswap32(pixels[i]);
  };
  // On a little-endian machine red, 0x00FF0000, becomes 0x0000FF00, whose bytes in memory are 00
  // FF 00 00: alpha, red, green, blue.
  to_memory_order();
  GetTessaryCMM().MatchPixelsPreview(pixels, pixels, int32_t(count));
  to_memory_order();  // and back
}

uint32_t display_color(uint32_t rgb) { return is_grayscale_mode() ? compute_gray_color(rgb) : rgb; }

bool color_variability_on() {
  auto modifier = picker_hooks().color_modifier;
  return modifier && modifier(2, nullptr);
}

// Command 2 comes first, and variability that is off returns the colour untouched. Command 1
// decides whether command 3 gets an HLS or an RGB word. If command 3 reports no change the
// original is returned, sparing it the rounding of a trip through HLS.
uint32_t compute_variable_around_color(uint32_t rgb) {
  auto modifier = picker_hooks().color_modifier;
  if (!modifier || !modifier(2, nullptr)) return rgb;
  if (modifier(1, nullptr)) {
    uint32_t hls = rgb2hsv(rgb);
    if (!modifier(3, &hls)) return rgb;
    return hsv2rgb(hls) & 0xFFFFFF;
  }
  uint32_t varied = rgb;
  return modifier(3, &varied) ? varied & 0xFFFFFF : rgb;
}

uint32_t compute_variable_pixel() {
  const uint32_t varied = compute_variable_around_color(brush_foreground());
  return is_grayscale_mode() ? compute_gray_color(varied) : varied;
}

void compute_cur_color(char** picture, Rect*, short message) {
  PicView v;
  if (!view_of(picture, message, v)) return;
  RandomKeeper keep;
  const bool vary = color_variability_on();
  uint32_t colour = display_color(brush_foreground());
  preview_run(&colour, 1);
  // A swatch of 19 rows or fewer gets neither frame nor split; the colour or its variations fill
  // it edge to edge.
  if (v.rows <= 19) {
    if (vary) fill_variations(v.pixels, v.rows * v.columns, nullptr);
    else fill_run(v.pixels, v.rows * v.columns, colour);
    return;
  }
  const bool foreground = foreground_edited();
  const bool picking = colour_state.picking_color;
  uint32_t before = display_color(colour_state.last_picked_color);
  preview_run(&before, 1);
  draw_framed(v, foreground, foreground ? kBlack : colour, [&](uint32_t* run, int count) {
    // During a drag the left half shows the current colour and the right half the earlier one: 40
    // columns leave 36 inside, split 18 and 18. Otherwise the second fill is empty.
    const int split = picking ? count / 2 : count;
    if (vary) {
      fill_variations(run, split, nullptr);
      fill_variations(run + split, count - split, &colour_state.last_picked_color);
    } else {
      fill_run(run, split, colour);
      fill_run(run + split, count - split, before);
    }
  });
}

void compute_bkg_color(char** picture, Rect*, short message) {
  PicView v;
  if (!view_of(picture, message, v)) return;
  uint32_t colour = display_color(brush_background());
  preview_run(&colour, 1);
  // Mirrors compute_cur_color: the double black frame marks whichever of the two colours is being
  // edited.
  const bool background = !foreground_edited();
  draw_framed(v, background, background ? kBlack : colour,
              [&](uint32_t* run, int count) { fill_run(run, count, colour); });
}

void compute_flat_color(char** picture, Rect*, short message) {
  PicView v;
  if (!view_of(picture, message, v)) return;
  uint32_t colour = display_color(brush_foreground());
  preview_run(&colour, 1);
  fill_run(v.pixels, v.rows * v.columns, colour);
}

void compute_variable_color(char** picture, Rect* rect, short message) {
  if (!color_variability_on()) return compute_flat_color(picture, rect, message);
  PicView v;
  if (!view_of(picture, message, v)) return;
  RandomKeeper keep;
  for (long i = 0, n = long(v.rows) * v.columns; i < n; ++i) v.pixels[i] = compute_variable_pixel();
  preview_run(v.pixels, long(v.rows) * v.columns);
}

void color_H_text_proc(unsigned char* out) { component_text(out, 16); }
void color_S_text_proc(unsigned char* out) { component_text(out, 8); }
void color_V_text_proc(unsigned char* out) { component_text(out, 0); }

void compute_hsv_square(char** picture, Rect*, short message) {
  PicView v;
  if (!view_of(picture, message, v)) return;
  fill_run(v.pixels, v.rows * v.columns, kWhite);
  auto draw = picker_hooks().draw_text;
  if (!draw) return;
  const Rect frame = pic_bounds(picture);
  const short first = colour_state.report_rgb == 0 ? kHlsLabels : kRgbLabels;
  void (*const values[3])(unsigned char*) = {color_H_text_proc, color_S_text_proc, color_V_text_proc};
  for (short i = 0; i < 3; ++i) {
    unsigned char text[256] = {};
    GetIndexString(text, kStringList, short(first + i));
    // Builds a length-prefixed label from the string's first letter, or a blank if it is empty.
    // This must happen before `text` is reused for the value.
    unsigned char label[3] = {2, text[0] ? text[1] : uint8_t(' '), ':'};
    const short baseline = short(frame.top + 10 + 9 * i);
    draw(picture, &frame, label, short(frame.left + 2), baseline, kBlack);
    values[i](text);
    draw(picture, &frame, text, short(frame.left + 13), baseline, kBlack);
  }
}

bool hsv_square_hit(uint16_t modifiers) {
  // The reference stores the new mode directly. From hexadecimal any press returns to percent;
  // otherwise Shift goes to hexadecimal and a plain press swaps percent and decimal.
  short& mode = colour_state.report_rgb;
  if (mode == 2) mode = 0;
  else if (modifiers & kShiftModifier) mode = 2;
  else mode = mode == 0 ? 1 : 0;
  update_void("Current Color", true);
  update_void("Current Color 2", true);
  if (auto f = colour_hooks().check_menu_item) f("Toggle HSV RGB Square", mode == 0);
  return true;
}

bool show_color_palette() { return true; }

// The longer side sets the direction. On a horizontal bar 200 wide, hue 128 puts the indicator's
// middle 200 * 128 / 256 = 100 pixels from the left.
Rect hue_picker_ind_rect(const Rect& b, const Rect& ind, uint8_t hue) {
  const int w = b.right - b.left, h = b.bottom - b.top;
  const short iw = short(ind.right - ind.left), ih = short(ind.bottom - ind.top);
  short left, top;
  if (w > h) {
    left = short(b.left + w * hue / 256 - iw / 2);
    top = short(b.bottom - 4);
  } else {
    top = short(b.top + h * hue / 256 - ih / 2);
    left = short(b.left + w / 2 - iw / 2 - 1);
  }
  return Rect{top, left, short(top + ih), short(left + iw)};
}

// Clamping makes a drag past either end hold 0 or 255. On a 200 pixel bar, offset 100 gives 100 *
// 255 / 199 = 128.
uint8_t hue_bar_value(const Rect& b, Point p) {
  const int w = b.right - b.left, h = b.bottom - b.top;
  if (w > h) return uint8_t(std::clamp(p.h - b.left, 0, w - 1) * 255 / std::max(w - 1, 1));
  return uint8_t(std::clamp(p.v - b.top, 0, h - 1) * 255 / std::max(h - 1, 1));
}

Rect color_ring_ind_rect(const Rect& b, const Rect& ind, uint8_t hue) {
  const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  // The indicator's middle runs 9 pixels inside the bounds: one pixel of margin plus half of the
  // 16 pixel band that hue_ring_calc paints.
  const int rx = (b.right - b.left) / 2 - 9, ry = (b.bottom - b.top) / 2 - 9;
  // The inverse of ring_hue_at. Hue 192 points right and falling hues go counter-clockwise: hue
  // 128 gives 64 of 256, a quarter turn, which is straight up because the sine is subtracted from
  // cy.
  const int64_t turn = (192 - hue) & 0xFF;
  const Fixed16 angle = Fixed16(turn * kTwoPi / 256);
  // FracCos and FracSin are 2.30 fractions.
  const double c = FracCos(angle) / 1073741824.0, s = FracSin(angle) / 1073741824.0;
  return centred_at(ind, cx - 1 + int(std::lround(c * rx)), cy - int(std::lround(s * ry)));
}

uint8_t ring_hue_at(short cx, short cy, short h, short v) {
  // The vertical difference is reversed because rows grow downwards. Straight up, theta is 102944
  // in 16.16 radians; divided by 2 pi that is 16384, which rounds to 64 of 256, and 192 - 64 gives
  // hue 128.
  int32_t theta = FixATan2(h - cx, cy - v);
  if (theta < 0) theta += kTwoPi;
  const auto turns = int32_t(std::trunc(double(theta) / (2 * std::numbers::pi)));
  return uint8_t((192 - ((turns + 128) >> 8)) & 0xFF);
}

// The upright edge is at the left, from white at the top to black at the bottom, and the tip is at
// the right. With n = 101 and m = 81, lightness 128 gives row 50, where saturation 255 lands on
// column 80, the tip.
Rect triangle_ind_rect(const Rect& b, const Rect& ind, uint8_t saturation, uint8_t lightness) {
  const int n = b.bottom - b.top, m = b.right - b.left, half = (n - 1) / 2;
  const double fraction = 1.0 - FixRatio(lightness, 255) / 65536.0;
  const int row = int(std::lround((n - 1) * fraction));
  const int d = row <= half ? row : n - 1 - row;
  const int k = half > 0 ? d * (m - 1) / half : 0;
  const int column = int(std::lround(k * saturation / 255.0));
  return centred_at(ind, b.left + column, b.top + row);
}

// Also answers for points outside the shape, so a drag may leave it: left of the upright edge the
// saturation is 0, and past a slanted side the point is projected onto that side.
SatLight triangle_value(int x, int y, int n, int m) {
  const int half = (n - 1) / 2, big_m = m - 1;
  const int64_t d2 = int64_t(half) * half + int64_t(big_m) * big_m;
  auto light_of = [&](int row) { return uint8_t(FixRatio(row, n - 1) / 257); };
  if (x <= 0) {
    if (y <= 0) return {0, 255};
    if (y < n - 1) return {0, uint8_t(255 - light_of(y))};
    return {0, 0};
  }
  const bool upper = y <= half;
  // The lower half is mirrored onto the upper one, so one slanted side is enough to handle;
  // `upper` undoes this in the lightness.
  const int row = upper ? y : n - 1 - y;
  if (int64_t(big_m) * row - int64_t(half) * x >= 0 && half > 0) {
    // x over the row's run length, both in 16.16.
    const int64_t run = int64_t(row) * big_m * 65536 / half;
    // For n = 101, m = 81 and the point (20, 25) the run is 40 columns and the ratio 32768, so
    // saturation is 127 and lightness 255 - 63 = 192.
    const int64_t ratio = run > 0 ? (int64_t(x) << 32) / run : 65536;
    const auto s = uint8_t(std::min<int64_t>(ratio / 257, 255));
    return {s, upper ? uint8_t(255 - light_of(row)) : light_of(row)};
  }
  // t is the position along the slanted side in 16.16, from the white or black corner to the tip.
  // In that same triangle (60, 25) gives 6050 / 8900, or 44549, and lightness 255 - 86 = 169.
  // Dividing by 514 spans half the lightness range, as the tip lies at 128.
  const int64_t t = d2 > 0 ? (int64_t(half) * row + int64_t(big_m) * x) * 65536 / d2 : 65536;
  if (t < 1) return {0, uint8_t(upper ? 255 : 0)};
  if (t >= 65536) return {255, 128};
  return {255, uint8_t(upper ? 255 - t / 514 : t / 514)};
}

bool triangle_calc(char** picture, uint8_t hue) {
  if (!picture || !*picture) return false;
  const int n = pic_rows(picture), m = pic_columns(picture);
  if (n < 1 || m < 1) return false;
  uint32_t* pixels = pic_pixels(picture);
  const int half = (n - 1) / 2;
  for (int r = 0; r < n; ++r) {
    const int lightness = n > 1 ? (n - 1 - r) * 255 / (n - 1) : 255;
    const int d = r <= half ? r : n - 1 - r;
    const int k = half > 0 ? std::min(d * (m - 1) / half, m - 1) : 0;
    uint32_t* row = pixels + long(r) * m;
    // Pixels beyond column k keep what the buffer held. A run of one pixel, as at the top and
    // bottom corners, takes saturation 0 instead of dividing by zero.
    for (int c = 0; c <= k; ++c) {
      const uint32_t s = k > 0 ? uint32_t(c * 255 / k) : 0;
      row[c] = hsv2rgb(uint32_t(hue) << 24 | s << 16 | uint32_t(lightness) << 8) & 0xFFFFFF;
    }
  }
  return true;
}

uint32_t edited_hls() { return edited_hsv(); }

bool hue_ring_calc(char** picture) {
  if (!picture || !*picture) return false;
  const int n = pic_rows(picture), m = pic_columns(picture);
  if (n < 1 || m < 1) return false;
  constexpr double kBand = 16;
  const short cx = short(m / 2), cy = short(n / 2);
  const double outer = std::min(m, n) / 2.0 - 1, inner = outer - kBand;
  uint32_t* pixels = pic_pixels(picture);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < m; ++x) {
      const double d = std::hypot(x + 0.5 - m / 2.0, y + 0.5 - n / 2.0);
      // Each clamp fades over one pixel: a pixel centre exactly at `outer` has cover 0.5 and so a
      // mask of 128.
      const double cover = std::clamp(outer - d + 0.5, 0.0, 1.0) * std::clamp(d - inner + 0.5, 0.0, 1.0);
      const auto mask = uint32_t(std::lround(255 * (1 - cover)));
      const uint32_t hue = ring_hue_at(cx, cy, short(x), short(y));
      pixels[long(y) * m + x] = mask << 24 | (hsv2rgb(hue << 24 | 255u << 16 | 128u << 8) & 0xFFFFFF);
    }
  return true;
}

bool hue_picker_hit(const PickerShape& control, Point press) {
  return drag_picker(control, press, Drag::kBar, [&](Point p, bool) {
    return (edited_hsv() & 0x00FFFFFF) | uint32_t(hue_bar_value(control.bounds, p)) << 24;
  });
}

bool color_ring_hit(const PickerShape& control, Point press) {
  const Rect& b = control.bounds;
  const short cx = short((b.left + b.right) / 2), cy = short((b.top + b.bottom) / 2);
  return drag_picker(control, press, Drag::kRing, [&](Point p, bool first) {
    // The press is measured from a centre one pixel up and left of the one used for the rest of
    // the drag.
    const uint8_t hue =
        first ? ring_hue_at(short(cx - 1), short(cy - 1), p.h, p.v) : ring_hue_at(cx, cy, p.h, p.v);
    return (edited_hsv() & 0x00FFFFFF) | uint32_t(hue) << 24;
  });
}

bool triangle_hit(const PickerShape& control, Point press) {
  const Rect& b = control.bounds;
  const int n = b.bottom - b.top, m = b.right - b.left;
  return drag_picker(control, press, Drag::kTriangle, [&](Point p, bool) {
    const SatLight sl = triangle_value(p.h - b.left - 1, p.v - b.top - 1, n, m);
    // Hue and the lowest byte are kept; saturation and lightness change together.
    return (edited_hsv() & 0xFF0000FF) | uint32_t(sl.saturation) << 16 | uint32_t(sl.lightness) << 8;
  });
}
