#include "docwindow/selectiontools/SelectionDrag.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "docwindow/input/DocEvent.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/view/Guides.h"
#include "docwindow/shapetools/ShapeMarquee.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/XorOverlay.h"
#include "selection/marquee/DrawMode.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/marquee/MarqueeRects.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionEffect.h"
#include "selection/SelectionQueries.h"
#include "shapes/ShapeCreate.h"
#include "shapes/selection/ShapeSelection.h"

namespace {

constexpr int32_t kFixedOne = 0x10000;
constexpr short kMinimumSelection = 4;  // screen pixels
constexpr unsigned kModifierSet = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
// Cursors: adding, taking away, the plain crosshair.
constexpr int kAddCursor = 156, kSubtractCursor = 157, kPlainCursor = 2;
// Undo menu texts: deselecting, and an oval made the selection.
constexpr short kDeselectMenuText = 30;
constexpr short kOvalSelectionMenuText = 239;

// The rubber band of a rectangle: where it is on screen and its pattern's phase.
struct Band {
  bool shown = false;  // xor_state
  platform::Window* window = nullptr;
  std::vector<platform::Point> points;
  platform::Rect clip;
  platform::XorPen pen;
  int tick_org = 0;
};
Band band;
// Whether a selection drag runs now (making_selection).
bool& dragging() {
  static bool running = false;
  return running;
}

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

int32_t zoom_of(TsryEditArea const& area) {
  canvas const* doc = area.GetCanvas();
  return doc ? doc->zoom : kFixedOne;
}

void toggle(Band const& b) {
  if (b.window) b.window->overlay().drawPolyline(b.points, true, b.clip, b.pen);
}

void show_now() {
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

platform::Point surface_point(TsryEditArea& area, int32_t h, int32_t v) {
  int32_t fixed[2] = {h, v};
  Point window{};
  area.picture_fixed_to_window_point(fixed, &window);
  platform::Point const origin = platform::contentOrigin(*area.GetWindow());
  return {origin.x + window.h, origin.y + window.v};
}

Rect clipped(Rect r, canvas const* doc) {
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, doc->height);
  r.right = std::min(r.right, doc->width);
  return r;
}

// The document point under a window point, snapped to the guides when they pull.
Point picture_point(TsryEditArea& area, canvas* doc, Point window) {
  if (guides_snap(doc)) snap_to_guides(doc, &window);
  int32_t fixed[2];
  area.window_point_to_picture_fixed(&window, fixed);
  return Point{short(fixed[1] >> 16), short(fixed[0] >> 16)};
}

// What the two tools share: the drag followed from the press to the release, the working
// rectangle following the pointer with its band on screen (`draw_band` shows or takes it away).
// Shift held down constrains to a square; when it was already held at the press (`armed` false)
// it must be let go and pressed again first.
void follow_drag(DocEvent const& event, bool armed, void (*draw_band)(TsryEditArea&, Rect const*, bool)) {
  TsryEditArea& area = *event.area;
  canvas* doc = event.doc;
  platform::Backend& backend = *window_object_hooks().backend;
  short const size = screen_pixel_picture_width(area);
  Point const anchor = picture_point(area, doc, Point{short(event.localPoint.y), short(event.localPoint.x)});
  bool constrain = false;
  auto follow = [&](platform::Point screen) {
    dragging() = true;
    bool const shift = doc_modifiers(backend.modifierState()) & kDocShiftKey;
    if (!shift) {
      constrain = false;
      armed = true;
    } else if (armed) {
      constrain = true;
      armed = false;
    }
    DocEvent const at(event.window, WinPoint(screen.x, screen.y), false, event.modifiers);
    Point pointer = picture_point(area, doc, Point{short(at.localPoint.y), short(at.localPoint.x)});
    Point first = anchor;
    scissor(doc, &first, size);
    scissor(doc, &pointer, size);
    Rect r;
    if (constrain) {
      Rect const limits{0, 0, doc->height, doc->width};
      constrain_rect(&first, &pointer, &r, &limits, size, 1.0);
    } else {
      r = Rect{std::min(first.v, pointer.v), std::min(first.h, pointer.h), std::max(first.v, pointer.v),
               std::max(first.h, pointer.h)};
    }
    // The pixel under the pointer belongs to the rectangle.
    r.bottom = short(r.bottom + size);
    r.right = short(r.right + size);
    doc->effect_rect = clipped(r, doc);
    area.picture_rect_to_window_rect(&doc->effect_rect, &doc->effect_screen_rect);
    draw_band(area, &doc->effect_rect, !legal_selection(area, &doc->effect_screen_rect));
    uint8_t const kept = doc->rectangle_selection;
    doc->rectangle_selection = 1;
    update_rt_corner_info(true);
    doc->rectangle_selection = kept;
  };
  // The press counts as the first place the pointer is held, so that a press held without
  // moving ends with a rectangle of its own rather than the one left from before.
  platform::Point const start{event.globalPoint.x, event.globalPoint.y};
  follow(start);
  platform::trackMouse(backend, start, follow);
  dragging() = false;
  draw_band(area, nullptr, true);
  area.picture_rect_to_window_rect(&doc->effect_rect, &doc->effect_screen_rect);
}

void oval_xor_marquee(TsryEditArea& area, Rect const* rect, bool erase_only) {
  shape_xor_marquee(&area, rect ? *rect : Rect{0, 0, 0, 0}, erase_only || !rect, kShapeOval);
}

// The press may start a drag: the button is still held and there are a document and a screen.
bool can_drag(DocEvent const& event) {
  platform::Backend* backend = window_object_hooks().backend;
  return event.area && event.doc && backend && (backend->buttonState() & platform::kLeftButton);
}

// Too small to count: the selection goes, and undo brings it back active.
void deselect(canvas* doc, bool had) {
  if (had && save_frisket_only_undo(doc, kDeselectMenuText)) save_selection_state_undo(doc);
  do_selection_none(doc);
}

// A deselected selection stays in the mask: without an active selection, adding to it would bring
// the old one back, so an addition starts a new selection, and there is nothing to take away from.
short effective_mode(short mode, bool had) {
  if (had) return mode;
  return mode == kSelectionSubtract ? short(-1) : short(kSelectionNew);
}

}  // namespace

short screen_pixel_picture_width(TsryEditArea const& area) {
  int32_t const s = zoom_of(area);
  if (s > 65535 || s <= 0) return 1;
  auto const pixels = int64_t(std::trunc(65536.0 / double(s) * 65536.0));
  return short(std::max<int64_t>(1, (pixels + 32768) >> 16));
}

short picture_pixel_screen_width(TsryEditArea const& area) {
  int32_t const s = zoom_of(area);
  if (s < 65537) return 1;
  return short((int64_t(s) + 32768) >> 16);
}

bool legal_selection(TsryEditArea const& area, Rect const* window_rect) {
  if (!window_rect) return false;
  int64_t const z = (int64_t(zoom_of(area)) + 32768) >> 16;
  int64_t const m = std::max<int64_t>(z, kMinimumSelection);
  return window_rect->bottom - window_rect->top > m || window_rect->right - window_rect->left > m;
}

bool xor_marquee_shown() { return band.shown; }

bool making_selection() { return dragging(); }

void xor_marquee(TsryEditArea& area, Rect const* rect, bool erase_only) {
  if (band.shown) {
    toggle(band);
    band.shown = false;
    band.window = nullptr;
  }
  if (!erase_only && rect && area.GetWindow()) {
    band.tick_org = (band.tick_org + 1) & 7;
    Rect image{0, 0, 0, 0};
    clip_image_area(area, &image);
    platform::Point const origin = platform::contentOrigin(*area.GetWindow());
    band.window = area.GetWindow();
    band.clip = {origin.x + image.left, origin.y + image.top, image.right - image.left,
                 image.bottom - image.top};
    band.pen = platform::XorPen{true, {band.tick_org, 0}};
    int32_t const p = area.one_pixel();
    int32_t const l = int32_t(rect->left) << 16, t = int32_t(rect->top) << 16;
    int32_t const r = (int32_t(rect->right) << 16) - p, b = (int32_t(rect->bottom) << 16) - p;
    band.points = {surface_point(area, l, t), surface_point(area, r, t), surface_point(area, r, b),
                   surface_point(area, l, b)};
    toggle(band);
    band.shown = true;
  }
  show_now();
}

short sel_down(DocEvent const& event, short mode) {
  canvas* doc = event.doc;
  if (!doc || !event.area) return 0;
  band.shown = false;
  band.tick_org = 0;  // each drag's band starts from the same phase
  Rect const kept = doc->effect_rect;
  bool const had = is_selection(doc, nullptr);
  bool armed = true;
  if ((event.modifiers & kModifierSet) == kDocShiftKey && had) {
    set_cursor(kAddCursor);
    armed = false;
  } else {
    set_cursor(mode == kSelectionSubtract && had ? kSubtractCursor : kPlainCursor);
  }
  // Floating selections inside image layers are not part of the program: there is none to drop.
  if (!can_drag(event)) return 0;
  follow_drag(event, armed, xor_marquee);
  mode = effective_mode(mode, had);
  if (mode >= 0 && legal_selection(*event.area, &doc->effect_screen_rect)) {
    marquee_draw_state().last_marquee_ticks = 0;
    Rect const dragged = doc->effect_rect;
    doc->effect_rect = kept;
    make_rect_selection(doc, &dragged, mode, true);
  } else {
    // The selection's own rectangle, not the click's, is what undoing the deselect brings back.
    doc->effect_rect = kept;
    deselect(doc, had);
  }
  update_rt_corner_info(false);
  return 0;
}

short sel_oval_down(DocEvent const& event, short mode) {
  canvas* doc = event.doc;
  if (!doc || !event.area) return 0;
  Rect const kept = doc->effect_rect;
  bool const had = is_selection(doc, nullptr);
  set_cursor(mode == kSelectionAdd && had        ? kAddCursor
             : mode == kSelectionSubtract && had ? kSubtractCursor
                                                 : kPlainCursor);
  bool const armed = !(mode == kSelectionAdd && had);
  if (!can_drag(event)) return 0;
  follow_drag(event, armed, oval_xor_marquee);
  mode = effective_mode(mode, had);
  shape* oval = mode >= 0 && legal_selection(*event.area, &doc->effect_screen_rect)
                    ? make_shape(doc, &doc->effect_rect, kShapeOval, 4, -1)
                    : nullptr;
  if (!oval) {
    doc->effect_rect = kept;
    deselect(doc, had);
    update_rt_corner_info(false);
    return 0;
  }
  Rect const dragged = doc->effect_rect;
  doc->effect_rect = kept;
  save_frisket_only_undo(doc, kOvalSelectionMenuText);
  doc->effect_rect = dragged;
  set_marquee_state(doc, false);
  do_selection_none(doc);
  if (!shape_to_selection(doc, oval, mode, false, true)) dispose_cruiser(oval);  // left to us then
  frisket_draw_select(2);
  set_marquee_state(doc, true);
  update_rt_corner_info(false);
  return 0;
}
