#include "platform/backends/Backend.h"

#include "base/Clock.h"
#include "platform/surfaces/Png.h"
#include "base/QuitSignal.h"

#include <algorithm>

namespace platform {

Backend::Backend(int screenWidth, int screenHeight) : screen_(screenWidth, screenHeight) {}

Event Backend::waitNextEvent(EventMask mask, std::uint64_t sleepTicks) {
  // Callers pass the largest value for "no time-out"; keep the deadline arithmetic from wrapping.
  constexpr std::uint64_t kLongestSleepTicks = std::uint64_t{1} << 40;  // centuries
  const std::uint64_t deadlineTicks = clock().ticks() + std::min(sleepTicks, kLongestSleepTicks);
  for (;;) {
    pumpNativeEvents();
    showPendingIfDue();
    QuitSignal::postPending(events_);
    if (auto event = takeQueued(mask)) return *event;
    if (mask & maskOf(EventType::Update)) {
      // A window may ask again at every turn (a busy tool puts its update back): due timers run
      // ahead of the update, so that it cannot keep them waiting, and what they queue comes first.
      if (screen_.updatePending() && timers_.fireDueMs(clock().milliseconds()) > 0)
        if (auto event = takeQueued(mask)) return *event;
      if (auto id = screen_.takeUpdate()) {
        Event update = events_.nullEvent();
        update.type = EventType::Update;
        update.window = *id;
        return update;
      }
    }
    if (timers_.fireDueMs(clock().milliseconds()) > 0)
      continue;  // a timer may have queued or drawn something
    const std::uint64_t nowMs = clock().milliseconds();
    const std::uint64_t deadlineMs = millisecondsFromTicks(deadlineTicks);
    if (nowMs >= deadlineMs) return events_.nullEvent();
    std::uint64_t wakeMs = deadlineMs;
    if (auto next = timers_.nextFireMs()) wakeMs = std::min(wakeMs, std::max(nowMs, *next));
    // What waits for its frame shows when the frame comes, not when input next does.
    if (!pending_.empty()) wakeMs = std::min(wakeMs, std::max(nowMs, frameDueMs()));
    idle(std::max<std::uint64_t>(wakeMs - nowMs, 1));
  }
}

std::optional<Event> Backend::takeQueued(EventMask mask) {
  std::optional<Event> event = events_.take(mask);
  if (event && (event->type == EventType::MouseDown || event->type == EventType::MouseUp ||
                event->type == EventType::MouseMoved))
    notePointerTaken(event->where);
  return event;
}

void Backend::pumpInput() {
  pumpNativeEvents();
  showPendingIfDue();
}

void Backend::waitForInput(std::uint64_t ms) {
  if (!pending_.empty()) {
    const std::uint64_t nowMs = clock().milliseconds(), dueMs = frameDueMs();
    ms = std::min(ms, dueMs > nowMs ? dueMs - nowMs : 0);
  }
  if (ms > 0) waitInput(ms);
  pumpInput();
}

void Backend::fireTrackingTimers() { timers_.fireDueWhileTrackingMs(clock().milliseconds()); }

bool Backend::resizeScreen(int width, int height) {
  if (width == screen_.width() && height == screen_.height()) return false;
  screen_.resize(width, height);
  pending_.clear();  // the screen is drawn anew whole
  Event changed = events_.nullEvent();
  changed.type = EventType::ScreenChanged;
  events_.post(changed);
  return true;
}

void Backend::present() {
  if (presentsHeld_ > 0) {
    ++counts_.held;
    presentWaits_ = true;
    return;
  }
  ++counts_.whole;
  if (showsPixels()) {
    screen_.compose();
  } else {
    screen_.composeWhenRead();
  }
  showScreen(screen_.surfaceAsComposed());
  pending_.clear();
  lastFrameMs_ = clock().milliseconds();
}

void Backend::releasePresents() {
  if (presentsHeld_ == 0 || --presentsHeld_ > 0 || !presentWaits_) return;
  presentWaits_ = false;
  present();
}

void Backend::present(const Rect& area) {
  pending_.add(area, screen_.width(), screen_.height());
  showPendingIfDue();
}

void Backend::showPendingIfDue() {
  if (!pending_.empty() && (frameMs_ == 0 || clock().milliseconds() >= frameDueMs())) showPending();
}

void Backend::showPending() {
  if (pending_.empty()) return;
  ++counts_.frames;
  // Composed now rather than when asked: the frame shows the windows as they are.
  for (const Rect& area : pending_.rects()) {
    if (showsPixels()) screen_.compose(area);
    else screen_.composeWhenRead(area);
  }
  showScreenAreas(screen_.surfaceAsComposed(), pending_.rects());
  pending_.clear();
  lastFrameMs_ = clock().milliseconds();
}

bool Backend::saveScreen(const std::string& path, std::string& error) {
  screen_.compose();
  return writePng(screen_.surface(), path, error);
}

}  // namespace platform
