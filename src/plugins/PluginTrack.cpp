/*
 * Follows one pen stroke from press to release for a plug-in brush. track takes samples from the
 * spooler, moves them into window coordinates, lets TrackSmoother thin and smooth them there, and
 * converts the outcome to picture coordinates for the plug-in's procedures or, where one is null,
 * the program's own drawing. The two layer flags are shared state: track clears both before the
 * first point and reads the locked one after the last. clone_screen_update stands apart and moves
 * the clone marker.
 */
#include "plugins/PluginTrack.h"

#include <cmath>
#include <cstdlib>
#include <thread>

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/stores/PenTypes.h"
#include "brushengine/stores/Stores.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "strokes/Spooler.h"
#include "strokes/StrokeDriver.h"

// The reference leads to a static, so every caller shares one flag, and its value outlives the
// stroke until track clears it.
bool& plugin_floater_base_draw() {
  static bool drawing = false;
  return drawing;
}
bool& plugin_floater_locked() {
  static bool locked = false;
  return locked;
}

namespace {

constexpr short kChangedBrushAlert = 3;
constexpr short kNoCloneSourceAlert = 30;
constexpr short kWetStoreAlert = 130;
constexpr short kHiddenMaskAlert = 301;
constexpr short kNoStructuredCloneAlert = 136;
constexpr short kNoBuffersAlert = 11;
constexpr int32_t kSmoothLimit = 0x4FFFF;  // below 5 pixels off the line

// Halves go up: 1.5 (0x18000) gives 2, -1.5 gives -1.
int16_t Rounded(int32_t fixed) { return int16_t((fixed + 0x8000) >> 16); }

// Without the hook the answer is 0, which BrushReady does not take for the first button, so
// nothing is rebuilt or opened.
short Caution(short id) {
  auto alert = plugin_shell_hooks().caution_alert;
  return alert ? alert(id) : 0;
}

void Stop(short id) {
  if (auto alert = plugin_shell_hooks().stop_alert) alert(id, nullptr, nullptr);
}

// The checks before the program's own drawing; 0 or the alert shown.
bool BrushReady(canvas* doc) {
  // True when the stroke may start. The first failing check ends the function, so one press brings
  // up at most one of these alerts.
  PluginShellHooks const& host = plugin_shell_hooks();
  if (pdef_modified()) {
    if (Caution(kChangedBrushAlert) == 1 && host.rebuild_brush) host.rebuild_brush();
    // False even after a rebuild: this press draws nothing.
    return false;
  }
  if (is_cloning_brush(bdef) && !clone_source) {
    Stop(kNoCloneSourceAlert);
    return false;
  }
  if (active_storeproc() == wet_store) {
    Stop(kWetStoreAlert);
    return false;
  }
  // An absent hook counts as a passed check here and for the structured clone source below.
  if (host.selected_mask_paintable && !host.selected_mask_paintable(doc)) {
    Stop(kHiddenMaskAlert);
    return false;
  }
  if (bdef.stroke_type == kStrokeImageHose && host.has_structured_clone_source &&
      !host.has_structured_clone_source()) {
    if (Caution(kNoStructuredCloneAlert) == 1 && host.open_structured_clone_source)
      host.open_structured_clone_source();
    return false;
  }
  if (!test_brush_buffers_allocated()) {
    Stop(kNoBuffersAlert);
    return false;
  }
  return true;
}

bool ReadSample(BrushSavePnt& p) {
  long x = 0, y = 0, pressure = 0, ticks = 0, tilt = 0, bearing = 0, wheel = 0, rotation = 0;
  if (!CSpooler::getInstance()->dragEvent(&x, &y, &pressure, &ticks, &tilt, &bearing, &wheel, &rotation))
    return false;
  // dragEvent delivers pressure before ticks, while the record takes ticks before pressure. When
  // there is no packet, p keeps its old value.
  p = BrushSavePnt{int32_t(x),    int32_t(y),       int32_t(ticks), int32_t(pressure),
                   int32_t(tilt), int32_t(bearing), int32_t(wheel), int32_t(rotation)};
  return true;
}

void ToWindow(canvas* doc, BrushSavePnt& p) {
  int32_t xy[2] = {p.x, p.y};
  if (auto f = plugin_shell_hooks().global_to_window) f(doc, xy);
  p.x = xy[0];
  p.y = xy[1];
}

// Works on a copy, so the caller's sample stays in window coordinates, the space the smoother
// measures in.
BrushSavePnt ToPicture(canvas* doc, BrushSavePnt p) {
  int32_t const in[2] = {p.x, p.y};
  int32_t out[2] = {p.x, p.y};
  if (auto f = plugin_shell_hooks().window_to_picture) f(doc, in, out);
  p.x = out[0];
  p.y = out[1];
  return p;
}

}  // namespace

// The first sample counts as accepted, so two more must be accepted before add yields a smoothed
// point. Call this before add or newest.
void TrackSmoother::start(BrushSavePnt const& first) {
  ring_[0] = first;
  write_ = 1;
  count_ = 1;
  last_h_ = Rounded(first.x);
  last_v_ = Rounded(first.y);
  last_time_ = int16_t(first.ticks);
}

// write_ is one past the newest, and adding 3 modulo 4 steps back by one: write_ 1 gives slot 0,
// write_ 0 gives slot 3.
BrushSavePnt const& TrackSmoother::newest() const { return ring_[(write_ + 3) % 4]; }

bool TrackSmoother::add(BrushSavePnt const& s, BrushSavePnt* smoothed, bool* has_smoothed) {
  *has_smoothed = false;
  int16_t const h = Rounded(s.x), v = Rounded(s.y);
  // Differences are cut to 16 bits so that a wrapped clock still compares: from 32767 to -32768 is
  // 1 tick.
  int32_t const dh = int16_t(h - last_h_), dv = int16_t(v - last_v_);
  int16_t const dt = int16_t(int16_t(s.ticks) - last_time_);
  // Both conditions must hold to drop a sample. Within 2 ticks a move of (2, 2) gives 8 and is
  // dropped, (3, 1) gives 10 and is kept; a resting pen is accepted again after 3 ticks.
  if (dh * dh + dv * dv <= 9 && dt <= 2) return false;
  last_h_ = h;
  last_v_ = v;
  last_time_ = int16_t(s.ticks);
  ring_[write_] = s;
  write_ = (write_ + 1) % 4;
  ++count_;
  if (count_ < 3) return true;
  // write_ has already advanced, so c is the newest, b the middle and a the oldest of the three.
  BrushSavePnt const& c = ring_[(write_ + 3) % 4];
  BrushSavePnt const& b = ring_[(write_ + 2) % 4];
  BrushSavePnt const& a = ring_[(write_ + 1) % 4];
  double const lx = double(c.x) - a.x, ly = double(c.y) - a.y;
  double const length = std::sqrt(lx * lx + ly * ly);
  // The direction from a to c as a 16.16 unit vector. When a and c coincide it is zero, which
  // makes `off` 0 and b is averaged.
  int64_t const ux = length > 0 ? int64_t(lx / length * 65536.0) : 0;
  int64_t const uy = length > 0 ? int64_t(ly / length * 65536.0) : 0;
  // The cross product gives b's signed distance from the line a-c. With a (0, 0), b (5, 4) and c
  // (10, 0) pixels it is 4 pixels, within the limit, and y becomes (0 + 2 * 4 + 0) / 4 = 2. At 6
  // pixels b keeps its place, so a sharp corner survives.
  int64_t const off = ux * (int64_t(b.y) - a.y) / 65536 - uy * (int64_t(b.x) - a.x) / 65536;
  BrushSavePnt p = b;
  // Weights 1-2-1, summed in 64 bits because four 16.16 values can exceed 32.
  auto mean = [](int32_t a, int32_t b, int32_t c) { return int32_t((int64_t(a) + 2 * int64_t(b) + c) >> 2); };
  if (std::llabs(off) <= kSmoothLimit) {
    p.x = mean(a.x, b.x, c.x);
    p.y = mean(a.y, b.y, c.y);
  }
  // Time and pressure are averaged at corners too; tilt, bearing, wheel and rotation stay those of
  // b.
  p.ticks = mean(a.ticks, b.ticks, c.ticks);
  p.pressure = mean(a.pressure, b.pressure, c.pressure);
  *smoothed = p;
  *has_smoothed = true;
  return true;
}

int32_t track(void const* event, canvas* doc, PluginTrackFirstProc first, PluginTrackNextProc next,
              PluginTrackEndProc end) {
  PluginShellHooks const& host = plugin_shell_hooks();
  if (!doc || !event) return kPluginNoDocument;
  if (!(host.has_edit_area ? host.has_edit_area(doc) : doc->GetEditArea() != nullptr))
    return kPluginNoDocument;
  // The brush checks apply only when the program draws the first point itself. All refusals come
  // before mouseDown, so none of them needs a mouseUp.
  if (!first && !BrushReady(doc)) return kPluginCancelled;
  auto const& e = *static_cast<AIEventRecord const*>(event);

  if (host.set_document_port) host.set_document_port(doc);
  CSpooler* spooler = CSpooler::getInstance();
  spooler->mouseDown(e.where, long(e.when));
  set_pen_type();
  // Only painting on a plug-in layer sets these; a stroke starts without them.
  plugin_floater_base_draw() = false;
  plugin_floater_locked() = false;

  BrushSavePnt sample;
  if (ReadSample(sample)) {
    ToWindow(doc, sample);
  } else {
    // No pen packet: the event's own window point, with full pressure.
    sample = BrushSavePnt{e.where.h * 65536, e.where.v * 65536, int32_t(e.when), 0x10000, 0, 0, 0, 0};
  }
  TrackSmoother smoother;
  smoother.start(sample);
  BrushSavePnt point = ToPicture(doc, sample);
  if (first) first(&point, e.modifiers);
  else draw_first_point(&point, false, nullptr, 0);

  while (spooler->notDoneStroke()) {
    if (!ReadSample(sample)) {
      std::this_thread::yield();  // the pen's next packet is not in yet
      continue;
    }
    ToWindow(doc, sample);
    BrushSavePnt smoothed;
    bool ready = false;
    // The second accepted sample yields no point yet. From the third on, the point drawn is the
    // one before the newest, so drawing trails the pen by one sample.
    if (!smoother.add(sample, &smoothed, &ready) || !ready) continue;
    point = ToPicture(doc, smoothed);
    if (next) next(&point);
    else draw_next_point(&point);
  }

  // The stroke has its first point: the newest sample, unsmoothed, closes it.
  point = ToPicture(doc, smoother.newest());
  // If no sample after the press was accepted, the newest is still the first one and the same
  // point is passed twice.
  if (next) next(&point);
  else draw_next_point(&point);
  if (end) end();
  else draw_end();
  spooler->mouseUp();
  // A lock taken during the stroke is released only after the end procedure has run. The flag is
  // cleared even when there is no current layer.
  if (plugin_floater_locked()) {
    if (doc->current_layer) pf_unlock(doc->current_layer);
    plugin_floater_locked() = false;
  }
  return kPluginOK;
}

void clone_screen_update(Point where) {
  PluginShellHooks const& host = plugin_shell_hooks();
  if (!host.clone_marker_preferred || !host.clone_marker_preferred() || replaying_stroke) return;
  picture* const buffer = main_drawing_buffer;
  // A drawing picture other than the main buffer has its own origin, so its top left is added
  // before mapping: h 20 with bounds.left 100 becomes 120.
  if (main_drawing_picture && main_drawing_picture != buffer) {
    where.h = short(where.h + main_drawing_picture->bounds.left);
    where.v = short(where.v + main_drawing_picture->bounds.top);
  }
  Point mapped{};
  map_clone_point(&where, &mapped);
  if (host.update_clone_marker) host.update_clone_marker(mapped.h, mapped.v);
}
