#include "docwindow/brushtool/DrawPointProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "strokes/StrokeDriver.h"

namespace Vonti::Tessary::Tools {

namespace {

// About 1.8 degrees: the most a run may turn at its start or at its newest point.
constexpr double kMaxRunTurn = 0.031847;
// The tangent of that turn, a hair under and over: past these bounds the ratio of a turn's sine to
// its cosine answers alone; only a turn within them needs the arc tangent to decide.
constexpr double kTanTurnBelow = 0.03185777108048432;
constexpr double kTanTurnAbove = 0.03185777114419987;
// The reach of a run scales with the brush's radius, kept within these pixels.
constexpr double kMinReach = 25.0;
constexpr double kMaxReach = 100.0;

void first_to_driver(BrushSavePnt* point) { draw_first_point(point, false, nullptr, 0); }
void next_to_driver(BrushSavePnt* point) { draw_next_point(point); }

double pixels(int64_t fixed) { return double(fixed) / 65536.0; }

// Whether a turn with this cross and dot product goes past kMaxRunTurn either way.
bool turns_too_far(double cross, double dot) {
  if (dot > 0) {
    double const c = std::fabs(cross);
    if (c <= kTanTurnBelow * dot) return false;
    if (c >= kTanTurnAbove * dot) return true;
  }
  return std::fabs(std::atan2(cross, dot)) > kMaxRunTurn;
}

// The value lies within 2 % of the last drawn point's; a 0 there must stay exactly 0.
bool within_two_percent(int32_t last, int32_t value) {
  float const l = float(last), v = float(value);
  if (l == 0.0f) return v == 0.0f;
  float const a = 0.98f * l, b = 1.02f * l;
  return std::min(a, b) <= v && v <= std::max(a, b);
}

}  // namespace

DrawPointSink stroke_driver_sink() { return {first_to_driver, next_to_driver}; }

DrawPointProcessor::DrawPointProcessor() : sink_(stroke_driver_sink()) {}

DrawPointProcessor& DrawPointProcessor::Instance() {
  static DrawPointProcessor processor;
  return processor;
}

void DrawPointProcessor::Draw(BrushSavePnt const& point) {
  last_ = point;
  BrushSavePnt copy = point;
  sink_.next(&copy);
}

void DrawPointProcessor::QueueFirst(BrushSavePnt* point) {
  DrawRemaining();
  sink_.first(point);
  pending_ = false;
  last_ = *point;
  thinning_ = true;
}

void DrawPointProcessor::QueueNext(BrushSavePnt* point) {
  if (!thinning_) {
    sink_.next(point);
    return;
  }
  if (!pending_) {
    if (!CheckTabletParams(last_, *point)) {
      last_ = *point;
      sink_.next(point);
      return;
    }
    run_start_ = held_ = *point;
    pending_ = true;
    return;
  }
  bool const goes_on = CheckLine(last_, run_start_, *point) && CheckLine(last_, held_, *point) &&
                       CheckTabletParams(last_, *point);
  if (!goes_on) {
    Draw(held_);
    run_start_ = *point;
  }
  held_ = *point;
}

void DrawPointProcessor::DrawRemaining() {
  if (!pending_) return;
  pending_ = false;
  Draw(held_);
}

void DrawPointProcessor::Clear() { pending_ = false; }

void DrawPointProcessor::CheckBrush() { thinning_ = true; }

bool DrawPointProcessor::CheckLine(BrushSavePnt const& last, BrushSavePnt const& a, BrushSavePnt const& b) {
  double const ax = pixels(int64_t(a.x) - last.x), ay = pixels(int64_t(a.y) - last.y);
  double const bx = pixels(int64_t(b.x) - a.x), by = pixels(int64_t(b.y) - a.y);
  if (turns_too_far(ax * by - ay * bx, ax * bx + ay * by)) return false;
  double const reach = std::clamp(double(bdef.radius), kMinReach, kMaxReach);
  return bx * bx + by * by <= reach * reach * double(bdef.boost);
}

bool DrawPointProcessor::CheckTabletParams(BrushSavePnt const& last, BrushSavePnt const& p) {
  return within_two_percent(last.pressure, p.pressure) && within_two_percent(last.tilt, p.tilt) &&
         within_two_percent(last.bearing, p.bearing) && within_two_percent(last.wheel, p.wheel) &&
         within_two_percent(last.rotation, p.rotation);
}

}  // namespace Vonti::Tessary::Tools
