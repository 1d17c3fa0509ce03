#pragma once
// Help tags: when the pointer rests on a control that has a help tag for the delay (500 ms unless
// set otherwise), a borderless window of the top layer shows the text next to the pointer. A
// move off the control, a press or a key removes it. One tip shows at a time: the palettes' own
// tool tips go through the same slot, so showing one removes the other.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "base/Event.h"
#include "base/WindowId.h"
#include "platform/events/Timers.h"

namespace platform {

class Backend;
class Control;
class Window;

constexpr std::uint64_t kDefaultHelpTagDelayMs = 500;

class HelpTags {
 public:
  static HelpTags& instance();

  // The rest before a tag shows, for every tag of the program.
  void setDelay(std::uint64_t ms) { delayMs_ = ms; }
  std::uint64_t delay() const { return delayMs_; }

  // The pointer moved to `move.where` (screen): a new control with a tag starts the wait; leaving
  // the control removes the tag or stops the wait.
  void pointerMoved(Backend& backend, const Event& move);
  // A press or a key: the tag goes and the wait stops.
  void dismiss(Backend& backend);

  // The one tip window: `window` replaces (and closes) the one shown before; null closes it.
  void showTip(Backend& backend, Window* window);
  Window* shownTip(Backend& backend) const;

  // Closes the other kind of tip (the palettes' own), called before a tag shows.
  using TipCloser = void (*)();
  void setOtherTips(TipCloser closer) { otherTips_ = closer; }

  // Limits a control's tag to part of it: `covers` says which content points show it. An empty
  // test lifts the limit; whoever set one lifts it before the control goes.
  void setArea(const Control* control, std::function<bool(Point contentPoint)> covers);
  bool hasArea(const Control* control) const { return areas_.count(control) != 0; }

  // The control whose tag is shown or awaited; null when none.
  const Control* target() const { return target_; }
  // The tag window for `text` below and right of `pointer` (screen), kept on the screen.
  static Window& makeTagWindow(Backend& backend, const std::string& text, Point pointer);

 private:
  void stopWaiting(Backend& backend);
  void fire(Backend& backend);

  std::uint64_t delayMs_ = kDefaultHelpTagDelayMs;
  const Control* target_ = nullptr;
  WindowId targetWindow_ = 0;
  Point pointer_{};
  TimerId timer_ = 0;
  Backend* timerBackend_ = nullptr;
  WindowId tip_ = 0;
  TipCloser otherTips_ = nullptr;
  std::map<const Control*, std::function<bool(Point)>> areas_;
};

}  // namespace platform
