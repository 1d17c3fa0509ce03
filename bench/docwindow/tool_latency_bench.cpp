// Latency of the brush tool: a 4000 x 3000 document in its window at 25 %, fitted (zoom_pct says
// which zoom that is), at 100 % and at 400 %, the default variant at radius 8 and 64 (and at 8
// without its damping). The backend's pump replays a recorded pen stroke in real time, samples 10
// pixels apart every 5 ms; its present notes the time. Three latencies per sample, each from its
// delivery:
// - under the pen (p50_ms, p99_ms, the headline): to the first present in which the screen pixel
//   under the sample changed, what the artist sees. Samples whose pixel changed before they were
//   delivered (the stroke came back near them, or a wide dab reached ahead) are left out and
//   counted in early; those whose pixel never changed, in unpainted. Where nearly every sample is
//   early (a dab wider on the screen than the samples' spacing: r 8 at 400 %, r 64 at 100 %), the
//   figure is of the few left and own_p50_ms / own_p99_ms say what the artist waits for. The pixel is read
//   from the document window's own surface as the present shows it: the brush ghost that follows the pen (the
//   ring in a window of its own, the outline inverted over the window's pixels) changes the screen under
//   every sample at once, and is not the paint. straight_p50_ms and straight_p99_ms leave out the samples
//   near the serpentine's turns as well, where damping rounds the stroke inside the pen's path.
// - reached (reached_p50_ms, reached_p99_ms): to the present that shows the first dab laid at or
//   past the sample along the stroke, once a stroke refresh has drawn it.
// - own (own_p50_ms, own_p99_ms): to the present that shows the first dab laid while the tool
//   handled the sample's packet, wherever it lands; samples that laid none are counted in own_none.
// The curve's in-between points need the next packet, so the pixel under a sample can change no
// sooner than the next sample's delivery: the goal is p99 under one sample interval plus 3 ms.
// Damping moves the stroke's path itself: at the default variant's 0.5 each point lies halfway
// back to the last, so the path runs about one sample behind the pen and reaches the pixel under
// a sample one interval later again (a brush without damping shows the curve's lag alone).
// On top of both, the straight-run thinning holds a run's newest point until a later point ends
// the run (a turn, a change of pen values, or the brush's reach of 25 to 100 pixels): on the
// serpentine's straight rows that is up to two and a half samples more at radius 8.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/base/Tablet.h"
#include "app/brushes/VariantActivation.h"
#include "bench_app.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "platform/windows/Frame.h"
#include "platform/tablet/PlatformTablet.h"
#include "platform/windows/Window.h"
#include "raster/BrushState.h"
#include "recorded_stroke.h"
#include "strokes/StrokeUpdates.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;

struct ScreenPoint {
  double x, y;
};

// Where each sample stands on the screen and how far along the stroke it lies; which samples a
// dab has reached and when; which of those a present has shown and when.
class LatencyProbe {
 public:
  LatencyProbe(std::vector<PenSample> const& samples, TsryEditArea& area)
      : area_(area), window_(*area.GetWindow()) {
    double along = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      ScreenPoint const p{double(samples[i].where.x), double(samples[i].where.y)};
      if (i > 0) along += std::hypot(p.x - points_.back().x, p.y - points_.back().y);
      points_.push_back(p);
      arc_.push_back(along);
      before_.push_back(paint(i));
    }
    laid_.assign(samples.size(), std::nullopt);
    shown_.assign(samples.size(), std::nullopt);
    ownLaid_.assign(samples.size(), std::nullopt);
    ownShown_.assign(samples.size(), std::nullopt);
    pixelShown_.assign(samples.size(), std::nullopt);
    early_.assign(samples.size(), false);
    // The pen's samples fill the tablet's ring from its write slot on, one slot each.
    ring_ = tablet_ring();
    if (ring_) firstSlot_ = ring_->GetWritePtr() - ring_->GetBuffer();
  }

  // A dab laid: its rectangle in the drawing picture's pixels.
  void dabLaid(Rect const& r, size_t delivered) {
    picture const* p = main_drawing_picture;
    int32_t const ox = p && p != main_drawing_buffer ? p->origin_h : 0;
    int32_t const oy = p && p != main_drawing_buffer ? p->origin_v : 0;
    int32_t fixed[2] = {int32_t((r.left + r.right + 2 * ox) * 32768),
                        int32_t((r.top + r.bottom + 2 * oy) * 32768)};
    int32_t window[2] = {0, 0};
    area_.picture_fixed_to_window_fixed(fixed, window);
    platform::Rect const content = platform::contentRect(*area_.GetWindow());
    ScreenPoint const c{content.x + window[0] / 65536.0, content.y + window[1] / 65536.0};
    reached_ = std::max(reached_, alongStroke(c));
    BenchClock::time_point const now = BenchClock::now();
    while (nextLaid_ < delivered && arc_[nextLaid_] <= reached_ + kReach) laid_[nextLaid_++] = now;
    // The sample handled now is the last one the tool read from the ring.
    if (ring_ && ring_->Capacity() > 0) {
      std::ptrdiff_t const cap = ring_->Capacity();
      std::ptrdiff_t const read = ring_->GetReadPtr() - ring_->GetBuffer();
      size_t const k = size_t(((read - 1 - firstSlot_) % cap + cap) % cap);
      if (k < ownLaid_.size() && !ownLaid_[k]) {
        ownLaid_[k] = now;
        ownPending_.push_back(k);
      }
    }
  }

  // A present: the pixels under the samples delivered so far are looked at; when it comes from a
  // stroke's refresh, every dab laid so far is on the screen.
  void presented(BenchClock::time_point when, size_t delivered) {
    watchPixels(when, delivered);
    if (draw_extents_virgin) return;
    for (; nextShown_ < nextLaid_; ++nextShown_) {
      // A faint dab may leave the sample's own pixel as it was; many such mean nothing shows.
      if (paint(nextShown_) == before_[nextShown_]) ++unchanged_;
      shown_[nextShown_] = when;
    }
    for (size_t k : ownPending_) ownShown_[k] = when;
    ownPending_.clear();
  }

  // Latencies in ms of the samples shown, the last (the pen leaving) left out: from delivery to
  // the present, and its two parts, delivery to the dab and the dab to the present.
  struct Latencies {
    std::vector<double> underPen, underPenStraight;
    std::vector<double> total, toDab, toPresent;
    std::vector<double> own, toOwnDab;
    size_t ownNone = 0;
  };
  Latencies latencies(std::vector<BenchClock::time_point> const& delivered) const {
    Latencies ms;
    for (size_t i = 0; i + 1 < pixelShown_.size(); ++i)
      if (pixelShown_[i] && !early_[i]) {
        ms.underPen.push_back(Ms(*pixelShown_[i] - delivered[i]).count());
        if (!nearTurn(i)) ms.underPenStraight.push_back(ms.underPen.back());
      }
    for (size_t i = 0; i + 1 < shown_.size(); ++i) {
      if (!shown_[i] || !laid_[i]) continue;
      BenchClock::time_point const laid = std::max(*laid_[i], delivered[i]);
      ms.total.push_back(Ms(*shown_[i] - delivered[i]).count());
      ms.toDab.push_back(Ms(laid - delivered[i]).count());
      ms.toPresent.push_back(Ms(*shown_[i] - laid).count());
    }
    for (size_t i = 0; i + 1 < ownShown_.size(); ++i) {
      if (!ownLaid_[i]) ++ms.ownNone;
      if (!ownShown_[i] || !ownLaid_[i]) continue;
      ms.own.push_back(Ms(*ownShown_[i] - delivered[i]).count());
      ms.toOwnDab.push_back(Ms(*ownLaid_[i] - delivered[i]).count());
    }
    return ms;
  }
  size_t unshown() const {
    return size_t(std::count(shown_.begin(), shown_.end() - (shown_.empty() ? 0 : 1), std::nullopt));
  }
  size_t unchanged() const { return unchanged_; }
  size_t early() const { return size_t(std::count(early_.begin(), early_.end(), true)); }
  size_t unpainted() const {
    size_t n = 0;
    for (size_t i = 0; i + 1 < pixelShown_.size(); ++i) n += !pixelShown_[i] && !early_[i];
    return n;
  }

 private:
  static constexpr double kReach = 0.5;    // pixels: a dab this near short of a sample has reached it
  static constexpr size_t kAhead = 8;      // samples not yet delivered whose pixels are looked at
  static constexpr size_t kTurnReach = 3;  // samples either side of a turn of the pen's path

  // Whether the pen's path turns at sample i or within kTurnReach samples of it: there the
  // stroke's damped path cuts inside the pen's and reaches the pixel under the sample late.
  bool nearTurn(size_t i) const {
    size_t const from = i > kTurnReach ? i - kTurnReach : 1;
    for (size_t k = from; k <= i + kTurnReach && k + 1 < points_.size(); ++k) {
      double const ax = points_[k].x - points_[k - 1].x, ay = points_[k].y - points_[k - 1].y;
      double const bx = points_[k + 1].x - points_[k].x, by = points_[k + 1].y - points_[k].y;
      if (std::fabs(ax * by - ay * bx) > 0.1 * std::hypot(ax, ay) * std::hypot(bx, by)) return true;
    }
    return false;
  }

  // The document window's pixel under sample i: the paint, without what is drawn over it.
  uint32_t paint(size_t i) const {
    platform::Rect const b = window_.bounds();
    return window_.surface().pixel(int(points_[i].x) - b.x, int(points_[i].y) - b.y);
  }
  bool pixelChanged(size_t i) const { return paint(i) != before_[i]; }

  // The samples delivered since the last present are watched until their pixel changes; a pixel
  // that changes before its sample's delivery marks the sample early.
  void watchPixels(BenchClock::time_point when, size_t delivered) {
    for (; nextWatched_ < delivered && nextWatched_ < points_.size(); ++nextWatched_)
      if (!early_[nextWatched_]) watching_.push_back(nextWatched_);
    for (size_t j = nextWatched_; j < std::min(points_.size(), nextWatched_ + kAhead); ++j)
      if (!early_[j] && pixelChanged(j)) early_[j] = true;
    std::erase_if(watching_, [&](size_t k) {
      if (!pixelChanged(k)) return false;
      pixelShown_[k] = when;
      return true;
    });
  }

  static constexpr double kLost = 32;  // pixels from the stroke near the last dab

  static platform::CRingBuffer const* tablet_ring() {
    auto const* t = dynamic_cast<platform::TPlatformTablet const*>(tablet);
    return t ? &t->Ring() : nullptr;
  }

  // How far along the stroke a screen point lies: its foot on the nearest segment near the last.
  double alongStroke(ScreenPoint c) {
    double best = 1e300, at = reached_;
    size_t const from = segment_ > 4 ? segment_ - 4 : 0;
    size_t const to = std::min(points_.size() - 1, segment_ + 64);
    nearest(c, from, to, best, at);
    // Lost (a stroke that left the window and came back): look along the whole stroke.
    if (best > kLost * kLost) nearest(c, 0, points_.size() - 1, best, at);
    return at;
  }

  void nearest(ScreenPoint c, size_t from, size_t to, double& best, double& at) {
    for (size_t k = from; k < to; ++k) {
      ScreenPoint const a = points_[k], b = points_[k + 1];
      double const dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? ((c.x - a.x) * dx + (c.y - a.y) * dy) / len2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      double const fx = a.x + t * dx - c.x, fy = a.y + t * dy - c.y, d = fx * fx + fy * fy;
      if (d < best) {
        best = d;
        at = arc_[k] + t * std::sqrt(len2);
        segment_ = k;
      }
    }
  }

  TsryEditArea& area_;
  platform::Window const& window_;
  std::vector<ScreenPoint> points_;
  std::vector<double> arc_;
  std::vector<uint32_t> before_;
  std::vector<std::optional<BenchClock::time_point>> laid_, shown_, ownLaid_, ownShown_, pixelShown_;
  std::vector<bool> early_;
  std::vector<size_t> ownPending_, watching_;
  size_t nextWatched_ = 0;
  platform::CRingBuffer const* ring_ = nullptr;
  std::ptrdiff_t firstSlot_ = 0;
  double reached_ = -1;
  size_t segment_ = 0, nextLaid_ = 0, nextShown_ = 0, unchanged_ = 0;
};

LatencyProbe* gProbe = nullptr;
PumpBackend* gBackend = nullptr;
void (*gForward)(Rect*, short, bool) = nullptr;

void WatchDab(Rect* r, short update, bool force) {
  // The dab is in the picture now; the refresh this call may make must already count it.
  if (gProbe && r) gProbe->dabLaid(*r, gBackend->deliveredCount());
  if (gForward) gForward(r, update, force);
}

// The recorded stroke on the screen: a serpentine over the part of the document the window
// shows and no palette covers, clear of its edges by more than the largest radius.
std::vector<PenSample> ScreenStroke(TsryEditArea& area, platform::Screen const& screen) {
  platform::Rect const content = platform::contentRect(*area.GetWindow());
  canvas const* doc = area.GetCanvas();
  Rect page{0, 0, doc->height, doc->width}, shown{};
  area.picture_rect_to_window_rect(&page, &shown);
  Rect const image = area.GetImageRect();
  shown = {std::max(shown.top, image.top), std::max(shown.left, image.left),
           std::min(shown.bottom, image.bottom), std::min(shown.right, image.right)};
  constexpr double kMargin = 80;
  // The palettes start-up opens float over the window's sides: the pen goes down beside them,
  // as an artist's would, not on them.
  platform::Window const* window = area.GetWindow();
  int from = content.x + shown.left, to = content.x + shown.right;
  bool in_front = false;
  for (platform::Window const* w : screen.windowsBackToFront()) {
    in_front = in_front || w == window;
    if (w == window || !in_front || !w->visible()) continue;
    platform::Rect const b = w->bounds();
    if (b.x + b.width <= from || b.x >= to || b.y >= content.y + shown.bottom ||
        b.y + b.height <= content.y + shown.top)
      continue;
    if (b.x + b.width / 2 < (from + to) / 2) from = std::max(from, b.x + b.width);
    else to = std::min(to, b.x);
  }
  shown.left = short(from - content.x);
  shown.right = short(to - content.x);
  double const left = content.x + shown.left + kMargin, top = content.y + shown.top + kMargin;
  double const width = shown.right - shown.left - 2 * kMargin;
  double const height = shown.bottom - shown.top - 2 * kMargin;
  constexpr int kRows = 5;
  constexpr double kSpacing = 10;  // pixels between samples: 2000 pixels a second
  std::vector<PenSample> stroke;
  for (StrokeSample const& s : serpentine_samples({.left = left,
                               .top = top,
                               .width = width,
                               .rows = kRows,
                               .row_gap = height / (kRows - 1),
                               .spacing = kSpacing}))
    stroke.push_back({platform::Point{int(std::lround(s.x)), int(std::lround(s.y))}, s.pressure, s.seconds});
  return stroke;
}

void BM_ToolLatency(benchmark::State& state) {
  BenchApp* app = BenchApp::instance();
  if (!app) {
    state.SkipWithError("the program did not start");
    return;
  }
  int const zoom = int(state.range(0));  // percent; 0 fits the document to its window
  double const radius = double(state.range(1));
  bool const damped = state.range(2) != 0;
  if (zoom == 0) app->fit();
  else app->zoomTo(zoom);
  // Without damping the stroke's path goes through the samples: what is left is the curve's lag.
  float const variantDamping = bdef.damping;
  if (!damped) bdef.damping = 0;
  struct RestoreDamping {
    float value;
    ~RestoreDamping() { bdef.damping = value; }
  } const restore{variantDamping};
  bdef.radius = float(radius);
  update_brush_globals();
  if (build_brush(penpic_body, false) != kBuildDone) {
    state.SkipWithError("the default variant does not build at this radius");
    return;
  }
  LatencyProbe::Latencies ms;
  size_t unshown = 0, unchanged = 0, samples = 0, early = 0, unpainted = 0;
  double lateMs = 0;
  for (auto _ : state) {
    std::vector<PenSample> const stroke = ScreenStroke(*app->area(), app->backend().screen());
    app->backend().stop();  // the last stroke's samples no longer count as delivered
    LatencyProbe probe(stroke, *app->area());
    gProbe = &probe;
    gBackend = &app->backend();
    gForward = glbFunc.output_point_update;
    glbFunc.output_point_update = WatchDab;
    app->backend().onPresent = [&probe, app](platform::Surface const&, BenchClock::time_point t) {
      probe.presented(t, app->backend().deliveredCount());
    };
    app->runStroke(stroke);
    app->backend().onPresent = nullptr;
    glbFunc.output_point_update = gForward;
    gProbe = nullptr;
    state.PauseTiming();
    ms = probe.latencies(app->backend().delivered());
    unshown = probe.unshown();
    unchanged = probe.unchanged();
    early = probe.early();
    unpainted = probe.unpainted();
    samples = stroke.size();
    lateMs = Ms(app->backend().lateness()).count() / double(samples);
    app->undoStroke();
    state.ResumeTiming();
  }
  auto percentile = [](std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - 1)];
  };
  // What the artist sees: the pixel under the pen changed on the screen.
  state.counters["p50_ms"] = percentile(ms.underPen, 0.50);
  state.counters["p99_ms"] = percentile(ms.underPen, 0.99);
  state.counters["max_ms"] = percentile(ms.underPen, 1.0);
  // The same away from the serpentine's turns, where the stroke's shape lets it reach the pen.
  state.counters["straight_p50_ms"] = percentile(ms.underPenStraight, 0.50);
  state.counters["straight_p99_ms"] = percentile(ms.underPenStraight, 0.99);
  state.counters["early"] = double(early);
  state.counters["unpainted"] = double(unpainted);
  // The stroke reaching the sample, and the dab laid for its own packet.
  state.counters["reached_p50_ms"] = percentile(ms.total, 0.50);
  state.counters["reached_p99_ms"] = percentile(ms.total, 0.99);
  // Where the time goes: the tool and engine reaching the sample, then the wait for a refresh.
  state.counters["dab_p50_ms"] = percentile(ms.toDab, 0.50);
  state.counters["dab_p99_ms"] = percentile(ms.toDab, 0.99);
  state.counters["present_p50_ms"] = percentile(ms.toPresent, 0.50);
  state.counters["present_p99_ms"] = percentile(ms.toPresent, 0.99);
  // From delivery to the present of the sample's own dab, and the first part of it.
  state.counters["own_p50_ms"] = percentile(ms.own, 0.50);
  state.counters["own_p99_ms"] = percentile(ms.own, 0.99);
  state.counters["own_max_ms"] = percentile(ms.own, 1.0);
  state.counters["own_dab_p50_ms"] = percentile(ms.toOwnDab, 0.50);
  state.counters["own_dab_p99_ms"] = percentile(ms.toOwnDab, 0.99);
  state.counters["own_none"] = double(ms.ownNone);
  state.counters["samples"] = double(samples);
  state.counters["unshown"] = double(unshown);
  state.counters["reached_unchanged"] = double(unchanged);
  state.counters["pump_late_ms"] = lateMs;
  state.counters["zoom_pct"] = app->document()->zoom * 100.0 / 0x10000;
  if (ms.underPen.empty()) state.SkipWithError("no pixel under a sample changed on the screen");
}
BENCHMARK(BM_ToolLatency)
    ->ArgNames({"zoom%", "radius", "damped"})
    ->ArgsProduct({{25, 0, 100, 400}, {8, 64}, {1}})
    ->ArgsProduct({{25, 0, 100, 400}, {8}, {0}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
