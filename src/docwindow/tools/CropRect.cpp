/*
 * Lets the user drag out, adjust and apply a crop rectangle. A press is matched to a handle of the
 * current rectangle, which gives an anchor that stays fixed; each pointer position is then
 * combined with that anchor into a new rectangle, shown as a band and sent to the palettes. The
 * rectangle belongs to the document, while the ratio settings and the animation clock are shared
 * by all documents. After the release, repeated calls to animate_crop draw the moving outline, and
 * a press inside the rectangle resizes the canvas to it.
 */
#include "docwindow/tools/CropRect.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Clock.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/SelectionDrag.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/Guides.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/layers/InfoReadout.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/LinePixels.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "selection/SelectionCommands.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/marquee/MarqueeRects.h"

namespace {

constexpr int32_t kFixedOne = 0x10000;
constexpr uint64_t kAnimationTicks = 4;
constexpr int kCropCursor = 2;
constexpr short kHandleReach = 4;
constexpr short kInside = 9;
// Black and white ants; what the stripe pattern leaves is white.
constexpr uint32_t kAntBlack = 0xFF000000u, kAntWhite = 0xFFFFFFFFu;

// All four sides at zero is the mark for no crop, as init_crop_tool leaves it. A rectangle without
// width elsewhere in the picture does not count as empty here.
bool empty_rect(Rect const& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

long fixed_of(double v) { return long(std::lround(v * 65536.0)); }

double aspect_of(double width, double height) {
  // Either number 0 makes a ratio no rectangle can meet: a square then.
  return width == 0.0 || height == 0.0 ? 1.0 : width / height;
}

void stop_alert(short id) {
  if (auto alert = picture_hooks().stop_alert) alert(id);
}

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

void publish_rect(Rect const& r, bool redraw) {
  palettes::update_short_dispatcher(kCropWidthControl, short(r.right - r.left), redraw);
  palettes::update_short_dispatcher(kCropHeightControl, short(r.bottom - r.top), redraw);
  palettes::update_short_dispatcher(kCropLeftControl, r.left, redraw);
  palettes::update_short_dispatcher(kCropTopControl, r.top, redraw);
  // A side without extent is reported as 0 instead of its coordinate: left 5 and right 5 send 0
  // for the right.
  palettes::update_short_dispatcher(kCropRightControl, r.left < r.right ? r.right : short(0), redraw);
  palettes::update_short_dispatcher(kCropBottomControl, r.top < r.bottom ? r.bottom : short(0), redraw);
  palettes::update_selection_rect_info(r, redraw);
}

// A window point as a picture pixel, pulled to the grid, else to the guides when they snap.
Point snapped_picture_point(TsryEditArea& area, canvas* doc, Point window) {
  int32_t fixed[2];
  if (canvas_hooks().snap_point_to_grid) {
    doc->SnapToGrid(&window, fixed, nullptr);
    // Index 0 is horizontal and index 1 vertical, while a Point takes v first. Adding half before
    // the shift rounds to the nearest pixel, so 10.6 becomes 11; the path without the grid drops
    // the fraction and gives 10.
    return Point{short((fixed[1] + 0x8000) >> 16), short((fixed[0] + 0x8000) >> 16)};
  }
  // Guides pull the window point, so this has to come before the conversion to picture
  // coordinates.
  if (guides_snap(doc)) snap_to_guides(doc, &window);
  area.window_point_to_picture_fixed(&window, fixed);
  return Point{short(fixed[1] >> 16), short(fixed[0] >> 16)};
}

Point window_point(TsryEditArea& area, int32_t h, int32_t v) {
  int32_t fixed[2] = {h, v};
  Point p{};
  area.picture_fixed_to_window_point(fixed, &p);
  return p;
}

// The four corners of the outline, window coordinates, in drawing order.
void outline_corners(TsryEditArea& area, Rect const& r, Point (&out)[4]) {
  int32_t const p = area.one_pixel();
  int32_t const l = int32_t(r.left) << 16, t = int32_t(r.top) << 16;
  // Right and bottom lie one past the last pixel, so one_pixel is taken off to keep the line
  // inside the rectangle.
  int32_t const rt = (int32_t(r.right) << 16) - p, b = (int32_t(r.bottom) << 16) - p;
  out[0] = window_point(area, l, t);
  out[1] = window_point(area, rt, t);
  out[2] = window_point(area, rt, b);
  out[3] = window_point(area, l, b);
}

// The outline drawn over the window's pixels with the stripe pattern of phase `phase`: black where
// the pattern is set, white elsewhere.
void draw_ants(TsryEditArea& area, Rect const& r, int phase) {
  platform::Window* window = area.GetWindow();
  if (!window) return;
  platform::Surface& surface = window->surface();
  if (surface.empty()) return;
  Rect clip{0, 0, 0, 0};
  clip_image_area(area, &clip);
  platform::Point const origin = platform::contentOrigin(*window);
  Point corners[4];
  outline_corners(area, r, corners);
  // Starts inside out so that the first plotted pixel sets all four sides. If every pixel is
  // clipped away, top stays above bottom in value and the flush below is skipped.
  Rect touched{32767, 32767, -32768, -32768};
  auto plot = [&](int x, int y) {
    // Clipping is done in window coordinates; the surface has its own origin and size and is
    // checked separately before the write.
    if (y < clip.top || y >= clip.bottom || x < clip.left || x >= clip.right) return;
    int const sx = origin.x + x, sy = origin.y + y;
    if (sx < 0 || sy < 0 || sx >= surface.width() || sy >= surface.height()) return;
    // The phase shifts which pattern row applies to a line, so raising it by one moves the stripes
    // by one pixel. The leftmost of eight pixels takes the highest bit.
    uint32_t const row = initial_patterns[(y + phase) & 7] & 0xFFu;
    bool const black = (row >> (7 - (x & 7))) & 1u;
    surface.row(sy)[sx] = black ? kAntBlack : kAntWhite;
    touched = Rect{short(std::min<int>(touched.top, y)), short(std::min<int>(touched.left, x)),
                   short(std::max<int>(touched.bottom, y + 1)), short(std::max<int>(touched.right, x + 1))};
  };
  for (int i = 0; i < 4; ++i) {
    // The mask joins the last corner back to the first, closing the outline.
    Point const a = corners[i], b = corners[(i + 1) & 3];
    platform::forEachLinePixel(a.h, a.v, b.h, b.v, plot);
  }
  surface.markDirty();
  if (touched.top < touched.bottom) area.Flush(touched);
}

}  // namespace

CropSettings& crop_settings() {
  static CropSettings settings;
  return settings;
}

crop_info* crop_info_of(canvas const* doc) { return doc ? static_cast<crop_info*>(doc->crop_info) : nullptr; }

// Can be called repeatedly: an existing record is kept. A failed allocation gives null rather than
// an exception, so callers test the result.
crop_info* create_crop_info(canvas* doc) {
  if (!doc) return nullptr;
  if (!doc->crop_info) doc->crop_info = new (std::nothrow) crop_info{};
  return crop_info_of(doc);
}

void destroy_crop_info(canvas* doc) {
  if (!doc) return;
  delete crop_info_of(doc);
  // The document holds the only link to the record; clearing it lets a second call do nothing and
  // a later create start afresh.
  doc->crop_info = nullptr;
}

void init_crop_tool() {
  crop_info* info = create_crop_info(canvas::main_buffer);
  if (!info) return;
  info->rect = Rect{0, 0, 0, 0};
  info->windowRect = Rect{0, 0, 0, 0};
  palettes::update_selection_rect_info(info->rect, false);
}

void update_crop_info() {
  CropSettings const& s = crop_settings();
  palettes::update_fixed_dispatcher(kCropRatioWidthControl, fixed_of(s.crop_ratio_width), false);
  palettes::update_fixed_dispatcher(kCropRatioHeightControl, fixed_of(s.crop_ratio_height), false);
  palettes::update_bool_dispatcher(kCropAspectControl, s.use_crop_aspect_ratio, false);
  // Creates the record when the document has none yet, in which case the palettes are sent zeros.
  if (crop_info* info = create_crop_info(canvas::main_buffer)) publish_rect(info->rect, false);
}

void toggle_crop_aspect_ratio(bool on) {
  crop_settings().use_crop_aspect_ratio = on;
  palettes::update_bool_dispatcher(kCropAspectControl, on, true);
}

void set_crop_ratio_width(long v) {
  CropSettings& s = crop_settings();
  // The value comes in 16.16: 98304 is stored as 1.5. The ratio is worked out again from both
  // numbers, since either one may change alone.
  s.crop_ratio_width = double(v) / 65536.0;
  s.slider_width = v;
  s.crop_aspect_ratio = aspect_of(s.crop_ratio_width, s.crop_ratio_height);
  palettes::update_fixed_dispatcher(kCropRatioWidthControl, fixed_of(s.crop_ratio_width), true);
}

void set_crop_ratio_height(long v) {
  CropSettings& s = crop_settings();
  s.crop_ratio_height = double(v) / 65536.0;
  s.slider_height = v;
  s.crop_aspect_ratio = aspect_of(s.crop_ratio_width, s.crop_ratio_height);
  palettes::update_fixed_dispatcher(kCropRatioHeightControl, fixed_of(s.crop_ratio_height), true);
}

// Handles run clockwise from the top left corner. A corner handle fixes the opposite corner; an
// edge handle also keeps the size along its edge, so 2 and 6 keep the width and 4 and 8 the
// height. Another number starts a new rectangle at the press.
CropAnchor crop_anchor(short handle, Rect const& r, Point press) {
  // The anchor is the last pixel inside, not the exclusive edge. A bottom of 110 gives 109, and
  // crop_drag_rect adds the difference back at the end.
  short const bottom = short(r.bottom - 1), right = short(r.right - 1);
  short const width = short(r.right - r.left), height = short(r.bottom - r.top);
  switch (handle) {
    case 1:
      return {Point{bottom, right}};
    case 2:
      return {Point{bottom, r.left}, width, 0};
    case 3:
      return {Point{bottom, r.left}};
    case 4:
      return {Point{r.top, r.left}, 0, height};
    case 5:
      return {Point{r.top, r.left}};
    case 6:
      return {Point{r.top, r.left}, width, 0};
    case 7:
      return {Point{r.top, right}};
    case 8:
      return {Point{r.top, right}, 0, height};
    default:
      return {press};
  }
}

Rect crop_drag_rect(CropAnchor const& a, Point pointer, picture const* pic, int32_t scale, bool square) {
  int32_t const safeScale = scale > 0 ? scale : kFixedOne;
  // One screen pixel in picture pixels, as the selection tools count it.
  short const s = scale > 65535
                      ? short(1)
                      : short(std::max<int64_t>(
                            1, (int64_t(std::trunc(65536.0 / double(safeScale) * 65536.0)) + 32768) >> 16));
  Point first = a.anchor;
  Point second = pointer;
  scissor(pic, &first, s);
  scissor(pic, &second, s);
  Rect const limits{0, 0, pic->height, pic->width};
  CropSettings const& settings = crop_settings();
  Rect r{};
  // The square wins over the set ratio, and sizes kept for an edge handle do not apply while a
  // ratio is enforced.
  if (square || settings.use_crop_aspect_ratio) {
    constrain_rect(&first, &second, &r, &limits, s, square ? 1.0 : settings.crop_aspect_ratio);
  } else {
    // Both ends are inclusive here: an anchor at 20 with a kept width of 50 puts the other end at
    // 69, and the widening by 1 below brings the right side to 70.
    if (a.keptWidth) second.h = short(first.h + a.keptWidth - 1);
    if (a.keptHeight) second.v = short(first.v + a.keptHeight - 1);
    r = Rect{std::min(first.v, second.v), std::min(first.h, second.h), std::max(first.v, second.v),
             std::max(first.h, second.h)};
  }
  // Screen pixels larger than a picture pixel take in all the picture pixels under the pointer.
  short const d =
      safeScale >= kFixedOne ? short(1) : short(std::lround(double(kFixedOne) / double(safeScale)));
  // Turns the inclusive ends into exclusive ones. At half size the step is 2, which can pass the
  // picture's edge, so the limits are applied after it.
  r.bottom = short(r.bottom + d);
  r.right = short(r.right + d);
  r.right = std::min(r.right, pic->width);
  r.bottom = std::min(r.bottom, pic->height);
  r.left = std::max<short>(r.left, 0);
  r.top = std::max<short>(r.top, 0);
  return r;
}

void xor_crop_rect(TsryEditArea& area, bool eraseOnly) {
  crop_info* info = crop_info_of(area.GetCanvas());
  if (eraseOnly || !info) xor_marquee(area, nullptr, true);
  else xor_marquee(area, &info->rect, false);
}

// The result says whether there is a crop to animate, not whether something was drawn: a call that
// comes too early also returns true.
bool animate_crop(TsryEditArea& area) {
  crop_info* info = crop_info_of(area.GetCanvas());
  if (!info || empty_rect(info->rect)) return false;
  CropSettings& s = crop_settings();
  uint64_t const now = platform::clock().ticks();
  // Zero stands for no previous drawing and lets the next call draw at once. A real tick count of
  // 0 is therefore stored as 1.
  if (s.last_crop_marquee_ticks != 0 && now - s.last_crop_marquee_ticks < kAnimationTicks) return true;
  s.last_crop_marquee_ticks = now == 0 ? 1 : now;
  // The phase is the one in the marquee drawing state, not the crop's own, and goes round in eight
  // steps like the pattern.
  int& phase = marquee_draw_state().tick_org;
  phase = (phase + 1) & 7;
  draw_ants(area, info->rect, phase);
  info->drawn = 1;
  return true;
}

void remove_crop_rect(TsryEditArea& area) {
  crop_info* info = crop_info_of(area.GetCanvas());
  // Acts once per drawing: the flag is cleared here and set again by animate_crop.
  if (!info || !info->drawn || empty_rect(info->rect)) return;
  info->drawn = 0;
  // Relies on windowRect matching the present view, so a caller has to bring it up to date first.
  // The margin of two pixels takes in the outline itself.
  Rect r = info->windowRect;
  r = Rect{short(r.top - 2), short(r.left - 2), short(r.bottom + 2), short(r.right + 2)};
  area.InvalidateWindow(r);
}

void crop_tool_mouse_down(DocEvent const& e) {
  canvas* doc = e.doc;
  if (!doc || !e.area) return;
  // Refused before the selection and the floater are dropped, so a rejected press leaves them as
  // they were.
  if (doc->frame_stack) {
    stop_alert(kAlertCropFrameStack);
    return;
  }
  do_selection_none(doc);
  deselect_floater(doc, false);
  crop_info* info = create_crop_info(doc);
  if (!info) return;
  TsryEditArea& area = *e.area;
  set_cursor(kCropCursor);
  Point const p{short(e.localPoint.y), short(e.localPoint.x)};
  // Placed 100 pixels aside so that the first call of `follow` sees a movement and works on the
  // grabbed handle at once.
  Point previous{p.v, short(p.h + 100)};
  Point const press = snapped_picture_point(area, doc, p);
  // Must come before remove_crop_rect, which invalidates the window area stored here.
  area.screen_bounding_rect(&info->rect, &info->windowRect);
  short const handle = point_near_rect(area, p, info->rect, kHandleReach);
  remove_crop_rect(area);
  if (handle == kInside) {
    Rect const r = info->rect;
    // The arguments are the growth of each side, negative when cutting. For a crop of top 10, left
    // 20, bottom 90, right 180 in a document 200 wide and 100 high they are -10, -20, -10, -20.
    if (auto resize = layer_command_hooks().canvas_size)
      resize(true, short(-r.top), short(-r.left), short(r.bottom - doc->height), short(r.right - doc->width));
    init_crop_tool();
    return;
  }
  if (handle == 0) {
    init_crop_tool();
    // For a new rectangle the press itself is the previous point, so a plain click that snapping
    // does not shift leaves the rectangle empty.
    previous = p;
  }
  CropAnchor const anchor = crop_anchor(handle, info->rect, press);
  platform::Backend* backend = window_object_hooks().backend;
  // With the button already up there is nothing to track, so the band is just removed.
  if (!backend || !(backend->buttonState() & platform::kLeftButton)) {
    xor_crop_rect(area, true);
    return;
  }
  auto follow = [&](platform::Point screen) {
    DocEvent const at(e.window, WinPoint(screen.x, screen.y), false, e.modifiers);
    Point const now{short(at.localPoint.y), short(at.localPoint.x)};
    Point const c = snapped_picture_point(area, doc, now);
    int32_t fixed[2];
    Point prev = previous;
    area.window_point_to_picture_fixed(&prev, fixed);
    Point const q{short(fixed[1] >> 16), short(fixed[0] >> 16)};
    // Compared in picture pixels: at high zoom the mouse can move without reaching another pixel,
    // and then only the band is redrawn.
    if (c.v == q.v && c.h == q.h) {
      xor_crop_rect(area, false);
      return;
    }
    // Read anew whenever the pixel changes, so Shift can be pressed or let go during the drag.
    bool const square = doc_modifiers(backend->modifierState()) & kDocShiftKey;
    info->rect = crop_drag_rect(anchor, c, doc, doc->zoom, square);
    area.screen_bounding_rect(&info->rect, &info->windowRect);
    xor_crop_rect(area, true);
    previous = now;
    publish_rect(info->rect, true);
  };
  platform::Point const start{e.globalPoint.x, e.globalPoint.y};
  // Handles the press position itself before tracking starts, so a press on a handle counts even
  // without movement.
  follow(start);
  platform::trackMouse(*backend, start, follow);
  // The band goes with the release; the ants take its place at once.
  xor_crop_rect(area, true);
  // Makes the next animate_crop call draw without waiting out its interval.
  crop_settings().last_crop_marquee_ticks = 0;
}
