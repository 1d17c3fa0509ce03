#include "docwindow/tools/LassoDrag.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "base/Clock.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/XorOverlay.h"
#include "raster/math/FixedMath.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionQueries.h"
#include "selection/marquee/DrawMode.h"
#include "selection/paths/FrisketFreehand.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/PathSelection.h"
#include "strokes/Spooler.h"

namespace {

constexpr int32_t kCornerDeviation = 0x50000;  // 5 pixels
constexpr int32_t kMousePressure = 0x10000;
constexpr int kMostTrailingPackets = 100000;
// Undo menu texts: deselecting, and an outline drawn with the lasso.
constexpr short kDeselectMenuText = 30;
constexpr short kLassoMenuText = 234;

// A sample: the window point (16.16) and its pressure.
struct Sample {
  int32_t p[2];
  int32_t pressure;
};

// The trail's dots in the window's overlay, kept to take them away after the drag.
struct Trail {
  platform::Window* window = nullptr;
  platform::Rect clip;
  platform::Point origin;
  std::vector<platform::Point> dots;
};

void xor_dot(void* context, Point window, bool) {
  auto* trail = static_cast<Trail*>(context);
  if (!trail->window) return;
  platform::Point const at{trail->origin.x + window.h, trail->origin.y + window.v};
  trail->window->overlay().drawPolyline({at}, false, trail->clip);
  trail->dots.push_back(at);
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

void erase(Trail& trail) {
  if (!trail.window) return;
  for (platform::Point const& at : trail.dots) trail.window->overlay().drawPolyline({at}, false, trail.clip);
  trail.dots.clear();
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

bool can_drag(DocEvent const& event) {
  platform::Backend* backend = window_object_hooks().backend;
  return event.area && event.doc && backend && (backend->buttonState() & platform::kLeftButton);
}

Sample window_sample(WinPoint local) {
  return Sample{{int32_t(local.x) * 65536, int32_t(local.y) * 65536}, kMousePressure};
}

// The spooler's samples of one stroke with their times: screen positions (16.16, fraction kept)
// moved into the window. With nothing new the tablet repeats its last packet while the pen is
// down; a repeat ends what is waiting.
class SpooledSamples {
 public:
  explicit SpooledSamples(DocEvent const& event)
      : dx((event.localPoint.x - event.globalPoint.x) * 65536),
        dy((event.localPoint.y - event.globalPoint.y) * 65536) {}
  enum Read { kNone, kRepeat, kNew };
  // The next sample: none when nothing is waiting or the pen has lifted.
  Read next(Sample& s, std::int64_t& time) {
    std::array<long, 8> v{};
    if (!CSpooler::getInstance()->dragEvent(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]))
      return kNone;
    if (any && v == last) return kRepeat;
    any = true;
    last = v;
    s = Sample{{int32_t(v[0]) + dx, int32_t(v[1]) + dy}, int32_t(v[2])};
    time = v[3];
    return kNew;
  }
  // Whether the spooler has delivered a sample this stroke.
  bool delivered() const { return any; }

 private:
  int32_t dx, dy;
  bool any = false;
  std::array<long, 8> last{};
};

// The whole window pixel nearest a sample.
Point rounded_location(Sample const& s) {
  return Point{short((int64_t(s.p[1]) + 0x8000) >> 16), short((int64_t(s.p[0]) + 0x8000) >> 16)};
}

// Too small to count: the selection goes, and undo brings it back active.
void deselect(canvas* doc, bool had) {
  if (had && save_frisket_only_undo(doc, kDeselectMenuText)) save_selection_state_undo(doc);
  do_selection_none(doc);
}

// The outline drawn becomes the selection by `mode`, in one undo step.
void select_outline(canvas* doc, frisket* outline, short mode) {
  // A selection kept as mask pixels alone changes pixels of the mask when joined: those are saved.
  bool const into_mask = mode != kPathReplaces && doc->mask_selection;
  if (into_mask ? save_selection_undo(doc, nullptr, kLassoMenuText)
                : save_frisket_only_undo(doc, kLassoMenuText))
    save_selection_state_undo(doc);
  set_marquee_state(doc, false);
  doc->rectangle_selection = 0;
  add_path_to_selection(doc, outline, mode, true, true);
  frisket_draw_select(2);
  set_marquee_state(doc, true);
  host_menu_update();
}

}  // namespace

bool lasso_sample_taken(int d2, std::uint64_t elapsed) { return d2 >= 2 && (d2 > 9 || elapsed >= 3); }

void lasso_smoothed(int32_t const* a, int32_t const* b, int32_t const* c, int32_t* out) {
  int32_t const len = FixedVectorLength(c[0] - a[0], c[1] - a[1]);
  int64_t ux = 0, uy = 0;
  if (len > 0) {
    ux = int64_t(double(c[0] - a[0]) / len * 65536.0);
    uy = int64_t(double(c[1] - a[1]) / len * 65536.0);
  }
  int64_t const dev = ux * (int64_t(b[1]) - a[1]) / 65536 - uy * (int64_t(b[0]) - a[0]) / 65536;
  if (std::llabs(dev) < kCornerDeviation) {
    for (int k = 0; k < 2; ++k) out[k] = int32_t((int64_t(a[k]) + 2 * int64_t(b[k]) + c[k]) >> 2);
  } else {
    out[0] = b[0];
    out[1] = b[1];
  }
}

bool trace_entry_path(DocEvent const& event) {
  canvas* doc = event.doc;
  if (!doc || !event.area || !can_drag(event)) return false;
  platform::Backend& backend = *window_object_hooks().backend;

  Trail trail;
  if (platform::Window* w = event.area->GetWindow()) {
    Rect image{0, 0, 0, 0};
    clip_image_area(*event.area, &image);
    trail.window = w;
    trail.origin = platform::contentOrigin(*w);
    trail.clip = {trail.origin.x + image.left, trail.origin.y + image.top, image.right - image.left,
                  image.bottom - image.top};
  }
  FreehandView const view{doc, xor_dot, &trail};
  entry_frisket_init();

  // The tablet's samples, with their pressures and times, make the path; a stroke for which the
  // spooler delivers nothing follows the pointer events instead.
  platform::setCurrentPort(event.window);  // the spooler's window point is in this port
  CSpooler* spooler = CSpooler::getInstance();
  spooler->mouseDown(Point(event.localPoint), long(event.ticks));
  Sample first = window_sample(event.localPoint);
  std::int64_t first_time = std::int64_t(platform::clock().ticks());
  SpooledSamples spooled(event);
  spooled.next(first, first_time);  // the press itself, when the tablet knows it

  // The last three samples taken: A, B (waiting to be handed on) and the newest.
  std::vector<Sample> taken{first};
  Point last_loc = rounded_location(first);
  std::int64_t last_time = first_time;
  auto hand_on = [&](Sample const& s, bool first_one) {
    int32_t window[2] = {s.p[0], s.p[1]}, at[2];
    event.area->window_fixed_to_picture_fixed(window, at);
    put_crv_point(at);
    first_one ? frisket_first_point_pressure(view, s.p, s.pressure)
              : frisket_next_point_pressure(view, s.p, s.pressure);
  };
  auto consider = [&](Sample const& s, std::int64_t time) {
    Point const loc = rounded_location(s);
    int const dh = loc.h - last_loc.h, dv = loc.v - last_loc.v;
    std::uint64_t const elapsed = time > last_time ? std::uint64_t(time - last_time) : 0;
    if (!lasso_sample_taken(dh * dh + dv * dv, elapsed)) return;
    last_time = time;
    last_loc = loc;
    taken.push_back(s);
    if (taken.size() == 2) {
      hand_on(taken[0], true);
      return;
    }
    Sample const &a = taken[taken.size() - 3], &b = taken[taken.size() - 2], &c = taken.back();
    Sample smoothed{{0, 0}, int32_t((int64_t(a.pressure) + 2 * int64_t(b.pressure) + c.pressure) >> 2)};
    lasso_smoothed(a.p, b.p, c.p, smoothed.p);
    hand_on(smoothed, false);
    taken.erase(taken.begin());
  };
  // What the spooler holds now; a repeat means the pen rests until the next pointer event.
  auto drain_spooler = [&] {
    Sample s{};
    std::int64_t time = 0;
    while (spooled.next(s, time) == SpooledSamples::kNew) consider(s, time);
  };
  auto follow = [&](platform::Point screen) {
    drain_spooler();
    if (spooled.delivered()) return;
    DocEvent const at(event.window, WinPoint(screen.x, screen.y), false, event.modifiers);
    consider(window_sample(at.localPoint), std::int64_t(platform::clock().ticks()));
  };
  platform::trackMouse(backend, platform::Point{event.globalPoint.x, event.globalPoint.y}, follow);
  // Samples still queued when the button came up belong to the stroke, up to the pen's lift
  // (bounded, for a tablet that never reports it).
  Sample rest{};
  std::int64_t rest_time = 0;
  for (int i = 0; i < kMostTrailingPackets && spooler->notDoneStroke(); ++i) {
    SpooledSamples::Read const r = spooled.next(rest, rest_time);
    if (r == SpooledSamples::kNone) break;
    if (r == SpooledSamples::kNew) consider(rest, rest_time);
  }
  if (taken.size() > 1) hand_on(taken.back(), false);
  spooler->mouseUp();
  erase(trail);
  return true;
}

void lasso_takes_outline(canvas* doc, frisket* outline, short style, bool had) {
  if (!doc) {
    if (outline) freefrisket(outline);
    return;
  }
  short const mode = had ? style : style == kPathSubtracts ? short(-1) : kPathReplaces;
  if (outline && mode >= 0) {
    select_outline(doc, outline, mode);
    return;
  }
  if (outline) freefrisket(outline);
  deselect(doc, had);
}
