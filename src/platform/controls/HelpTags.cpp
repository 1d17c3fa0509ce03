/*
 * Runs the wait for a help tag and the single tip slot. A pointer move onto a tagged control
 * records the target and starts a timer; when it fires, the target is checked again, the tag
 * window is built and put in the slot, which closes the tip before it. Windows and timers are kept
 * as ids that mean something on one backend alone, so that backend is remembered with them.
 */
#include "platform/controls/HelpTags.h"

#include <algorithm>
#include <cmath>

#include "base/Clock.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/Window.h"

namespace platform {
namespace {

constexpr std::uint32_t kTagFace = 0xFFFFFFC6;
constexpr std::uint32_t kTagText = 0xFF000000;
constexpr int kTagPad = 4;
constexpr int kTagBelowPointer = 18;
constexpr double kTagFontSize = 11;

// Compares addresses without following `control`, so it can be asked about a control that is
// already destroyed.
bool holds(const Window& window, const Control* control) {
  for (const auto& c : window.controls())
    if (c.get() == control) return true;
  return false;
}

}  // namespace

HelpTags& HelpTags::instance() {
  static HelpTags tags;
  return tags;
}

Window& HelpTags::makeTagWindow(Backend& backend, const std::string& text, Point pointer) {
  const FontSpec font{kTagFontSize};
  const FontMetrics m = fontMetrics(font);
  const int w = int(std::ceil(textWidth(text, font))) + 2 * kTagPad + 2;
  const int h = int(std::ceil(m.ascent + m.descent)) + 2 * kTagPad + 2;
  Screen& screen = backend.screen();
  // The inner max keeps the upper bound from falling below 0 when the tag is wider than the
  // screen, as clamp needs.
  const int x = std::clamp(pointer.x, 0, std::max(0, screen.width() - w));
  int y = pointer.y + kTagBelowPointer;
  // No room below, so the tag goes above: on a screen 600 high with the pointer at 590 and a tag
  // 24 high, 632 is too low and y becomes 564.
  if (y + h > screen.height()) y = std::max(0, pointer.y - h - 2);
  Window& window = screen.createWindow(WindowLayer::Modal, "", Rect{x, y, w, h}, true);
  window.setFrameBoxes(false, false);
  window.setTitleBar(false);
  ContentContext cr(window);
  setSourceArgb(cr, kTagFace);
  cairo_paint(cr);
  drawText(cr, text, kTagPad, kTagPad + std::floor(m.ascent), font, kTagText);
  drawFrame(window, true);
  return window;
}

void HelpTags::showTip(Backend& backend, Window* window) {
  if (timerBackend_ && timerBackend_ != &backend) {
    // Another screen: what was kept names its windows and timers, not these.
    target_ = nullptr;
    timer_ = 0;
    tip_ = 0;
  }
  timerBackend_ = &backend;
  // Passing the window already in the slot leaves it open.
  if (tip_ && (!window || window->id() != tip_)) backend.screen().closeWindow(tip_);
  tip_ = window ? window->id() : 0;
}

Window* HelpTags::shownTip(Backend& backend) const {
  if (timerBackend_ != &backend || !tip_) return nullptr;
  return backend.screen().find(tip_);
}

void HelpTags::stopWaiting(Backend& backend) {
  if (timer_ && timerBackend_ == &backend) backend.timers().remove(timer_);
  timer_ = 0;
}

void HelpTags::dismiss(Backend& backend) {
  showTip(backend, nullptr);
  stopWaiting(backend);
  target_ = nullptr;
  targetWindow_ = 0;
}

void HelpTags::setArea(const Control* control, std::function<bool(Point)> covers) {
  if (covers) areas_[control] = std::move(covers);
  else areas_.erase(control);
}

void HelpTags::pointerMoved(Backend& backend, const Event& move) {
  // Drops ids kept for another backend before they are compared with this one's below.
  if (timerBackend_ != &backend) showTip(backend, nullptr);
  Window* window = backend.screen().windowAt(move.where);
  const Control* over = nullptr;
  if (window && window->id() != tip_) {
    const Rect content = contentRect(*window);
    const Point at{move.where.x - content.x, move.where.y - content.y};
    const Control* c = window->controlAt(at);
    if (c && !c->helpTag().empty()) {
      const auto area = areas_.find(c);
      if (area == areas_.end() || area->second(at)) over = c;
    }
  }
  // The deadline is not pushed back by moves within the control. Once the tag shows, `timer_` is 0
  // and the tag stays where it is.
  if (over && over == target_ && window && window->id() == targetWindow_) {
    if (timer_) pointer_ = move.where;  // still resting on it: the tag goes where the pointer stops
    return;
  }
  dismiss(backend);
  if (!over) return;
  target_ = over;
  targetWindow_ = window->id();
  pointer_ = move.where;
  timer_ =
      backend.timers().addEvery(clock().milliseconds() + delayMs_, 0, [this, &backend] { fire(backend); });
}

// The order of the checks matters: the window is looked up by id and the control found in it
// before `target_` is followed. The target stays set after the tag shows, so further moves over
// the control don't start another wait.
void HelpTags::fire(Backend& backend) {
  timer_ = 0;
  Window* window = backend.screen().find(targetWindow_);
  // The control may have gone while the pointer rested.
  if (!window || !target_ || !holds(*window, target_) || target_->helpTag().empty()) {
    target_ = nullptr;
    return;
  }
  if (otherTips_) otherTips_();
  showTip(backend, &makeTagWindow(backend, target_->helpTag(), pointer_));
}

}  // namespace platform
