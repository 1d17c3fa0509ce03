// How a framework object places itself and its children: anchoring to the parent's edges,
// docking along them, the spacing derived from the screen, the arrangements of `flow` (rows,
// columns, circles, automatic growth) and of `layout` (equal shares, fill), and the caption check
// `validateRect`. Coordinates are pixels in the parent's client rectangle.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/FrameworkObject.h"

namespace Vonti::Tessary::Framework {

namespace {

long ScreenHeight() { return Rect::getScreenRect().height; }

// The product truncated toward zero.
long Share(long value, double factor) { return static_cast<long>(value * factor); }

// A child that is no Object counts as unanchored, so the arrangements can still place it.
unsigned int AnchorOf(IFrameworkObject* child) {
  const auto* object = dynamic_cast<Object*>(child);
  return object ? object->getAnchorStyle() : 0;
}

// Rows, columns and circles place only the flowable children that are not anchored.
bool Arranged(IFrameworkObject* child) { return AnchorOf(child) == 0 && child->isFlowable(); }

long Trunc(float value) { return static_cast<long>(value); }

// The container is the parent's client rectangle, or the main window for a top-level object.
Rect ContainerOf(const IFrameworkObject* parent) {
  return parent ? parent->getClientRect() : Rect::getMainWindowRect();
}

}  // namespace

// An offset that was set wins; otherwise it follows the screen. A height of 1080 gives 7.56, cut
// to 7, across and 18.36, cut to 18, down.
long Object::getInitialOffsetX() const { return offsetX != kNotSet ? offsetX : Share(ScreenHeight(), 0.007); }
long Object::getInitialOffsetY() const { return offsetY != kNotSet ? offsetY : Share(ScreenHeight(), 0.017); }
// The horizontal spacing too comes from the screen's height.
long Object::getControlSpacingX() const { return Share(ScreenHeight(), 0.018); }
long Object::getControlSpacingY() const { return Share(ScreenHeight(), 0.003); }

// Each axis is settled by itself, and centring wins over the edges. Both edges together stretch:
// in a container 400 wide with pads 10 and 20, x is 10 and the width 370. The right edge alone
// keeps a width of 100 and puts x at 280.
void Object::adjustAnchored() {
  // One unset size stops both axes, even where the anchors would have stretched that size.
  if (width == kNotSet || height == kNotSet) return;
  const Rect container = ContainerOf(parent);
  const long w = container.width;
  const long h = container.height;
  if (anchorStyle & kAnchorHCenter) {
    x = (w - width) / 2;
  } else if (anchorStyle & kAnchorLeft) {
    x = padLeft;
    if (anchorStyle & kAnchorRight) width = w - (x + padRight);
  } else if (anchorStyle & kAnchorRight) {
    x = w - (width + padRight);
  }
  if (anchorStyle & kAnchorVCenter) {
    y = (h - height) / 2;
  } else if (anchorStyle & kAnchorTop) {
    y = padTop;
    if (anchorStyle & kAnchorBottom) height = h - (y + padBottom);
  } else if (anchorStyle & kAnchorBottom) {
    y = h - (height + padBottom);
  }
}

// Right and bottom dock bits change nothing here; "fill" applies both rules.
void Object::adjustDocked() {
  const Rect container = ContainerOf(parent);
  const unsigned int dock = getDockStyle();
  if (dock & kDockTop) {
    x = padLeft;
    y = padTop;
    width = container.width - (padLeft + padRight);
  }
  // Both rules set the same corner, so with both bits they combine: a 300 x 200 container with
  // pads of 5 gives 290 x 190.
  if (dock & kDockLeft) {
    x = padLeft;
    y = padTop;
    height = container.height - (padTop + padBottom);
  }
}

void Object::flow() {
  const Rect client = getClientRect();
  // Counts the children the loops below skip as well, so the suggested sizes allow for them.
  const long n = static_cast<long>(children.size());
  switch (flowDirection) {
    case kFlowLeftToRight:
    case kFlowRightToLeft: {
      // Three children in a client 300 wide, with offset 7 and spacing 19, are suggested (300 - 14
      // - 38) / 3 = 82. This is only stored; the loop places children at the sizes they have.
      const long offset = getInitialOffsetX();
      const long spacing = getControlSpacingX();
      // When the offsets and spacings leave no room there is no width to suggest.
      if (doChildrenSizeToContainer() && n > 0)
        suggestedChildSize =
            static_cast<double>(std::max(0L, (client.width - 2 * offset - spacing * (n - 1)) / n));
      const bool rightToLeft = flowDirection == kFlowRightToLeft;
      long pen = rightToLeft ? client.x + client.width - offset : offset;
      for (IFrameworkObject* child : children) {
        if (AnchorOf(child) != 0) continue;
        const Rect r = child->getObjectRect();
        const long top = (client.height - r.height) / 2;
        if (!child->isFlowable()) continue;
        // Going left, the pen marks a child's right edge, so its width comes off before the move.
        // From a pen at 193, two children 50 wide with spacing 19 land at 143 and 74.
        if (rightToLeft) {
          pen -= r.width;
          child->move(pen, top);
          pen -= spacing;
        } else {
          child->move(pen, top);
          pen += r.width + spacing;
        }
      }
      break;
    }
    case kFlowTopToBottom: {
      const long offset = getInitialOffsetY();
      const long spacing = getControlSpacingY();
      if (doChildrenSizeToContainer() && n > 0) {
        const auto room = static_cast<unsigned long>(2 * offset + spacing * (n - 1));
        suggestedChildSize =
            client.width - static_cast<float>(room) / static_cast<float>(static_cast<unsigned long>(n));
      }
      long pen = offset;
      for (IFrameworkObject* child : children) {
        if (AnchorOf(child) != 0) continue;
        const Rect r = child->getObjectRect();
        if (!child->isFlowable()) continue;
        child->move((client.width - r.width) / 2, pen);
        pen += r.height + spacing;
      }
      break;
    }
    case kFlowCounterClockwise:
    case kFlowClockwise:
      flowCircular();
      break;
    case kFlowAutomatic: {
      // The steps are fixed before the loop, so growth is linear and does not compound.
      const long stepX = Share(width, 0.05);
      const long stepY = Share(height, 0.05);
      // layout() is tested first, so the last growth is also tried. A flowRetryCount of 3 allows
      // three layouts and two growths between them.
      for (long tries = 1; !layout() && tries < flowRetryCount; ++tries) {
        Rect grown = getObjectRect();
        grown.inflate(stepX, stepY);
        moveAndSize(grown);
      }
      break;
    }
    case kFlowNone:
    case kFlowEqualVertical:
    case kFlowEqualHorizontal:
    case kFlowFill:
      break;  // made by layout()
  }
}

void Object::flowCircular() {
  // The radius below needs suggestedChildSize, which preFlow() fills in when it is not yet known.
  if (circularFlow.count <= 0 || suggestedChildSize <= 0.0) preFlow();
  const Rect client = getClientRect();
  // startAngle is in degrees. The sign is turned because y grows downward: 0 is the right side and
  // 90 the top, and a positive step then runs clockwise.
  double angle = (2.0 * circularFlow.startAngle) * std::numbers::pi / -360.0;
  double step = 2.0 * std::numbers::pi / std::max<short>(circularFlow.divisions, 1);
  if (flowDirection == kFlowCounterClockwise) step = -step;
  const double cx = 0.5 * client.width;
  const double cy = 0.5 * client.height;
  // Keeps a child of the suggested size within the left and right edges: width 200 and size 60
  // give a radius of 70.
  const double radius = cx - 0.5 * suggestedChildSize;
  for (IFrameworkObject* child : children) {
    if (!Arranged(child)) continue;
    const Rect r = child->getObjectRect();
    // The point on the circle is the child's centre; half its size is taken off to get the corner.
    child->move(static_cast<long>(radius * std::cos(angle) - 0.5 * r.width + cx),
                static_cast<long>(radius * std::sin(angle) - 0.5 * r.height + cy));
    angle += step;
  }
}

// Counts the children on the circle, hands them this object's circle settings and derives the
// suggested size. Does nothing for other directions.
void Object::preFlow() {
  if (!isCircularFlow()) return;
  circularFlow.count = 0;
  for (IFrameworkObject* child : children) {
    auto* object = dynamic_cast<Object*>(child);
    if (!object || !Arranged(child)) continue;
    ++circularFlow.count;
    object->flowDirection = flowDirection;
    object->circularFlow.startAngle = circularFlow.startAngle;
    object->circularFlow.divisions = circularFlow.divisions;
    object->circularFlow.radiusFactor = circularFlow.radiusFactor;
    // This is the running count, so the first such child gets 1 and the second 2.
    object->circularFlow.count = circularFlow.count;
  }
  // Divisions are only raised, so the counted children go round once at most: six with 4 divisions
  // get 6, a step of 60 degrees. Spare divisions leave a gap.
  if (circularFlow.divisions < circularFlow.count)
    circularFlow.divisions = static_cast<short>(circularFlow.count);
  suggestedChildSize = static_cast<float>(getClientRect().width * 0.5) * circularFlow.radiusFactor;
}

// Places the children for the equal and filling directions, then lets each child lay out its own.
// For other directions only the second part runs. The result says whether everything fitted, which
// is what automatic growth in flow() waits for.
bool Object::layout() {
  const Rect client = getClientRect();
  const float offX = static_cast<float>(getInitialOffsetX());
  const float offY = static_cast<float>(getInitialOffsetY());
  const float spX = static_cast<float>(getControlSpacingX());
  const float spY = static_cast<float>(getControlSpacingY());
  const float availW = static_cast<float>(client.width - 2 * getInitialOffsetX());
  const float availH = static_cast<float>(client.height - 2 * getInitialOffsetY());
  // A hidden child keeps its share: the weights of all children count.
  float totalWeight = 0.0f;
  for (IFrameworkObject* child : children) totalWeight += child->getFlowWeight();

  const bool equalVertical = flowDirection == kFlowEqualVertical;
  const bool equalHorizontal = flowDirection == kFlowEqualHorizontal;
  const bool filling = flowDirection == kFlowAutomatic || flowDirection == kFlowFill;
  // Without any weight there are no shares to give.
  const bool shares = (equalVertical || equalHorizontal) && totalWeight > 0.0f;
  if (shares || filling) {
    // With 300 available and weights 1 and 2, the unit is 100 and the shares 100 and 200. Starting
    // at 10 with spacing 3, the children get y 13, height 94 and y 113, height 194.
    const float unit = equalVertical ? availH / totalWeight : equalHorizontal ? availW / totalWeight : 0.0f;
    float pen = equalVertical ? offY : offX;
    for (IFrameworkObject* child : children) {
      // The pen does not move for a skipped child, so its share stays free at the end, not in its
      // place.
      if (!child->isFlowable()) continue;
      const float share = unit * child->getFlowWeight();
      Rect rect;
      if (equalVertical) {
        rect = Rect(Trunc(offX + spX), Trunc(pen + spY), Trunc(availW - 2 * spX), Trunc(share - 2 * spY));
        // The pen stays a float and only the rectangles are truncated, so rounding does not add up
        // along the children.
        pen += share;
      } else if (equalHorizontal) {
        rect = Rect(Trunc(pen + spX), Trunc(offY + spY), Trunc(share - 2 * spX), Trunc(availH - 2 * spY));
        pen += share;
      } else {
        // Filling gives every flowable child the same rectangle, one over the other.
        rect = Rect(Trunc(offX + spX), Trunc(offY + spY), Trunc(availW - 2 * spX), Trunc(availH - 2 * spY));
      }
      // validateRect() may change the rectangle, so it comes before the move, and the child is
      // placed even when it does not fit.
      const bool fits = child->validateRect(rect);
      child->moveAndSize(rect);
      // Later children are neither placed nor laid out in this pass.
      if (!fits) return false;
    }
  }
  // No early exit here: a failure in one child does not keep the others from being laid out.
  bool all = true;
  for (IFrameworkObject* child : children)
    if (!child->layout()) all = false;
  return all;
}

// Adapts the rectangle to the measured caption. Only the width decides the result, and only a fit
// alignment changes it: a caption of 100 in a given 80 yields false.
bool Object::validateRect(Rect& rect) {
  const Rect given = rect;
  if (needsRectValidation()) {
    const Size size = measureCaption();
    const TextAlignment alignment = getTextAlignment();
    Rect result = rect;
    result.height = std::max(result.height, size.height);
    if (alignment.isFit()) {
      // Keeps the right edge in place: widening from 80 to 100 moves x left by 20, and a narrower
      // caption moves it right.
      if (alignment.isRight()) result.x -= size.width - result.width;
      result.width = size.width;
    }
    // The height is already at least the caption's, so this minimum makes it exactly that.
    if (alignment.isTruncate() || alignment.isEllipsis())
      result.height = std::min(result.height, size.height);
    if (alignment.isTop()) result.y = 0;
    else if (alignment.isBottom()) result.y = result.height - size.height;
    else if (!alignment.isWrap()) result.y += (given.height - size.height) / 2;
    // Only wrapped text keeps a height above the caption's. The centring above uses the given
    // height: 30 with a caption of 14 moves y down by 8, while 10 moves it up by 2.
    if (!alignment.isWrap() || result.height < size.height) result.height = size.height;
    rect = result;
  }
  return given.width >= rect.width;
}

}  // namespace Vonti::Tessary::Framework
