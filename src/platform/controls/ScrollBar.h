#pragma once
// A scroll bar control drawn with cairo: two arrows, a track and a thumb whose
// length shows the view's share of the whole. A press is tracked until release,
// calling the action procedure with the part held: the arrows and the track
// repeat while held, the thumb follows the pointer (live) and reports each move.

#include "platform/controls/Control.h"

#include <cstdint>
#include <functional>

namespace platform {

class Backend;
class Window;

class ScrollBar : public Control {
 public:
  static constexpr ControlPart kUpArrow = 20;
  static constexpr ControlPart kDownArrow = 21;
  static constexpr ControlPart kPageUp = 22;
  static constexpr ControlPart kPageDown = 23;
  static constexpr ControlPart kThumb = 129;
  static constexpr int kSmallestThumb = 16;
  static constexpr std::uint64_t kRepeatTicks = 3;

  // Vertical when the bounds are narrower than they are tall.
  explicit ScrollBar(Rect bounds);

  bool vertical() const { return vertical_; }
  int value() const { return value_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int viewSize() const { return viewSize_; }
  // The value is kept within minimum and maximum; a maximum below the minimum is raised to it.
  void setValue(int value);
  void setMinimum(int minimum);
  void setMaximum(int maximum);
  void setViewSize(int viewSize) { viewSize_ = viewSize < 0 ? 0 : viewSize; }

  // Called with the part held, while it is held (see above); the control's value is
  // already where the thumb was dragged when the part is the thumb.
  std::function<void(ScrollBar&, ControlPart)> action;

  ControlPart hitPart(Point contentPoint) const override;
  void draw(Surface& surface, Point origin) override;

  // Content rectangles of the parts; the thumb is empty when the range is empty
  // or the track too short to hold it.
  Rect upArrowRect() const;
  Rect downArrowRect() const;
  Rect trackRect() const;
  Rect thumbRect() const;

  // Follows a press at `contentPoint` in `window` until the button is released;
  // returns the part pressed (0 when the press missed every part).
  ControlPart track(Backend& backend, Window& window, Point contentPoint);
  // The part held while tracking, 0 otherwise (drawn pressed).
  ControlPart heldPart() const { return held_; }

 private:
  int thickness() const;
  int along(Point p) const { return vertical_ ? p.y : p.x; }
  // The value that puts the thumb's leading edge at `leading` along the track.
  int valueForThumbAt(int leading) const;

  bool vertical_;
  int value_ = 0, minimum_ = 0, maximum_ = 0, viewSize_ = 0;
  ControlPart held_ = 0;
};

}  // namespace platform
