/*
 * Replays a stroke against the steady clock: play() fixes the start, each pump posts the samples
 * that have fallen due, and idle() sleeps no later than the next one. The index next_ divides
 * queued samples from waiting ones, and entries of delivered_ count only below it.
 */
#include "pump_backend.h"

#include <algorithm>
#include <cmath>
#include <thread>

using platform::Event;
using platform::EventType;

namespace {

constexpr std::uint16_t kPenDevice = 7;

platform::TabletProximity PenProximity(bool entering) {
  platform::TabletProximity p;
  p.deviceId = kPenDevice;
  p.pointerType = platform::kPointerPen;
  p.capabilities = platform::kTabletHasPressure;
  p.entering = entering;
  return p;
}

}  // namespace

void PumpBackend::penInProximity(bool entering) { events().postProximity(PenProximity(entering)); }

void PumpBackend::play(std::vector<PenSample> samples) {
  samples_ = std::move(samples);
  // Sized up front, since the pump writes each time by sample index.
  delivered_.assign(samples_.size(), {});
  next_ = 0;
  lateness_ = {};
  start_ = BenchClock::now();
}

void PumpBackend::stop() {
  samples_.clear();
  delivered_.clear();
  next_ = 0;
}

BenchClock::time_point PumpBackend::dueTime(std::size_t i) const {
  return start_ +
         std::chrono::duration_cast<BenchClock::duration>(std::chrono::duration<double>(samples_[i].seconds));
}

void PumpBackend::pumpNativeEvents() {
  // A pen queues what it has sampled meanwhile, each sample its own event.
  while (next_ < samples_.size()) {
    BenchClock::time_point const now = BenchClock::now();
    // Samples are taken in order, so the first one not yet due ends this pump; after a delay,
    // several overdue ones go out in one call.
    if (now < dueTime(next_)) return;
    PenSample const& s = samples_[next_];
    Event e;
    bool const last = next_ + 1 == samples_.size();
    e.type = next_ == 0 ? EventType::MouseDown : last ? EventType::MouseUp : EventType::MouseMoved;
    e.where = s.where;
    e.button = 1;
    e.buttons = last ? 0 : platform::kLeftButton;
    e.pen.pressure = last ? 0.0f : s.pressure;
    e.pen.source = platform::PointerSource::Pen;
    platform::TabletPoint t;
    t.deviceId = kPenDevice;
    t.buttons = last ? 0 : 1;
    // Scales 0 to 1 onto 0 to 4095: a pressure of 0.5 gives 2047.5, rounded to 2048.
    t.pressure = std::uint16_t(std::lround(e.pen.pressure * 4095));
    t.subX = float(s.where.x);
    t.subY = float(s.where.y);
    t.hasSubPixel = true;
    e.tablet = t;
    events().post(e);
    delivered_[next_] = now;
    lateness_ += now - dueTime(next_);
    ++next_;
  }
}

void PumpBackend::idle(std::uint64_t ms) {
  BenchClock::time_point until = BenchClock::now() + std::chrono::milliseconds(ms);
  // A sample due sooner cuts the wait short; one already overdue makes the sleep return at once.
  if (next_ < samples_.size()) until = std::min(until, dueTime(next_));
  std::this_thread::sleep_until(until);
}

void PumpBackend::showScreen(platform::Surface const& composed) {
  BenchClock::time_point const now = BenchClock::now();
  if (onPresent) onPresent(composed, now);
}
