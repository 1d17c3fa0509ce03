/*
 * Draws the outlines, anchors and wings of bezier shapes over a window, and computes the areas to
 * repaint when they change. shapes_update walks the canvas's layer list, bup_proc and bup2_proc
 * descend into groups and subshapes, and draw_a_curve and draw_slope map 16.16 picture coordinates
 * to the window. Curves and wing lines pass through one shared pen, opened with begin_pen and
 * closed with end_pen, while handles are drawn as pixel rows without it. A curve that leaves the
 * content rectangle goes through the clipper, which shares the same static state, so two lines
 * cannot be under way at once.
 */
#include "docwindow/shapetools/ShapeDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "docwindow/view/TsryEditArea.h"
#include "palettes/layers/InfoReadout.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeBounds.h"
#include "shapes/ShapeMemory.h"
#include "shapes/ShapePrefs.h"
#include "shapes/ShapesState.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;

// Where the pen draws: into the window's exclusive-or overlay, into its pixels in a colour, or
// (the clipper's tests) into a list of polylines.
struct Pen {
  // Null between end_pen and the next begin_pen; flush_line then drops the line unless it is
  // recording.
  TsryEditArea* area = nullptr;
  bool xor_form = false;
  uint32_t colour = kBlack;
  std::vector<WindowPoint> line;  // the polyline under way, window points
  std::vector<std::vector<WindowPoint>>* record = nullptr;
};

// The clipper's state, reset for each polyline.
struct ClipState {
  // Left, top, right, bottom in 16.16. A point exactly on an edge counts as inside.
  int32_t window_bounds[4] = {0, 0, 0, 0};
  // Outcode of the previous point: 1 left, 2 right, 4 above, 8 below, added for a corner, 0
  // inside.
  short ozone_bits = 0;
  // The previous point as it was given, before clipping, so the next segment keeps its true slope.
  int32_t oxfrac = 0, oyfrac = 0;
  bool any_poly = false;
};

// The display's state between calls: the pen, the clipper, the points shown in the Info palette.
struct DisplayState {
  Pen pen;
  ClipState clip;
  // Horizontal first, then vertical, in 16.16. The extreme start value lets the first real point
  // count as a change.
  int32_t dig_point[2] = {INT32_MIN, INT32_MIN};
  int32_t sel_dig_point[2] = {INT32_MIN, INT32_MIN};
  int32_t qc_dig_point[2] = {INT32_MIN, INT32_MIN};
};
DisplayState& display_state() {
  static DisplayState state;
  return state;
}

// The image rectangle is relative to the window's content, so the content origin is added to get
// surface pixels. With origin (8, 30) and an image from (16, 0) to (216, 100), the clip starts at
// (24, 30) and measures 200 by 100.
platform::Rect surface_clip(TsryEditArea* area) {
  Rect const image = area->GetImageRect();
  platform::Point const origin = platform::contentOrigin(*area->GetWindow());
  return {origin.x + image.left, origin.y + image.top, image.right - image.left, image.bottom - image.top};
}

void paint_pixel(platform::Surface& surface, platform::Rect const& clip, int x, int y, uint32_t rgb) {
  if (x < clip.x || y < clip.y || x >= clip.x + clip.width || y >= clip.y + clip.height) return;
  // The clip may reach past the surface; without this test row(y)[x] could write outside the pixel
  // memory.
  if (x < 0 || y < 0 || x >= surface.width() || y >= surface.height()) return;
  surface.row(y)[x] = 0xff000000u | (rgb & 0xffffff);
}

// The pixels of the line from a to b, both ends included.
template <typename Fn>
void each_line_pixel(WindowPoint a, WindowPoint b, Fn const& fn) {
  // Integer error stepping, with dy kept negative so that one error term serves both axes. From
  // (0, 0) to (3, 1) it visits (0,0), (1,0), (2,1), (3,1). When both ends are equal it calls fn
  // once.
  int const dx = std::abs(b.h - a.h), dy = -std::abs(b.v - a.v);
  int const sx = a.h < b.h ? 1 : -1, sy = a.v < b.v ? 1 : -1;
  int err = dx + dy, x = a.h, y = a.v;
  for (;;) {
    fn(x, y);
    if (x == b.h && y == b.v) return;
    int const e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Puts the polyline under way on the screen (or into the record) and starts none.
void flush_line() {
  // The swap empties the pen before any of the returns below, so no path leaves old points for the
  // next line. A lone point is discarded.
  std::vector<WindowPoint> line;
  line.swap(display_state().pen.line);
  if (line.size() < 2) return;
  if (display_state().pen.record) {
    display_state().pen.record->push_back(line);
    return;
  }
  if (!display_state().pen.area || !display_state().pen.area->GetWindow()) return;
  platform::Window& window = *display_state().pen.area->GetWindow();
  platform::Point const origin = platform::contentOrigin(window);
  platform::Rect const clip = surface_clip(display_state().pen.area);
  // The whole polyline goes over in one call: in exclusive-or form, a joint drawn separately by
  // two segments would cancel itself.
  if (display_state().pen.xor_form) {
    std::vector<platform::Point> points;
    points.reserve(line.size());
    for (WindowPoint p : line) points.push_back({origin.x + p.h, origin.y + p.v});
    window.overlay().drawPolyline(points, false, clip);
    return;
  }
  platform::Surface& surface = window.surface();
  for (std::size_t i = 0; i + 1 < line.size(); ++i)
    each_line_pixel(line[i], line[i + 1], [&](int x, int y) {
      paint_pixel(surface, clip, origin.x + x, origin.y + y, display_state().pen.colour);
    });
  surface.markDirty();
}

// Leftover points are cleared, not drawn. The record pointer is left alone, so a recording
// continues across pens.
void begin_pen(TsryEditArea* area, bool xor_form, uint32_t colour) {
  display_state().pen.area = area;
  display_state().pen.xor_form = xor_form;
  display_state().pen.colour = xor_form ? kBlack : colour;
  display_state().pen.line.clear();
}

void end_pen() {
  // The flush must come before the area is cleared, or the last polyline would have no window to
  // go to.
  flush_line();
  display_state().pen.area = nullptr;
  display_state().pen.colour = kBlack;
}

// Rounds halves upward: 1.5 gives 2 and -0.5 gives 0. The 64-bit sum keeps values near INT32_MAX
// from overflowing.
int round_fixed(int32_t v) { return int((int64_t(v) + 0x8000) >> 16); }

// Moves (x, y) along the segment towards (ox, oy) onto the side its outcode crosses.
void clip_end(int32_t const* r, short code, double ox, double oy, double& x, double& y) {
  // Handles one side per call; a corner needs a second call with a fresh outcode. The other end
  // must not share this side, which also keeps the divisor from being zero. The dependent
  // coordinate is computed first because it needs the old one: from (-10, 0) towards (10, 20) with
  // left edge 0, y becomes 10, then x becomes 0.
  if (code & 1) {
    y = oy + (y - oy) * (r[0] - ox) / (x - ox);
    x = r[0];
  } else if (code & 2) {
    y = oy + (y - oy) * (r[2] - ox) / (x - ox);
    x = r[2];
  } else if (code & 4) {
    x = ox + (x - ox) * (r[1] - oy) / (y - oy);
    y = r[1];
  } else if (code & 8) {
    x = ox + (x - ox) * (r[3] - oy) / (y - oy);
    y = r[3];
  }
}

short outcode_of(int32_t const* r, double x, double y) {
  short code = 0;
  if (x < r[0]) code |= 1;
  else if (x > r[2]) code |= 2;
  if (y < r[1]) code |= 4;
  else if (y > r[3]) code |= 8;
  return code;
}

// A handle's pixels, by rows (a filled square or oval) or around its edge (a frame).
void handle_rows(Rect const& r, short style, std::vector<std::vector<WindowPoint>>& rows) {
  rows.clear();
  // Rect's right and bottom are exclusive; the rows use the last pixel inside.
  int const left = r.left, top = r.top, right = r.right - 1, bottom = r.bottom - 1;
  if (style == kAnchorHandle) {
    rows.push_back({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
    return;
  }
  double const cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  double const rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  for (int y = top; y <= bottom; ++y) {
    int a = left, b = right;
    if (style == kWingHandle && ry > 0) {
      // Each row is measured at its pixel centre. In a 7 by 7 box at 0 the top row has a half
      // width of about 1.8 and covers pixels 2 to 4, while the middle row covers 0 to 6.
      double const dy = (y + 0.5 - cy) / ry;
      double const half = rx * std::sqrt(std::max(0.0, 1 - dy * dy));
      a = int(std::lround(cx - half));
      b = int(std::lround(cx + half)) - 1;
      // A very thin row can round to nothing; it keeps one pixel at the centre instead.
      if (b < a) a = b = int(std::floor(cx));
    }
    rows.push_back({{a, y}, {b, y}});
  }
}

// Draws the rows: exclusive-or each as its own polyline (a one-pixel row too), or painted.
void draw_rows(TsryEditArea* area, std::vector<std::vector<WindowPoint>> const& rows, bool xor_form,
               uint32_t colour) {
  platform::Window* window = area ? area->GetWindow() : nullptr;
  if (!window) return;
  platform::Point const origin = platform::contentOrigin(*window);
  platform::Rect const clip = surface_clip(area);
  for (auto const& row : rows) {
    if (xor_form) {
      std::vector<platform::Point> points;
      for (WindowPoint p : row) points.push_back({origin.x + p.h, origin.y + p.v});
      // A frame's closing point repeats its first: drawn open, each pixel once.
      if (points.size() == 2 && points[0] == points[1]) points.pop_back();
      window->overlay().drawPolyline(points, false, clip);
    } else {
      platform::Surface& surface = window->surface();
      for (std::size_t i = 0; i + 1 < row.size(); ++i)
        each_line_pixel(row[i], row[i + 1], [&](int x, int y) {
          paint_pixel(surface, clip, origin.x + x, origin.y + y, colour);
        });
    }
  }
  if (!xor_form) window->surface().markDirty();
}

void fill_rect(TsryEditArea* area, Rect const& r, uint32_t colour) {
  std::vector<std::vector<WindowPoint>> rows;
  // A style that is neither the frame nor the oval gives full-width rows, so the selected-anchor
  // style serves as a plain fill.
  handle_rows(r, kSelectedAnchor, rows);
  draw_rows(area, rows, false, colour);
}

// Needs an open pen: the caller wraps it in begin_pen and end_pen.
void line_between(TsryEditArea* area, int32_t const* from, int32_t const* to) {
  int32_t a[2] = {from[0], from[1]}, b[2] = {to[0], to[1]}, wa[2], wb[2];
  area->picture_fixed_to_window_fixed(a, wa);
  area->picture_fixed_to_window_fixed(b, wb);
  zMoveTo(wa[0], wa[1]);
  zLineTo(wb[0], wb[1]);
}

// Compares after mapping to window pixels, so the answer depends on the zoom: points a fraction of
// a pixel apart can count as the same.
bool same_window_point(TsryEditArea* area, int32_t const* a, int32_t const* b) {
  int32_t pa[2] = {a[0], a[1]}, pb[2] = {b[0], b[1]};
  Point wa{}, wb{};
  area->picture_fixed_to_window_point(pa, &wa);
  area->picture_fixed_to_window_point(pb, &wb);
  return wa.h == wb.h && wa.v == wb.v;
}

// One wing: the line from its anchor, and its handle unless it lies on the anchor.
void draw_wing(TsryEditArea* area, int32_t const* anchor, int32_t const* wing, bool xor_form) {
  begin_pen(area, xor_form, shape_overlay_look().wing_color);
  line_between(area, wing, anchor);
  end_pen();
  if (!same_window_point(area, anchor, wing)) draw_hotspot(area, wing, kWingHandle, xor_form);
}

// The kind test must come before the static cast, which checks nothing itself. Null and other
// kinds give null.
cruiser_group* group_of(cruiser* c) {
  return c && kind_of(c).group ? static_cast<cruiser_group*>(c) : nullptr;
}
shape* as_shape(cruiser* c) { return c && kind_of(c).shape_item ? static_cast<shape*>(c) : nullptr; }

// Outline and anchors of one outline (the shape's own or a member's); `owner` gives the fill,
// stroke and selected state.
void draw_outline(TsryEditArea* area, shape* s, shape const* owner) {
  if (!s->has_points()) return;
  bool const selected = owner->selected;
  if (!shape_outlined(owner)) return;
  short const n = s->point_count;
  control_point const* cp = s->points.data();
  // A path of n points has n - 1 curves, plus one from last to first when closed. With four points
  // that is 0-1, 1-2, 2-3 and then 3-0.
  for (short i = 0; i + 1 < n; ++i) draw_a_curve(area, &cp[i], &cp[i + 1], false);
  if (!s->is_open_path() && n > 1) draw_a_curve(area, &cp[n - 1], &cp[0], false);
  if (!selected) return;
  // Runs after all the curves so that the handles lie on top of them.
  for (short i = 0; i < n; ++i) {
    // The first point has a predecessor only on a closed path with more than one point, namely the
    // last point.
    control_point const* prev = i > 0 ? &cp[i - 1] : (!s->is_open_path() && n > 1 ? &cp[n - 1] : nullptr);
    draw_slope(area, &cp[i], prev, false);
  }
}

// The box of the outline and wings, 16.16; false when the shape has none.
bool wing_box(shape* s, int32_t* box) {
  int32_t wings[4];
  if (!s->has_points() || !shape_wing_rect(s, wings)) return false;
  // Left, top, right, bottom. fixed_bounds is read as it stands; bezier_shape_rect calls
  // shape_bounds beforehand.
  box[0] = std::min(s->fixed_bounds[0], wings[0]);
  box[1] = std::min(s->fixed_bounds[1], wings[1]);
  box[2] = std::max(s->fixed_bounds[2], wings[2]);
  box[3] = std::max(s->fixed_bounds[3], wings[3]);
  return true;
}

// The window rectangle of a 16.16 picture box: its four corners mapped, rounded outward, grown.
Rect window_box(TsryEditArea* area, int32_t const* box, short grow) {
  int32_t const corners[4][2] = {{box[0], box[1]}, {box[2], box[1]}, {box[2], box[3]}, {box[0], box[3]}};
  // Taking the extremes of all four corners keeps the box correct even if the mapping flips or
  // turns the axes.
  int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
  for (auto const& c : corners) {
    int32_t in[2] = {c[0], c[1]}, out[2];
    area->picture_fixed_to_window_fixed(in, out);
    l = std::min<int64_t>(l, out[0]);
    t = std::min<int64_t>(t, out[1]);
    r = std::max<int64_t>(r, out[0]);
    b = std::max<int64_t>(b, out[1]);
  }
  auto floor16 = [](int64_t v) { return int(v >> 16); };
  auto ceil16 = [](int64_t v) { return int((v + 0xffff) >> 16); };
  // Keeps the result within a short; a plain narrowing of a far-off coordinate would wrap round to
  // the other side.
  auto clamp = [](int v) { return short(std::clamp(v, -32000, 32000)); };
  return Rect{clamp(floor16(t) - grow), clamp(floor16(l) - grow), clamp(ceil16(b) + grow),
              clamp(ceil16(r) + grow)};
}

void show_point(int32_t* shown, int32_t const* point) {
  // An unchanged point returns here, so the palette is not updated on every repeated call.
  if (shown[0] == point[0] && shown[1] == point[1]) return;
  shown[0] = point[0];
  shown[1] = point[1];
  // Point takes vertical first, so the coordinates are swapped here, each rounded to the nearest
  // whole pixel.
  palettes::InfoPal_SetMousePt(
      Point{short((int64_t(point[1]) + 0x8000) >> 16), short((int64_t(point[0]) + 0x8000) >> 16)});
  palettes::update_void_dispatcher(367, false);
}

}  // namespace

// Read from the preferences on every call, so a changed colour or handle size applies from the
// next drawing.
ShapeOverlayLook shape_overlay_look() {
  shapes_prefs const& prefs = shapes_preferences;
  return ShapeOverlayLook{prefs.tool_flags, prefs.artwork_color, prefs.selected_point_color,
                          prefs.wing_color};
}

bool pt_in_hotspot(int32_t one_pixel, int32_t const* point, int32_t const* hot) {
  // The reach is a square of five screen pixels each way, in picture units, so it feels the same
  // at any zoom. A distance of exactly five pixels is already outside.
  int64_t const reach = int64_t(one_pixel) * 5;
  return std::llabs(int64_t(point[0]) - hot[0]) < reach && std::llabs(int64_t(point[1]) - hot[1]) < reach;
}

bool shape_pt_in_hotspot(TsryEditArea const* area, int32_t const* point, int32_t const* hot) {
  return area && pt_in_hotspot(area->one_pixel(), point, hot);
}

Rect hotspot_rect(short h, short v, short style, bool large) {
  // Sizes are 7 by 7 for a large wing handle, 5 by 5 for other large ones and 4 by 4 for small
  // ones. At h 10, v 20 the large wing handle covers columns 7 to 13 and rows 17 to 23.
  if (style == kWingHandle && large) return Rect{short(v - 3), short(h - 3), short(v + 4), short(h + 4)};
  if (large) return Rect{short(v - 2), short(h - 2), short(v + 3), short(h + 3)};
  return Rect{short(v - 2), short(h - 2), short(v + 2), short(h + 2)};
}

Point hotspot_window_point(TsryEditArea const* area, int32_t const* point, bool large) {
  int32_t p[2] = {point[0], point[1]};
  // A small handle is four pixels wide and has no middle pixel: it reaches two to the left but one
  // to the right. The point is moved by half a screen pixel before mapping to allow for that.
  if (!large) {
    int32_t const half = area->one_pixel() / 2;
    p[0] += half;
    p[1] += half;
  }
  Point w{};
  area->picture_fixed_to_window_point(p, &w);
  return w;
}

void draw_hotspot(TsryEditArea* area, int32_t const* point, short style, bool xor_form) {
  if (!area || !area->GetWindow()) return;
  ShapeOverlayLook const look = shape_overlay_look();
  bool const large = (look.tool_flags & kLargeHandles) != 0;
  Point const w = hotspot_window_point(area, point, large);
  Rect const r = hotspot_rect(w.h, w.v, style, large);
  std::vector<std::vector<WindowPoint>> rows;
  handle_rows(r, style, rows);
  // Only the rows are inverted, with no white fill, so the same call made again removes the
  // handle.
  if (xor_form) {
    draw_rows(area, rows, true, kBlack);
    return;
  }
  if (style == kAnchorHandle) {
    // The white fill covers the whole rectangle, edge included, so the frame has to be painted
    // after it.
    fill_rect(area, r, kWhite);
    draw_rows(area, rows, false, look.artwork_color);
  } else {
    draw_rows(area, rows, false, style == kSelectedAnchor ? look.selected_point_color : look.wing_color);
  }
}

void draw_slope(TsryEditArea* area, control_point const* cp, control_point const* prev, bool xor_form) {
  if (!area || !cp) return;
  // A record holds both wings of the curve that leaves it, so the wing arriving at this anchor is
  // wing2 of the previous record, and that record's flag decides whether it shows. The anchor is
  // drawn last, on top of the wing lines.
  if (prev && (prev->flags & kWingsShown)) draw_wing(area, cp->anchor, prev->wing2, xor_form);
  if (cp->flags & kWingsShown) draw_wing(area, cp->anchor, cp->wing1, xor_form);
  draw_hotspot(area, cp->anchor, (cp->flags & kAnchorSelected) ? kSelectedAnchor : kAnchorHandle, xor_form);
}

void draw_a_curve(TsryEditArea* area, control_point const* cp, control_point const* next, bool xor_form) {
  if (!area || !cp || !next) return;
  int32_t in[4][2] = {{cp->anchor[0], cp->anchor[1]},
                      {cp->wing1[0], cp->wing1[1]},
                      {cp->wing2[0], cp->wing2[1]},
                      {next->anchor[0], next->anchor[1]}};
  int32_t w[4][2];
  for (int i = 0; i < 4; ++i) area->picture_fixed_to_window_fixed(in[i], w[i]);
  Rect const content = area->GetContentRect();
  // The right and bottom limits stop half a pixel short because round_fixed rounds up from there:
  // with right 200 the limit is 199.5, and anything below it lands in column 199 or less.
  int32_t const rect[4] = {int32_t(content.left) << 16, int32_t(content.top) << 16,
                           (int32_t(content.right) << 16) - 0x8000, (int32_t(content.bottom) << 16) - 0x8000};
  // A bezier curve stays within the hull of its four control points, so if all four are inside, no
  // part of it needs clipping.
  bool inside = true;
  for (auto const& p : w)
    if (p[0] < rect[0] || p[0] > rect[2] || p[1] < rect[1] || p[1] > rect[3]) inside = false;
  // The result lands in the shared bezarray and bezcount, which must be used up before the next
  // evaluation. An empty result returns before the pen is opened.
  bezeval_t(w[0], w[1], w[2], w[3], 0x10000);
  if (bezcount <= 0) return;
  begin_pen(area, xor_form, shape_overlay_look().artwork_color);
  if (inside) {
    zMoveTo(bezarray[0].x, bezarray[0].y);
    for (int i = 1; i < bezcount; ++i) zLineTo(bezarray[i].x, bezarray[i].y);
  } else {
    reset_clip_state(rect);
    clip_firstpoint(bezarray[0].x, bezarray[0].y);
    for (int i = 1; i < bezcount; ++i) clip_nextpoint(bezarray[i].x, bezarray[i].y);
  }
  end_pen();
}

void zMoveTo(int32_t x, int32_t y) {
  // Every move ends the polyline under way, which is how a clipped curve breaks into separate
  // pieces.
  flush_line();
  display_state().pen.line.push_back({round_fixed(x), round_fixed(y)});
}

void zLineTo(int32_t x, int32_t y) {
  // Without a preceding move the point is entered twice, giving flush_line the two points it needs
  // to draw a single pixel.
  if (display_state().pen.line.empty()) display_state().pen.line.push_back({round_fixed(x), round_fixed(y)});
  display_state().pen.line.push_back({round_fixed(x), round_fixed(y)});
}

short clip_outcode(int32_t const* rect, int32_t x, int32_t y) { return outcode_of(rect, x, y); }

// Must run before clip_firstpoint for each polyline. The rectangle is copied, so the caller's
// array need not outlive the call.
void reset_clip_state(int32_t const* rect) {
  display_state().clip = ClipState{};
  std::copy(rect, rect + 4, display_state().clip.window_bounds);
}

void clip_firstpoint(int32_t x, int32_t y) {
  display_state().clip.ozone_bits = outcode_of(display_state().clip.window_bounds, x, y);
  display_state().clip.oxfrac = x;
  display_state().clip.oyfrac = y;
  // An outside first point starts no line; clip_nextpoint makes the move where the path enters.
  if (display_state().clip.ozone_bits == 0) zMoveTo(x, y);
}

void clip_nextpoint(int32_t x, int32_t y) {
  int32_t const* r = display_state().clip.window_bounds;
  short const start_code = display_state().clip.ozone_bits, end_code = outcode_of(r, x, y);
  double sx = display_state().clip.oxfrac, sy = display_state().clip.oyfrac, ex = x, ey = y;
  // Stored before the early returns, since a skipped segment must still hand its end on as the
  // start of the next one.
  display_state().clip.oxfrac = x;
  display_state().clip.oyfrac = y;
  display_state().clip.ozone_bits = end_code;
  if (start_code & end_code) return;  // wholly on one outside side
  short cs = start_code, ce = end_code;
  // An end in a corner may need two passes, one for each side; the count bounds the loop whatever
  // the rounding does. With a rectangle from 0 to 100, the segment (-50, 50) to (150, 50) has its
  // start moved to x 0, then its end to x 100.
  for (int guard = 0; guard < 8 && (cs | ce); ++guard) {
    if (cs & ce) return;  // the clipped segment misses the rectangle
    if (cs) {
      double const ox = ex, oy = ey;
      clip_end(r, cs, ox, oy, sx, sy);
      cs = outcode_of(r, sx, sy);
    } else {
      double const ox = sx, oy = sy;
      clip_end(r, ce, ox, oy, ex, ey);
      ce = outcode_of(r, ex, ey);
    }
  }
  if (cs | ce) return;
  // A start that was outside means the path has just entered, so a new polyline begins there. An
  // inside start continues the current one.
  if (start_code) zMoveTo(int32_t(std::lround(sx)), int32_t(std::lround(sy)));
  zLineTo(int32_t(std::lround(ex)), int32_t(std::lround(ey)));
  display_state().clip.any_poly = true;
}

// Takes x, y pairs in 16.16 and needs no window. The pen is put aside and restored, but the clip
// state is left as this run ends it.
std::vector<std::vector<WindowPoint>> clip_polyline(int32_t const* rect, std::vector<int32_t> const& points) {
  std::vector<std::vector<WindowPoint>> out;
  Pen saved = display_state().pen;
  display_state().pen = Pen{};
  display_state().pen.record = &out;
  reset_clip_state(rect);
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    if (i == 0) clip_firstpoint(points[0], points[1]);
    else clip_nextpoint(points[i], points[i + 1]);
  }
  // Has to precede the restore, because the last polyline is still in the temporary pen.
  flush_line();
  display_state().pen = saved;
  return out;
}

bool shape_outlined(shape const* s) {
  // An unselected shape is outlined only if it would otherwise show nothing: no fill, and no
  // stroke or one of zero width.
  return s->selected || (!s->filled() && (!s->stroked() || s->stroke_width == 0));
}

void bup2_proc(TsryEditArea* area, shape* member, shape* owner) {
  draw_outline(area, member, owner);
  // The list is circular with its head as the end mark. The owner is passed down unchanged, so
  // deeper levels also follow the top shape's selection and paint.
  for (queue* q = member->subshapes.next; q && q != &member->subshapes; q = q->next)
    bup2_proc(area, static_cast<shape*>(q), owner);
}

void bup_proc(TsryEditArea* area, cruiser* item) {
  if (cruiser_group* g = group_of(item)) {
    for (queue* q = g->members.next; q && q != &g->members; q = q->next)
      bup_proc(area, static_cast<cruiser*>(q));
    return;
  }
  shape* s = as_shape(item);
  if (!s) return;
  // The lock spans the subshapes too, and its result must go back to unlock_shape, so an early
  // return must not be put in between.
  bool const took = lock_shape(s);
  draw_outline(area, s, s);
  for (queue* q = s->subshapes.next; q && q != &s->subshapes; q = q->next)
    bup2_proc(area, static_cast<shape*>(q), s);
  unlock_shape(s, took);
}

void shapes_update(TsryEditArea* area) {
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc || !area->GetWindow()) return;
  // Drawn in list order, so outlines of later layers lie over earlier ones.
  for (queue* q = doc->members.next; q && q != &doc->members; q = q->next)
    bup_proc(area, static_cast<cruiser*>(q));
}

void inval_shapes(cruiser_group* group) {
  if (!group) return;
  canvas* doc = canvas::main_buffer;
  for (queue* q = group->members.next; q && q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (shape* s = as_shape(item)) {
      host_inval_floating_selection(doc, item);
      // Wings may reach past the layer's rectangle.
      inval_shape_with_wings(s);
    } else if (cruiser_group* g = group_of(item)) {
      // A selected group is invalidated as one item without visiting its members; an unselected
      // one is searched for shapes further down.
      if (g->selected) host_inval_floating_selection(doc, item);
      else inval_shapes(g);
    }
  }
}

void inval_shape_with_wings(shape* s) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !s) return;
  canvas* doc = area->GetCanvas();
  // The cache and thumbnails are marked even when the shape turns out to have no box to repaint.
  s->SetCacheDirty(true);
  if (doc && doc->thumbnails) {
    doc->thumbnails->DirtyCombined();
    doc->thumbnails->Dirty(s);
  }
  int32_t box[4];
  if (!wing_box(s, box)) return;
  // Four pixels of margin leave room for a large wing handle, which extends three pixels around
  // its centre, beyond the box of the bare points.
  area->InvalidateWindow(window_box(area, box, 4));
  if (!doc) return;
  // Rounded outward to whole picture pixels: a span from 10.25 to 20.5 becomes 10 to 21. Rect
  // takes top first, hence box[1] before box[0].
  Rect picture{short(std::clamp(box[1] >> 16, -32000, 32000)), short(std::clamp(box[0] >> 16, -32000, 32000)),
               short(std::clamp((int32_t)((int64_t(box[3]) + 0xffff) >> 16), -32000, 32000)),
               short(std::clamp((int32_t)((int64_t(box[2]) + 0xffff) >> 16), -32000, 32000))};
  inval_picture_rect(doc, &picture);
}

// Returns 0 on success and 1 when there is nothing to measure; rect is written only on success.
short bezier_shape_rect(TsryEditArea* area, shape* s, Rect* rect) {
  if (!area || !s || !s->has_points()) return 1;
  // Must come before wing_box, which reads the shape's stored bounds.
  shape_bounds(s);
  int32_t box[4];
  if (!wing_box(s, box) || box[2] < box[0] || box[3] < box[1]) return 1;
  *rect = window_box(area, box, 4);
  return 0;
}

// The three functions remember their last points separately, so a point shown through one does not
// suppress the same point coming through another.
void put_dig_point(int32_t const* point) { show_point(display_state().dig_point, point); }
void put_sel_point(int32_t const* point) { show_point(display_state().sel_dig_point, point); }
void put_crv_point(int32_t const* point) { show_point(display_state().qc_dig_point, point); }

// Code that goes through the shared hook table reaches inval_shape_with_wings only after this has
// run.
void install_shape_display_hooks() { shape_host_hooks().inval_shape_with_wings = inval_shape_with_wings; }
