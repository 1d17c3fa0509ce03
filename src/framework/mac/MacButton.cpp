/*
 * Puts a framework button into a native window as a theme control and turns pointer events into
 * presses, clicks, drags and holds. The bounds are worked out from the parent, then copied to the
 * control and to a tracking region. An iconic button hears the mouse through its window, while the
 * other styles are tracked once their control reports a click; both routes end in directDispatch,
 * on the button or on its badge. The flags pressed and holdFired tie a press to its release and
 * decide whether onClick runs. Without a window no control is made, and most methods then skip the
 * native half of their work.
 */
#include "framework/mac/MacButton.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "framework/FrameworkHost.h"
#include "framework/NativePicture.h"
#include "framework/controls/Badge.h"
#include "framework/mac/TextMetrics.h"
#include "kvcore/strings/KVString.h"
#include "platform/windows/Frame.h"
#include "platform/surfaces/Text.h"
#include "platform/controls/ThemeMetrics.h"
#include "platform/controls/View.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/Window.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

// Null when the host has set no backend hook or the hook gives nothing; callers then do without
// live mouse tracking.
platform::Backend* CurrentBackend() {
  auto backend = framework_host_hooks().backend;
  return backend ? backend() : nullptr;
}

// Inside with the right and bottom edges out, as the window system tests a press.
bool Inside(const platform::EdgeRect& r, const Point& p) {
  // With left 10 and right 40, x = 10 is inside and x = 40 is not, so two buttons that share an
  // edge never both take a press.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

Button::Button(IFrameworkObject* parent) : Framework::Button(parent) { initialize(); }

Button::~Button() {
  // The stored window pointer is used only while the parent still leads to that same window;
  // otherwise it is compared and never followed.
  if (control && controlWindow && controlWindow == getWindowRef()) controlWindow->removeControl(control);
  control = nullptr;
  bounds = {};
  // The timer carries a plain pointer to this button, so it has to go before the object does.
  removeEventLoopTimer(holdTimer);
  releaseTrackingRegion();
}

// Runs from the constructor and again after the attributes are read. It only forgets the control
// pointer; taking a control out of its window is left to create and the destructor. With no
// control set, updateBounds computes the bounds but adds no tracking region.
void Button::initialize() {
  removeEventLoopTimer(holdTimer);
  control = nullptr;
  holdFired = false;
  releaseTrackingRegion();
  compositing = false;
  pressed = false;
  updateBounds();
}

void Button::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Framework::Button::initializeAttributes(attributes);
  if (const auto it = attributes.find("mac-bg-color"); it != attributes.end() && !it->second.empty()) {
    std::istringstream in(it->second);
    unsigned long colour = 0;
    // Read as hexadecimal, so "80" gives 128. Text that does not parse leaves the earlier colour
    // in place.
    if (in >> std::hex >> colour) backgroundColour = colour;
  }
  // The attributes may have changed the place or size, so the state and bounds are set up once
  // more.
  initialize();
}

Size Button::getDefaultNormalSize() const {
  const long height = platform::themeMetric(platform::ThemeMetric::PushButtonHeight);
  // The width is cut to a whole number: a height of 21 gives 73.5 and so 73.
  return {long(3.5 * double(height)), height};
}

platform::Window* Button::getWindowRef() {
  IMacObject* parentSide = getParent<IMacObject>();
  return parentSide ? parentSide->getWindowRef() : nullptr;
}

platform::Control* Button::getControlRef() const { return control; }

void Button::create() {
  // Made again (a flyout copies a member's look onto its button): the old control and its
  // handlers go first, so that one control stands for the button.
  if (control) {
    // The region goes while its window is still known, and both handlers are removed so that
    // events are not delivered twice once the new ones are installed.
    releaseTrackingRegion();
    if (controlWindow && controlWindow == getWindowRef()) controlWindow->removeControl(control);
    control = nullptr;
    platform::removeEventHandler(controlHandler);
    controlHandler = 0;
    platform::removeEventHandler(windowHandler);
    windowHandler = 0;
  }
  // The picture has to be loaded before the control is made, since a push or bevel control is
  // handed it below.
  initPictureSource();
  platform::Window* window = getWindowRef();
  compositing = true;  // every window draws its views through cairo
  updateBounds();
  if (window) {
    using Kind = platform::ThemeButton::Kind;
    const Kind kind = style == PushButton ? Kind::Push : style == Iconic ? Kind::Pane : Kind::Bevel;
    auto made = std::make_unique<platform::ThemeButton>(kind, platform::Rect{}, w_to_utf8(caption));
    if (!imageFile.empty() && style != Iconic && picture) made->setPicture(picture->GetPicture());
    // The window takes ownership of the control; the pointer kept here is borrowed and ends with
    // removeControl.
    control = static_cast<platform::ThemeButton*>(&window->addControl(std::move(made)));
    controlWindow = window;
    control->setBounds(
        platform::Rect{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top});
    if (style == Iconic) {
      installControlEventHandler(Mac_ControlDrawEvents);
      // The updateBounds call above ran while there was no control and so added no region; hover
      // needs one, hence this call.
      updateTrackingRegion();
      installWindowEventHandler(Mac_CustomButtonWindowEvents);
    } else {
      installControlEventHandler(Mac_ButtonEvents);
    }
    control->setShown(true);
    control->setRefCon(this);
    control->setEnabled(isEnabled());
  }
  Framework::Button::create();
  invalidate();
}

void Button::updateBounds() {
  Framework::Button::updateBounds();
  IFrameworkObject* parentObject = getParentPtr();
  const Point origin = getLocationRelativeToObject(parentObject);
  // A container that sizes its children overrides the button's own size and makes it square: a
  // suggested width of 48 gives 48 by 48. This must come before the bounds are built from width
  // and height.
  if (auto* container = dynamic_cast<Object*>(parentObject);
      container && container->doChildrenSizeToContainer() && container->suggestedChildWidth() > 0) {
    width = height = long(container->suggestedChildWidth());
    setPictureResolution(width, true);
  }
  bounds = Rect(origin, Size(width, height)).getMacRect();
  if (control)
    control->setBounds(
        platform::Rect{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top});
  // The region does not follow the control by itself, so each change of bounds replaces it.
  updateTrackingRegion();
}

void Button::updateTrackingRegion() {
  if (!control) return;
  // The old region is released first, which keeps a button to one region at a time.
  releaseTrackingRegion();
  platform::Window* window = getWindowRef();
  if (!window) return;
  trackingRegion = window->views().addTrackingRegion(
      platform::Rect{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top},
      kTrackingSignature, kTrackingId);
  regionWindow = window;
}

void Button::releaseTrackingRegion() {
  // Released only in the window it was added to, and only while the parent still leads there. The
  // fields are cleared in either case, so a second call does nothing.
  if (trackingRegion && regionWindow && regionWindow == getWindowRef())
    regionWindow->views().releaseTrackingRegion(trackingRegion);
  trackingRegion = 0;
  regionWindow = nullptr;
}

void Button::moveAndSize(long newX, long newY, long newWidth, long newHeight) {
  Object::moveAndSize(newX, newY, newWidth, newHeight);
  updateBounds();
  invalidate();
}

void Button::onParentSizeChanged() {
  Object::onParentSizeChanged();
  // Moving to the same place looks redundant, but it recomputes the bounds relative to the parent
  // and passes them to the control.
  moveAndSize(x, y, width, height);
}

void Button::show() {
  if (control) control->setShown(true);
  Object::show();
  invalidate();
}

void Button::hide() {
  // A button hidden during a press would otherwise keep sending hold events.
  stopHoldTimer();
  if (control) control->setShown(false);
  Object::hide();
  if (platform::Window* window = getWindowRef()) {
    // The bounds count from the window's content, while this call wants them from the window's own
    // corner, so the content origin is added. It repaints what lay beneath the button.
    const platform::Point origin = platform::contentOrigin(*window);
    window->invalidate(platform::Rect{bounds.left + origin.x, bounds.top + origin.y,
                                      bounds.right - bounds.left, bounds.bottom - bounds.top});
  }
}

void Button::enable() {
  Object::enable();
  if (control) control->setEnabled(true);
  invalidate();
}

void Button::disable() {
  stopHoldTimer();
  Object::disable();
  if (control) control->setEnabled(false);
  invalidate();
}

void Button::invalidate() {
  if (!control) return;
  // The theme draws a toggle from the control's value, so pushed is copied there before the
  // redraw; an iconic button draws its state itself.
  if (toggle && style != Iconic) control->setValue(pushed ? 1 : 0);
  if (platform::Window* window = getWindowRef(); window && window->visible())
    platform::invalidateControl(*control);
}

void Button::updatePicture() {
  if (picture && control) {
    NativePicture* shown = picture;
    if (!isEnabled())
      if (NativePicture* disabled = getDisabledPicture()) shown = disabled;
    // Only a bevel control gets the new picture here. A disabled button without a disabled picture
    // keeps showing the normal one.
    if (style == Bevel) control->setPicture(shown->GetPicture());
  }
  invalidate();
}

Size Button::measureCaption() {
  // One button height is added as room around the text: at height 20, a caption 30 wide gives 50.
  // With fit alignment the default width is the minimum, so the result becomes 70.
  long w = TextMetrics::measureString(caption).width + getDefaultNormalHeight();
  if (textAlignment.isFit()) w = std::max(w, getDefaultNormalWidth());
  return {w, getDefaultNormalHeight()};
}

void Button::postDestroyButton() {
  // The parent lets go of the button before it is deleted. The caller must not touch the button
  // afterwards.
  if (IFrameworkObject* owner = getParentPtr()) owner->removeChild(this);
  delete this;
}

void Button::setButtonAsDragSubviewTarget() {
  // Applies only to embedded buttons. Their drag events are passed on by controlEventHandler to
  // the parent's control, so the parent decides about the drop. Call it after create, or drag
  // tracking is not switched on.
  if (!embed) return;
  installControlEventHandler({{platform::kClassControl, platform::kControlDragEnter},
                              {platform::kClassControl, platform::kControlDragLeave},
                              {platform::kClassControl, platform::kControlDragWithin},
                              {platform::kClassControl, platform::kControlDragReceive}});
  if (control) control->setDragTracking(true);
}

// --- events ---

Framework::Button* Button::dispatchTarget(const Point& point) {
  // Both callers have already checked that the point is inside the button, which PtInBadgeRect
  // relies on.
  if (badge && PtInBadgeRect(point)) return badge;
  return this;
}

int Button::trackControlClick(platform::UiEvent& event) {
  Point location(event.location.x, event.location.y);
  if (platform::Backend* backend = CurrentBackend()) {
    const platform::Point start = event.source.where;
    auto follow = [&](platform::Point now) {
      // The backend reports the pointer in its own coordinates, so only the distance moved is
      // used. A press at content x 30 and backend x 130, now at backend x 150, is at content x 50.
      const Point at(event.location.x + now.x - start.x, event.location.y + now.y - start.y);
      if (control) control->setHighlighted(Inside(bounds, at));
    };
    const platform::Point end = platform::trackMouse(*backend, start, follow);
    location = Point(event.location.x + end.x - start.x, event.location.y + end.y - start.y);
  }
  if (control) control->setHighlighted(false);
  invalidate();
  // A release away from the button takes the press back, whatever the style.
  if (!Inside(bounds, location)) return platform::kEventNotHandled;
  dispatchTarget(location)->directDispatch(DirectHit, &event);
  // Reported as not handled even after a click was dispatched, so other handlers still see the
  // event.
  return platform::kEventNotHandled;
}

int Button::controlEventHandler(platform::UiEvent& event) {
  if (event.type.eventClass != platform::kClassControl) return platform::kEventNotHandled;
  switch (event.type.kind) {
    case platform::kControlDraw:
      onDraw(event.context);
      return platform::kEventHandled;
    case platform::kControlClick:
      return trackControlClick(event);
    case platform::kControlDragEnter:
    case platform::kControlDragWithin:
    case platform::kControlDragLeave:
    case platform::kControlDragReceive:
      // The same event object is sent to the parent's control, and its answer is returned as the
      // button's own.
      if (IMacObject* parentSide = getParent<IMacObject>())
        if (platform::Control* parentControl = parentSide->getControlRef())
          return parentControl->eventTarget().send(event);
      return platform::kEventNotHandled;
    default:
      return platform::kEventNotHandled;
  }
}

int Button::windowEventHandler(platform::UiEvent& event) {
  if (!control || !control->shown() || event.type.eventClass != platform::kClassMouse || !event.hasLocation)
    return platform::kEventNotHandled;
  const Point location(event.location.x, event.location.y);
  switch (event.type.kind) {
    case platform::kMouseDown:
      if (Inside(bounds, location)) dispatchTarget(location)->directDispatch(DirectMouseDown, &event);
      return platform::kEventNotHandled;
    case platform::kMouseUp:
      if (!Inside(bounds, location)) return platform::kEventNotHandled;
      dispatchTarget(location)->directDispatch(DirectMouseUp, &event);
      return platform::kEventHandled;
    case platform::kMouseEntered:
    case platform::kMouseExited:
      // All buttons share one signature and id, so the region's own number tells whose hover this
      // is.
      if (event.trackingRegion != trackingRegion) return platform::kEventNotHandled;
      if (event.type.kind == platform::kMouseEntered) onMouseOver();
      else onMouseLeave();
      invalidate();
      return platform::kEventNotHandled;
    default:
      return platform::kEventNotHandled;
  }
}

bool Button::PtInBadgeRect(const Point& p) const {
  if (!badge) return false;
  const NativePicture* shown = badge->getBadgePicture();
  if (!shown || !shown->Valid()) return false;
  const long w = shown->getWidth(), h = shown->getHeight(), pad = badge->getPadding();
  switch (badge->getImageAlign()) {
    case AlignTopRight:
      // With right edge 160, a badge 16 wide and padding 2, x must be above 142. The outer edges
      // are not tested, so the point must already be inside the button.
      return p.x > bounds.right - w - pad && p.y < bounds.top + h + pad;
    case AlignTopLeft:
      return p.x < bounds.left + w + pad && p.y < bounds.top + h + pad;
    case AlignRight:
      // The full height of the button counts here, not just the rows the picture covers.
      return p.x > bounds.right - w - pad;
    default:
      return false;
  }
}

void Button::directDispatch(ButtonDirectEvent kind, void* event) {
  auto* uiEvent = static_cast<platform::UiEvent*>(event);
  switch (kind) {
    case DirectMouseDown: {
      const int clicks = uiEvent ? uiEvent->clickCount : 1;
      pressed = true;
      // A double click ends here, without watching for a drag or calling onButtonDown.
      if (clicks == 2) {
        onDoubleClick();
        return;
      }
      if (allowDragDrop()) {
        platform::Backend* backend = CurrentBackend();
        const platform::Point start = uiEvent ? uiEvent->source.where : platform::Point{};
        platform::Point at = start;
        // Waits in place for pointer moves until the drag threshold is passed or no further move
        // is reported. From x = 100, 109 is still a press and 110 starts a drag. For a draggable
        // button onButtonDown therefore comes only after this wait.
        while (backend) {
          const std::optional<platform::Point> moved = platform::waitMouseMoved(*backend, at);
          if (!moved) break;
          at = *moved;
          if (std::abs(at.x - start.x) > kDragThreshold || std::abs(at.y - start.y) > kDragThreshold) {
            onDrag();
            // Once a drag has started, clearing the mark keeps the coming release from counting as
            // a click.
            pressed = false;
            break;
          }
        }
      }
      if (holdTimer) holdFired = true;
      if (pressed) onButtonDown();
      return;
    }
    case DirectMouseUp:
      if (pressed) {
        pressed = false;
        // Read before onButtonUp, because stopping the hold timer in there would clear holdFired
        // and turn a hold into a click.
        const bool counts = !holdFired;
        onButtonUp();
        if (counts) onClick();
      }
      holdFired = false;
      return;
    case DirectHit:
      // The control has already tracked the press and release, so both steps run at once and
      // pressed plays no part.
      onButtonUp();
      onClick();
      return;
    case DirectCancelHold:
      if (holdTimer) stopHoldTimer();
      return;
  }
}

// --- hold timer ---

void Button::startHoldTimer() {
  // A hold that has already fired must not start a new timer; this also covers calls made from
  // within onHoldTimer.
  if (holdFired) return;
  removeEventLoopTimer(holdTimer);
  // The first delay is holdTime and later ones intervalTime, with a negative interval taken as 0.
  holdTimer = installEventLoopTimer(double(holdTime), double(std::max(0L, intervalTime)),
                                    eventLoopTimerCallback, this);
}

void Button::stopHoldTimer() {
  holdFired = false;
  removeEventLoopTimer(holdTimer);
}

void Button::eventLoopTimerCallback(void* data) {
  auto* button = static_cast<Button*>(data);
  if (!button) return;
  // Set before the call as well, so that code run by onHoldTimer already sees the press as a hold.
  button->holdFired = true;
  button->onHoldTimer();
  // A single hold event stops the timer, which clears the mark; the press still ends as a hold
  // and not as a click.
  button->holdFired = true;
}

}  // namespace Vonti::Tessary::Framework::Mac
