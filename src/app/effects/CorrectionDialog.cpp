// The Correct Colors dialog: the graph of the four curves (item 3) edited in the mode of pop-up 4
// (1 brightness and contrast, 2 curve drag, 3 pencil, 4 advanced), the swatches choosing the
// curve (5-8), Reset (10), and the items of each mode. The document is the preview, shown through
// the tables the curves compose.
#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/dialogs/Cursor.h"
#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectDialogsState.h"
#include "base/ResourceStore.h"
#include "colour/CurrentColors.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/TransferTables.h"
#include "effects/tonal/CorrectColors.h"
#include "effects/tonal/CorrectionCurves.h"
#include "picture/hooks/PictureHooks.h"
#include "palettes/controls/ColorSelectors.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"
#include "platform/surfaces/Text.h"
#include "raster/math/FixedMath.h"

// The modal dialogs' key filter (app/dialogs, whose alert ids clash with the effect frame's).
platform::ModalFilter StandardModalFilter();

namespace {

// Edits the four curves in correction_curves() through one modal dialog, whose window, mode and
// slider values live in D(). ModalFollowingPointer records where a press fell and its modifiers,
// and the loop in cc_dialog then acts on the item number, handing graph presses to GraphPress. The
// curve code reaches back for redraws through the hooks in graph, which are set on opening and
// cleared by Close. A non-null D().window means the dialog is open, and the redraw helpers do
// nothing without it.
constexpr int kOk = 1, kCancel = 2, kGraph = 3, kModePopup = 4, kFirstSwatch = 5, kCurveName = 9, kReset = 10,
              kRadius = 11, kAuto = 12, kBlackButton = 13, kWhiteButton = 14, kCoords = 15, kUnitToggle = 16,
              kContrast = 17, kBrightness = 18, kFirstLabel = 19, kFirstField = 27, kLastField = 41;
constexpr short kModeMenu = 1017;
constexpr short kCurveNames = 473, kInLabel = 477, kOutLabel = 478;
constexpr short kRadiusTitle = 135, kContrastTitle = 136, kBrightnessTitle = 137;
constexpr short kUnitPicture255 = 2, kUnitPicturePercent = 3;
constexpr int kGrabCursor = 224, kMissCursor = 2, kPencilCursor = 148;
constexpr uint16_t kOptionKey = 0x0800;
constexpr uint32_t kColours[8] = {0x000000, 0xFFFFFF, 0x555555, 0x808080,
                                  0xA0A0A0, 0xFF0000, 0x00DF00, 0x0000FF};
// Indexes kColours by curve: 0, 1 and 2 use the red, green and blue entries, and 3 the dark grey.
constexpr int kCurveColour[4] = {5, 6, 7, 2};
// The last column is 255, not 256, so that each entry is a valid index into a 256-entry curve;
// draw_cc moves the fifth handle out by one.
constexpr short kHandleColumns[5] = {0, 64, 128, 192, 255};

// The sliders hold the addresses of the three long values, so these must stay put while the dialog
// is open. The radius is 16.16 fixed point, 128L << 16 being 128.0; the other two run from -65536
// to 65536.
struct Dialog307 {
  platform::Dialog* window = nullptr;
  short mode = 1;
  long radius = 128L << 16, local_contrast = 0, local_brightness = 0;
  slider *radius_slider = nullptr, *contrast_slider = nullptr, *brightness_slider = nullptr;
  bool dragging = false;  // a curve drag is moving: the current colour's mark is off
};
// One instance for the whole program, which lets callbacks without arguments, such as
// ContrastChanged, find the slider values.
Dialog307& D() {
  static Dialog307 d;
  return d;
}
// How the pencil's coordinates show: 0 percent, 1 as 0-255; kept for the run of the program.
bool& cc_freehand_dispmode() {
  static bool mode = true;
  return mode;
}

void SetColour(cairo_t* cr, int n) {
  const uint32_t c = kColours[n];
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}
// Takes two pixels off each side. The drawing expects a 256 by 256 result, so an item at x 10 must
// be 260 wide, giving left 12 and right 268.
Rect GraphRect(const platform::Rect& item) {
  return Rect{short(item.y + 2), short(item.x + 2), short(item.y + item.height - 2),
              short(item.x + item.width - 2)};
}

void DrawCurve(cairo_t* cr, const Rect& g, const cc_rec& c, int colour) {
  SetColour(cr, colour);
  // Output grows upwards: value v lies on row bottom - 1 - v. With top 12 and bottom 268, value 0
  // is on row 267 and 255 on row 12. The added half centres a one-pixel line on its pixels.
  cairo_move_to(cr, g.left + 0.5, g.bottom - 1 - c.curve[0] + 0.5);
  for (int i = 1; i < 256; ++i) cairo_line_to(cr, g.left + i + 0.5, g.bottom - 1 - c.curve[size_t(i)] + 0.5);
  cairo_stroke(cr);
}

// Where the edited channel of the current colour lies on its curve: a 4 x 4 mark from 3 above to
// 1 below the curve's pixel, kept inside the graph.
Rect CurrentColourMark(const Rect& g, const cc_rec& c, short channel) {
  // The channel must be 0, 1 or 2, since 3 would make the shift negative; draw_cc rules out the
  // master curve before calling. With the colour 0x336699, channel 1 shifts by 8 and gives 0x66.
  const int x = int(fore_rgb_color >> (16 - 8 * channel) & 0xFF);
  const int y = g.bottom - 1 - int(c.curve[size_t(x)]);
  // The mark is cut at the graph's edges, not moved inwards: at x 0 it is only two pixels wide.
  return Rect{short(std::max<int>(y - 3, g.top)), short(std::max<int>(g.left + x - 2, g.left)),
              short(std::min<int>(y + 1, g.bottom)), short(std::min<int>(g.left + x + 2, g.right))};
}

void DrawCurrentColourMark(cairo_t* cr, const Rect& g, const cc_rec& c, short channel) {
  const Rect m = CurrentColourMark(g, c, channel);
  SetColour(cr, kCurveColour[channel]);
  cairo_rectangle(cr, m.left, m.top, m.right - m.left, m.bottom - m.top);
  cairo_fill(cr);
}

// Paints from back to front: frame, background, grid, diagonal, curves, then the mark or handles.
// Changing the order would let the background or grid cover the curves.
void draw_cc(cairo_t* cr, const platform::Rect& item) {
  const Rect g = GraphRect(item);
  CorrectionCurvesState& s = correction_curves();
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, 0);
  // The half-pixel offset and the size of 257 put the line on the ring of pixels just outside the
  // graph, leaving all 256 columns and rows free for the curves.
  cairo_rectangle(cr, g.left - 0.5, g.top - 0.5, 257, 257);
  cairo_stroke(cr);
  SetColour(cr, 4);
  cairo_rectangle(cr, g.left, g.top, 256, 256);
  cairo_fill(cr);
  // Each grid line is a pair: dashed grey at 63, 127 or 191, and solid white one pixel further on.
  // The dash has to be cleared before the white line and before everything drawn later.
  for (int at : {63, 127, 191}) {
    const double dash[] = {1.0};
    cairo_set_dash(cr, dash, 1, 0);
    SetColour(cr, 3);
    cairo_move_to(cr, g.left + at + 0.5, g.top);
    cairo_line_to(cr, g.left + at + 0.5, g.bottom);
    cairo_move_to(cr, g.left, g.top + at + 0.5);
    cairo_line_to(cr, g.right, g.top + at + 0.5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    SetColour(cr, 1);
    cairo_move_to(cr, g.left + at + 1.5, g.top);
    cairo_line_to(cr, g.left + at + 1.5, g.bottom);
    cairo_move_to(cr, g.left, g.top + at + 1.5);
    cairo_line_to(cr, g.right, g.top + at + 1.5);
    cairo_stroke(cr);
  }
  // The diagonal is the curve that changes nothing, with output equal to input, as a reference for
  // the others.
  SetColour(cr, 0);
  cairo_move_to(cr, g.left + 0.5, g.bottom - 0.5);
  cairo_line_to(cr, g.left + 255.5, g.top + 0.5);
  cairo_stroke(cr);
  for (int k = 0; k < 4; ++k)
    if (s.curves[size_t(k)]) DrawCurve(cr, g, *s.curves[size_t(k)], kCurveColour[k]);
  // Null when the mode is outside 0 to 3 or that curve is missing, so the mark and the handles
  // below need only one test.
  const cc_rec* edited =
      s.cc_color_mode >= 0 && s.cc_color_mode < 4 ? s.curves[size_t(s.cc_color_mode)] : nullptr;
  if (edited && s.cc_color_mode != kCurveMaster && D().mode != 4 && !D().dragging)
    DrawCurrentColourMark(cr, g, *edited, s.cc_color_mode);
  if (edited && s.cc_color_mode != kCurveMaster && D().mode == 4) {
    SetColour(cr, kCurveColour[s.cc_color_mode]);
    for (int k = 0; k < 5; ++k) {
      // The fifth handle reads entry 255 but is drawn one further right and up. On an unchanged
      // curve that entry is 255, so the handle is centred at 256, 256, in line with the others'
      // spacing of 64.
      const int x = k == 4 ? 256 : kHandleColumns[k], v = edited->curve[size_t(kHandleColumns[k])] + (k == 4);
      cairo_rectangle(cr, g.left + x - 2, g.bottom - 1 - v - 2, 4, 4);
    }
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawSwatch(cairo_t* cr, const platform::Rect& r, int curve) {
  cairo_save(cr);
  SetColour(cr, kCurveColour[curve]);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  // The chosen swatch gets a white frame. A two-pixel line inset by one stays entirely inside the
  // item.
  if (correction_curves().cc_color_mode == curve) {
    SetColour(cr, 1);
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

std::string Coordinate(int n) {
  char text[16];
  if (cc_freehand_dispmode()) std::snprintf(text, sizeof text, "%d", n);
  else std::snprintf(text, sizeof text, "%d%%", n * 100 / 255);
  return text;
}

void DrawText(cairo_t* cr, double x, double y, const std::string& text) {
  platform::drawText(cr, text, x, y, platform::FontSpec{9.0}, 0xFF000000u);
}

void DrawCoords(cairo_t* cr, const platform::Rect& r) {
  const CorrectionCurvesState& s = correction_curves();
  EffectDialogKit& host = effect_dialog_kit();
  cairo_save(cr);
  SetColour(cr, 1);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  SetColour(cr, 3);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  cairo_move_to(cr, r.x, r.y + r.height / 2 + 0.5);
  cairo_line_to(cr, r.x + r.width, r.y + r.height / 2 + 0.5);
  cairo_stroke(cr);
  SetColour(cr, 0);
  const double upper = r.y + r.height / 2 - 5, lower = r.y + r.height - 5;
  if (host.string) {
    DrawText(cr, r.x + 3, upper, host.string(1, kInLabel));
    DrawText(cr, r.x + 3, lower, host.string(1, kOutLabel));
  }
  // While lastfreehandx holds 65535 there is no point to report and only the labels appear.
  // Otherwise the point is taken relative to cc_rect, with the row flipped so that the bottom row
  // reads 0.
  if (s.lastfreehandx != 65535) {
    DrawText(cr, r.x + 20 + 3, upper, Coordinate(s.lastfreehandx - s.cc_rect.left));
    DrawText(cr, r.x + 20 + 3, lower, Coordinate(s.cc_rect.bottom - 1 - s.lastfreehandy));
  }
  cairo_restore(cr);
}

// Picture 2 (coordinates as 0-255) or 3 (as percentages) of the program's resources, centred in
// the toggle; its unit as text when the picture cannot be had.
void DrawUnitToggle(cairo_t* cr, const platform::Rect& r) {
  cairo_save(cr);
  SetColour(cr, 1);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  platform::Surface picture;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const short id = cc_freehand_dispmode() ? kUnitPicture255 : kUnitPicturePercent;
  // The image is decoded before Release because the decoder reads the resource's own bytes. A
  // missing resource or a failed decode leaves the surface empty, which leads to the text below.
  if (platform::ResourceHandle res = store.Get(platform::MakeResType("PICT"), id)) {
    std::string why;
    picture = platform::readPngData(res->data.data(), res->data.size(), "'PICT' " + std::to_string(id), why);
    store.Release(res);
  }
  if (picture.cairoSurface()) {
    cairo_set_source_surface(cr, picture.cairoSurface(), r.x + (r.width - picture.width()) / 2,
                             r.y + (r.height - picture.height()) / 2);
    cairo_paint(cr);
  } else {
    SetColour(cr, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
    cairo_stroke(cr);
    DrawText(cr, r.x + 6, r.y + r.height / 2 + 4, cc_freehand_dispmode() ? "255" : "%");
  }
  cairo_restore(cr);
}

void InvalGraph() {
  if (D().window) D().window->drawItem(kGraph);
}
// Has the signature the column hook needs; the arguments are ignored and the whole graph is
// redrawn.
void InvalColumns(short, short, short) { InvalGraph(); }
void Coords() {
  if (D().window) D().window->drawItem(kCoords);
}

// The edited curve's settings into the sliders (brightness and contrast mode only).
void update_sliders() {
  const CorrectionCurvesState& s = correction_curves();
  if (!D().window || D().mode != 1 || s.cc_color_mode < 0 || s.cc_color_mode > 3) return;
  const cc_rec* c = s.curves[size_t(s.cc_color_mode)];
  if (!c) return;
  // These are the very variables the sliders point at, so storing the converted settings and
  // redrawing is enough to move them.
  D().local_contrast = setting_to_slider(c->contrast);
  D().local_brightness = setting_to_slider(short(c->brightness));
  EffectDialogKit& host = effect_dialog_kit();
  if (host.draw_slider) {
    if (D().contrast_slider) host.draw_slider(D().contrast_slider);
    if (D().brightness_slider) host.draw_slider(D().brightness_slider);
  }
}

// Fields run by channel, then by handle, five to a channel: channel 1, handle 2 is item 27 + 5 + 2
// = 34, and channel 2, handle 4 is 41, the last field.
void put_advanced_itext() {
  platform::Dialog* d = D().window;
  const CorrectionCurvesState& s = correction_curves();
  if (!d) return;
  for (int ch = 0; ch < 3; ++ch)
    for (int k = 0; k < 5; ++k)
      if (s.curves[size_t(ch)])
        d->setItemText(kFirstField + 5 * ch + k, std::to_string(s.curves[size_t(ch)]->advanced[size_t(k)]));
}

// Each field holding an integer from -100 to 100 sets its offset; false when any did not.
bool get_advanced_itext() {
  platform::Dialog* d = D().window;
  CorrectionCurvesState& s = correction_curves();
  if (!d) return false;
  bool all = true;
  for (int ch = 0; ch < 3; ++ch)
    for (int k = 0; k < 5; ++k) {
      const std::string& text = d->itemText(kFirstField + 5 * ch + k);
      char* end = nullptr;
      const long v = std::strtol(text.c_str(), &end, 10);
      // Text such as "12x" fails because parsing stops before its end. Empty text needs its own
      // test, since there the parse also stops at the terminator. A rejected field keeps its
      // earlier offset while the others are still taken.
      if (text.empty() || *end != 0 || v < -100 || v > 100 || !s.curves[size_t(ch)]) {
        all = false;
        continue;
      }
      s.curves[size_t(ch)]->advanced[size_t(k)] = int16_t(v);
    }
  return all;
}

// Which items each mode shows.
bool InMode(int item, short mode) {
  switch (mode) {
    case 1:
      return item == kContrast || item == kBrightness;
    case 2:
      return item >= kRadius && item <= kWhiteButton;
    case 3:
      return item == kCoords || item == kUnitToggle;
    default:
      return item >= kFirstLabel && item <= kLastField;
  }
}

// Hides what only the old mode shows, then reveals the new mode's items. The mode is stored before
// update_sliders, which returns at once unless it is 1. Mode 4 needs its fields refilled because
// the offsets may have changed while they were hidden.
void change_mode(short from, short to) {
  platform::Dialog* d = D().window;
  if (!d) return;
  for (int item = kRadius; item <= kLastField; ++item)
    if (InMode(item, from) && !InMode(item, to)) d->setItemHidden(item, true);
  for (int item = kRadius; item <= kLastField; ++item)
    if (InMode(item, to)) d->setItemHidden(item, false);
  D().mode = to;
  if (to == 4) put_advanced_itext();
  if (to == 1) update_sliders();
  d->draw();
}

// The choice of curve is recorded even without a window; only the name, the sliders and the
// drawing need one.
void new_color_mode(short curve) {
  platform::Dialog* d = D().window;
  correction_curves().cc_color_mode = curve;
  correction_curves().moving_curve = nullptr;
  if (!d) return;
  EffectDialogKit& host = effect_dialog_kit();
  if (host.string) d->setItemText(kCurveName, host.string(1, short(kCurveNames + curve)));
  update_sliders();
  d->draw();
}

void ContrastChanged() { curveproc(int32_t(D().local_contrast), true); }
void BrightnessChanged() { curveproc(int32_t(D().local_brightness), false); }

// Returns null when the kit has no readout slider, which cc_dialog treats as failure. The change
// callback may be null, as it is for the radius.
slider* MakeSlider(platform::Dialog& d, int item, long* value, long min, long max, long step, short title,
                   void (*change)(), short readout) {
  EffectDialogKit& host = effect_dialog_kit();
  ::Rect bounds = effect_slider_bounds(d, item, title, "99.00");
  const std::string text = effect_slider_title(title);
  if (!host.make_slider_readout) return nullptr;
  return host.make_slider_readout(&bounds, min, max, value, &d, change, text.c_str(), step, readout);
}

void corr_slider_cleanup() {
  EffectDialogKit& host = effect_dialog_kit();
  for (slider** s : {&D().radius_slider, &D().contrast_slider, &D().brightness_slider}) {
    if (*s && host.dispose_slider) host.dispose_slider(*s);
    *s = nullptr;
  }
}

// Redraws the document through the current tables as well as the whole dialog. The drags call this
// only once they end and use InvalGraph while moving.
void InvalImage() {
  redraw_for_transfer();
  if (D().window) D().window->draw();
}

// A press in the graph, by mode.
void GraphPress(platform::Dialog& d, Point press, uint16_t modifiers) {
  CorrectionCurvesState& s = correction_curves();
  EffectDialogKit& host = effect_dialog_kit();
  const short mode = D().mode;
  if (mode == 1 || !host.track_press) return;
  if (mode == 3) {
    CCursor::set_cursor(kPencilCursor);
    if (!freehanddown(press, modifiers)) return;
    Point last = freehandpin(press);
    bool first = true;
    host.track_press(&d, [&](Point where) {
      // The first report is dropped because freehanddown has already dealt with the press itself.
      if (first) {
        first = false;
        return;
      }
      where = freehandpin(where);
      // Within one column a single spot is enough. Across columns a line joins the last point to
      // this one, so a fast movement leaves no gaps between reports.
      if (where.h == last.h) {
        if (where.v != last.v) freehandspot(s.cc_color_mode, where.h, where.v, false);
      } else {
        freehandline(s.cc_color_mode, last, where);
      }
      last = where;
      s.lastfreehandx = uint16_t(where.h);
      s.lastfreehandy = uint16_t(where.v);
      Coords();
      InvalGraph();
    });
    if (s.freehandchanged) {
      comp_screen_transfer();
      test_unity_transfer();
      InvalImage();
    }
    return;
  }
  // What comes back in hit depends on the mode: a curve index from 0 to 255 when dragging the
  // curve, a handle number from 0 to 4 in mode 4.
  short hit = 0;
  if (!pick_curve(press, &hit, mode == 4)) {
    CCursor::set_cursor(kMissCursor);
    return;
  }
  CCursor::set_cursor(kGrabCursor);
  cc_rec* c = s.curves[size_t(s.cc_color_mode)];
  if (mode == 2) {
    // Rounds the fixed-point radius to a whole number: 128.5 is 8421376, and adding 32768 before
    // the shift gives 129. The clamp keeps it from 1 to 256.
    s.moving_radius = short(std::clamp<long>((D().radius + 32768) >> 16, 1, 256));
    // Read before the drag alters the curve, so each movement is measured from the value at the
    // press and the steps do not add up.
    const uint16_t grabbed = c->curve[size_t(hit)];
    save_moving_curve(s.cc_color_mode, c, hit);
    short lastv = -1;
    D().dragging = true;
    host.track_press(&d, [&](Point where) {
      // Only the row matters here, so sideways movement is skipped. Starting lastv at -1 lets the
      // first report within the graph through.
      if (where.v == lastv) return;
      lastv = where.v;
      distort_curve(drag_delta_for_row(where.v, grabbed), s.min_moving_index, s.max_moving_index, true);
      InvalGraph();
    });
    // Cleared before the final redraw below, which brings the current colour's mark back.
    D().dragging = false;
  } else {
    const short k = hit, column = kHandleColumns[k];
    const short channel = s.cc_color_mode;
    short lastv = -1;
    host.track_press(&d, [&](Point where) {
      if (where.v == lastv) return;
      lastv = where.v;
      // Counts rows above the diagonal at the handle's column, 64 rows making 25 percent. With
      // bottom 268, column 128 and the pointer on row 107, delta is 32 and 32 * 25 / 64 gives 12.
      const int delta = (s.cc_rect.bottom - where.v) - column - 1;
      const int percent = std::clamp(delta * 25 / 64, -100, 100);
      // Several rows can give the same percentage, so the curve and the field are updated only
      // when it changes.
      if (percent == c->advanced[size_t(k)]) return;
      c->advanced[size_t(k)] = int16_t(percent);
      advanced_update(channel);
      d.setItemText(kFirstField + 5 * channel + k, std::to_string(percent));
      InvalGraph();
    });
  }
  test_unity_transfer();
  InvalImage();
}

// The cursor over the dialog at `at` (its own coordinates) while nothing else happens: the pencil
// over the graph in pencil mode (the coordinates following the pinned point), the grab cursor
// over the curve or a handle in the drag and advanced modes and cursor 2 beside it there, the
// arrow elsewhere. True over the graph, where the dialog's own cursor must not replace it.
bool FollowPointer(platform::Dialog& d, Point at) {
  CorrectionCurvesState& s = correction_curves();
  const platform::Rect pin = d.itemRect(kGraph);
  const bool over = at.h >= pin.x && at.h < pin.x + pin.width && at.v >= pin.y && at.v < pin.y + pin.height;
  const short mode = D().mode;
  int cursor = CCursor::kArrow;
  if (over && mode == 3) {
    cursor = kPencilCursor;
    const Point pinned = freehandpin(at);
    if (pinned.h != s.lastfreehandx || pinned.v != s.lastfreehandy) {
      s.lastfreehandx = uint16_t(pinned.h);
      s.lastfreehandy = uint16_t(pinned.v);
      Coords();
    }
  } else if (over && (mode == 2 || mode == 4)) {
    short hit = 0;
    cursor = pick_curve(at, &hit, mode == 4) ? kGrabCursor : kMissCursor;
  }
  // Idle events come here too, so the cursor is set only when it differs from the current one.
  if (CCursor::current() != cursor) CCursor::set_cursor(cursor);
  return over;
}

// The effects' modal loop with the pointer followed while it moves over the dialog.
int ModalFollowingPointer(platform::Dialog& d) {
  const platform::ModalFilter keys = StandardModalFilter();
  return d.modal([&keys](platform::Dialog& dd, platform::Event& e, int& hit) {
    if (e.type == platform::EventType::MouseMoved || e.type == platform::EventType::Null) {
      const platform::Rect content = dd.contentBounds();
      // Event positions are made relative to the dialog's content before use. Only a mouse move
      // over the graph is consumed; an idle event updates the cursor and still goes on to the
      // standard filter.
      if (FollowPointer(dd, Point{short(e.where.y - content.y), short(e.where.x - content.x)}) &&
          e.type == platform::EventType::MouseMoved) {
        hit = 0;
        return true;
      }
    }
    // The modal loop returns just an item number, so the position and modifiers are saved here for
    // cc_dialog to read afterwards. Shift becomes 0x0200 and Alt 0x0800, the bit that kOptionKey
    // tests. The event itself still goes to the standard filter.
    if (e.type == platform::EventType::MouseDown) {
      const platform::Rect content = dd.contentBounds();
      effect_dialogs_state().last_press = platform::Point{e.where.x - content.x, e.where.y - content.y};
      effect_dialogs_state().last_modifiers = uint16_t(((e.modifiers & platform::kShift) ? 0x0200 : 0) |
                                                       ((e.modifiers & platform::kAlt) ? 0x0800 : 0));
    }
    return keys(dd, e, hit);
  });
}

// The sliders and the pop-up are released while D().window is still set, since popup_terminate
// takes it. Clearing the hooks stops the curve code from calling into a dialog that is gone.
void Close() {
  EffectDialogKit& host = effect_dialog_kit();
  corr_slider_cleanup();
  if (D().window && host.popup_terminate) host.popup_terminate(D().window);
  if (host.modal_menu_state) host.modal_menu_state(false);
  correction_curves().graph = CurveGraphHooks{};
  D().window = nullptr;
  host_menu_update();
}

}  // namespace

bool cc_dialog() {
  EffectDialogKit& host = effect_dialog_kit();
  // A window already set means the dialog is open, and a second one would overwrite the state in
  // D().
  if (!host.load_dialog || !host.modal_dialog || D().window) return false;
  // The mode pop-up's menu is listed before the dialog looks it up.
  platform::MenuList::instance().load(kModeMenu, platform::MenuList::Placement::Off);
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kCorrectColorsDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  Dialog307& st = D();
  st.window = &d;
  st.mode = 1;
  st.local_contrast = st.local_brightness = 0;
  CorrectionCurvesState& s = correction_curves();
  // The radius carries over from the last use, unlike the mode and the two slider values, which
  // start afresh. The shift turns the whole number into 16.16 fixed point.
  st.radius = long(s.moving_radius) << 16;
  s.cc_color_mode = kCurveMaster;
  const platform::Rect graph = d.itemRect(kGraph);
  // Presses and coordinates are measured against this rectangle, so it must match the one draw_cc
  // derives from the same item.
  s.cc_rect = GraphRect(graph);
  s.graph = CurveGraphHooks{InvalColumns, InvalGraph, update_sliders, Coords};

  // The item rectangles are copied into the callbacks once, so the drawing relies on these items
  // keeping their places while the dialog is open.
  d.setUserItemDraw(kGraph, [graph](platform::Dialog&, int, cairo_t* cr) { draw_cc(cr, graph); });
  for (int k = 0; k < 4; ++k) {
    const platform::Rect r = d.itemRect(kFirstSwatch + k);
    d.setUserItemDraw(kFirstSwatch + k,
                      [r, k](platform::Dialog&, int, cairo_t* cr) { DrawSwatch(cr, r, k); });
  }
  const platform::Rect coords = d.itemRect(kCoords), toggle = d.itemRect(kUnitToggle);
  d.setUserItemDraw(kCoords, [coords](platform::Dialog&, int, cairo_t* cr) { DrawCoords(cr, coords); });
  d.setUserItemDraw(kUnitToggle,
                    [toggle](platform::Dialog&, int, cairo_t* cr) { DrawUnitToggle(cr, toggle); });
  for (int item : {kRadius, kContrast, kBrightness})
    d.setUserItemDraw(item, [](platform::Dialog&, int it, cairo_t*) {
      // Looked up at each draw because the callbacks are installed before the sliders exist; a
      // slider not made yet is skipped.
      slider* sl = it == kRadius     ? D().radius_slider
                   : it == kContrast ? D().contrast_slider
                                     : D().brightness_slider;
      if (sl && effect_dialog_kit().draw_slider) effect_dialog_kit().draw_slider(sl);
    });
  // Runs from 1 to 256 in whole steps and has no change callback, because the loop reads the
  // radius after tracking. The next two call curveproc through theirs.
  st.radius_slider = MakeSlider(d, kRadius, &st.radius, 1L << 16, 256L << 16, 1L << 16, kRadiusTitle, nullptr,
                                kReadoutTwoDecimals);
  st.contrast_slider = MakeSlider(d, kContrast, &st.local_contrast, -65536, 65536, FixRatio(1, 100),
                                  kContrastTitle, ContrastChanged, kReadoutPercent);
  st.brightness_slider = MakeSlider(d, kBrightness, &st.local_brightness, -65536, 65536, FixRatio(1, 100),
                                    kBrightnessTitle, BrightnessChanged, kReadoutPercent);
  if (!st.radius_slider || !st.contrast_slider || !st.brightness_slider) {
    host_stop_alert(kAlertEffectOutOfMemory);
    Close();
    return false;
  }
  popup_record mode_popup{};
  // The pop-up is given the address of st.mode and mode_popup is used again on each response, so
  // both must last as long as the loop.
  if (host.popup_install) host.popup_install(&mode_popup, &d, kModePopup, kModeMenu, &st.mode);
  if (host.resize_popup) host.resize_popup(&mode_popup);
  for (int item = kRadius; item <= kLastField; ++item) d.setItemHidden(item, !InMode(item, 1));
  if (host.string) d.setItemText(kCurveName, host.string(1, short(kCurveNames + kCurveMaster)));
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  for (;;) {
    // Kept because the pop-up can write the new mode into st.mode before change_mode runs, and
    // change_mode needs the old one to know what to hide.
    const short before = st.mode;
    const int item = ModalFollowingPointer(d);
    // Cancel and OK differ here only in the result: neither puts the curves back, so the caller
    // has to act on false.
    if (item == 0 || item == kCancel) {
      Close();
      return false;
    }
    if (item == kOk) {
      Close();
      return true;
    }
    const platform::Point at = effect_dialogs_state().last_press;
    const Point press{short(at.y), short(at.x)};
    if (item == kGraph) {
      GraphPress(d, press, effect_dialogs_state().last_modifiers);
    } else if (item == kModePopup) {
      if (host.popup_respond) host.popup_respond(&mode_popup);
      if (st.mode != before) change_mode(before, st.mode);
    } else if (item >= kFirstSwatch && item < kFirstSwatch + 4) {
      new_color_mode(short(item - kFirstSwatch));
    } else if (item == kReset) {
      reset_to_normal();
      if (st.mode == 4) put_advanced_itext();
      update_sliders();
      InvalImage();
    } else if (item == kRadius || item == kContrast || item == kBrightness) {
      slider* sl = item == kRadius     ? st.radius_slider
                   : item == kContrast ? st.contrast_slider
                                       : st.brightness_slider;
      if (host.track_slider) host.track_slider(sl, nullptr);
      // The radius only affects the next drag, so it is just stored. Contrast and brightness apply
      // their final value to the curve once more.
      if (item == kRadius) s.moving_radius = short(std::clamp<long>((st.radius + 32768) >> 16, 1, 256));
      else (item == kContrast ? ContrastChanged : BrightnessChanged)();
      InvalGraph();
      test_unity_transfer();
    } else if (item == kAuto) {
      // The points are redrawn only when the call reports success; the image is redrawn either
      // way.
      if (auto_black_white_set()) draw_black_white_points();
      InvalImage();
    } else if (item == kBlackButton || item == kWhiteButton) {
      uint32_t& point = item == kBlackButton ? s.black_point : s.white_point;
      // With Option held, the stored point goes to pick_current_colour. A plain press works the
      // other way and stores the current colour, cut to its 24 colour bits, as the black or white
      // point.
      if (effect_dialogs_state().last_modifiers & kOptionKey) {
        palettes::pick_current_colour(point);
      } else {
        point = fore_rgb_color & 0x00FFFFFF;
        draw_black_white_points();
        InvalImage();
      }
    } else if (item == kUnitToggle) {
      cc_freehand_dispmode() = !cc_freehand_dispmode();
      d.drawItem(kUnitToggle);
      Coords();
    } else if (item >= kFirstField && item <= kLastField) {
      // The result is ignored on purpose of live typing: a lone "-" is no number yet, and the
      // remaining fields still count. The update takes -1 and not one channel, since fields of all
      // three were read.
      get_advanced_itext();
      advanced_update(-1);
      test_unity_transfer();
      InvalGraph();
    }
  }
}
