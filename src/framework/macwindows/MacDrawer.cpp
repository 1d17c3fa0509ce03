/*
 * Shows a drawer in a borderless floating window and slides it between its closed and open widths.
 * Both open and close swap the drawer window for a temporary overlay through replaceWithOverlay,
 * then pass a picture and that overlay to startAnimation. The timer repaints the overlay at a new
 * offset each tick until finishAnimation brings the real window back and drops the overlay. Window
 * pointers are kept together with their ids and checked through liveWindow, since a stored pointer
 * alone does not tell whether its window is still there.
 */
#include "framework/macwindows/MacDrawer.h"

#include <cairo.h>

#include <cmath>

#include "framework/Messages.h"
#include "framework/controls/BrushListHooks.h"
#include "framework/FrameworkHost.h"
#include "framework/mac/MacControls.h"
#include "framework/macwindows/MacPalette.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Screen.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/WindowLook.h"

namespace Vonti::Tessary::Framework::Mac {
namespace {

const EventTypeList kDrawerWindowEvents = {{platform::kClassMouse, platform::kMouseMoved}};
const EventTypeList kDrawerApplicationEvents = {
    {platform::kClassApplication, platform::kApplicationDeactivated},
    {platform::kClassApplication, platform::kApplicationActivated},
};

// The body's grey, and the shadow's alphas (out of 255) from the edge inwards.
constexpr double kBodyGrey = 240.0 / 255.0;
constexpr int kEdgeShadow[6] = {4, 8, 20, 38, 62, 94};
// The left side runs the other way from the outer edges: it is darkest at x = 0 (46/255, about
// 0.18) and fades towards the middle (9/255, about 0.04, at x = 5).
constexpr int kLeftShadow[6] = {46, 37, 28, 21, 14, 9};

// Presses are watched ahead of every window and control: one that a control or another window
// takes still closes the open drawer.
const EventTypeList kWatchedPresses = {{platform::kClassMouse, platform::kMouseDown}};

// Reports the press as not handled, so that it still reaches the control or window it was meant
// for.
int WatchPress(platform::UiEvent& event, void* drawer) {
  static_cast<Drawer*>(drawer)->watchPress(event);
  return platform::kEventNotHandled;
}

// Gives the pointer back only if the window is still shown under that id, otherwise null, so that
// callers have a single result to test before touching the window.
platform::Window* liveWindow(platform::Window* window, platform::WindowId id) {
  return windowStillShown(window, id) ? window : nullptr;
}

}  // namespace

Drawer::Drawer(IFrameworkObject* parent) : Framework::Drawer(parent) {}

Drawer::~Drawer() {
  // The watch holds a bare pointer to this drawer, so it goes before anything else is torn down.
  platform::removeEventHandler(pressWatch);
  for (IFrameworkObject* child : children) delete child;
  // Emptied so that no later step of the destruction meets the deleted children.
  children.clear();
  // The timer's callback data is the animation member, so no tick may come once that is gone.
  removeEventLoopTimer(animation.timer);
  closeOverlay();
  if (platform::Window* w = liveWindow(window, windowId)) {
    contentView = nullptr;
    currentBackend()->screen().closeWindow(w->id());
  }
  window = nullptr;
}

void Drawer::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Framework::Drawer::initializeAttributes(attributes);
  // Runs after the base has taken the attributes, so the starting width follows the state and the
  // two widths then in effect.
  width = isOpen ? openWidth : closedWidth;
}

// The drawer's x and y count from its parent's rectangle, and that from the screen area below the
// menu bar, so both offsets are added. A width or height below 1 becomes 1, so the window is never
// empty.
platform::Rect Drawer::getContentBounds() const {
  long left = x, top = y;
  if (const IFrameworkObject* p = getParentPtr()) {
    const Rect r = p->getObjectRect();
    left += r.x;
    top += r.y;
  }
  const platform::Rect usable = mainScreenRect();
  // Keeps the low 16 bits of a position as a signed number: 40000 would come out as -25536.
  auto cut = [](long v) { return int(static_cast<short>(v)); };
  return {cut(left + usable.x), cut(top + usable.y), int(std::max(1L, width)), int(std::max(1L, height))};
}

void Drawer::placeWindow(const platform::Rect& bounds) {
  if (!window) return;
  window->moveTo({bounds.x, bounds.y});
  // The content view has to match the window's size, so the two are resized together, and only on
  // a real change; a plain move skips both.
  if (window->bounds().width != bounds.width || window->bounds().height != bounds.height) {
    window->resize(bounds.width, bounds.height);
    if (contentView) contentView->setBounds(platform::Rect{0, 0, bounds.width, bounds.height});
  }
  platform::setWindowLook(*window, {true, 1.0});
  window->invalidate();
}

void Drawer::create() {
  // Settles the drawer's rectangle first, because getContentBounds below reads x, y, width and
  // height.
  onParentSizeChanged();
  if (platform::Backend* backend = currentBackend()) {
    const platform::Rect bounds = getContentBounds();
    window = &backend->screen().createWindow(platform::WindowLayer::Floating, std::string(), bounds, false);
    windowId = window->id();
    window->setTitleBar(false);
    window->setFrameBoxes(false, false);
    platform::setWindowLook(*window, {true, 1.0});
    installCompositedDrawHandler(window, Rect(0, 0, bounds.width, bounds.height));
    installWindowEventHandler(kDrawerWindowEvents);
    installApplicationEventHandler(kDrawerApplicationEvents);
    // The guard keeps a second create from registering the watch twice; the destructor removes
    // just the one handle.
    if (!pressWatch) pressWatch = platform::monitorTarget().install(WatchPress, kWatchedPresses, this);
  }
  // Comes last, when getWindowRef already answers with the new window. Without a backend it still
  // runs, and the drawer then has no window.
  Object::create();
}

void Drawer::show() {
  Object::show();
  if (platform::Window* w = liveWindow(window, windowId)) {
    w->setVisible(true);
    currentBackend()->screen().bringToFront(windowId);
    w->invalidate();
  }
}

void Drawer::hide() {
  Object::hide();
  if (platform::Window* w = liveWindow(window, windowId)) w->setVisible(false);
}

void Drawer::notify(const std::string& message, std::map<std::string, std::string>& parameters) {
  Framework::Drawer::notify(message, parameters);
  if (message == Messages::kApplication_FinishedLoading && getVisibility())
    if (platform::Window* w = liveWindow(window, windowId)) {
      // Switched off and on again, because a lone setVisible(true) would ask for a state the
      // window may already have.
      w->setVisible(false);
      w->setVisible(true);
      currentBackend()->screen().bringToFront(windowId);
    }
}

// Returns null, leaving the drawer window as it was, when there is no live window or no backend;
// the callers then skip the slide. The overlay takes the width in effect at the call, and both
// callers arrange for that to be the open width, so it has room for the whole slide.
platform::Window* Drawer::replaceWithOverlay(platform::Surface& image) {
  platform::Window* w = liveWindow(window, windowId);
  platform::Backend* backend = currentBackend();
  if (!w || !backend) return nullptr;
  image = platform::renderWindowToSurface(*w);
  platform::Window& overlay = backend->screen().createWindow(platform::WindowLayer::Floating, std::string(),
                                                             getContentBounds(), true);
  overlay.setTitleBar(false);
  overlay.setFrameBoxes(false, false);
  platform::setWindowLook(overlay, {true, 1.0});
  {
    platform::CairoContext cr(overlay.surface());
    cairo_set_source_surface(cr, image.cairoSurface(), 0, 0);
    cairo_paint(cr);
  }
  overlay.invalidate();
  // Hidden only after the overlay carries the same picture, so there is no moment with neither on
  // the screen.
  w->setVisible(false);
  return &overlay;
}

void Drawer::open() {
  if (isOpen) return;
  isOpen = true;
  // Set before the overlay is made, so that it gets the open width, while the window itself still
  // has the closed size and look for the first picture.
  width = openWidth;
  platform::Surface closedImage;
  platform::Window* overlay = replaceWithOverlay(closedImage);
  // Off the screen at the open size, so that the children lay themselves out for it unseen.
  platform::Rect offscreen = getContentBounds();
  offscreen.x -= 16000;
  offscreen.y -= 16000;
  placeWindow(offscreen);
  std::map<std::string, std::string> none;
  notify(Messages::kDrawer_Resize, none);
  if (!overlay) return;
  // Taken after the children have heard of the resize. This picture is the one that slides; the
  // closed one merely fills the overlay until the first frame.
  platform::Surface openImage = platform::renderWindowToSurface(*window);
  startAnimation(overlay, std::move(openImage), true);
}

void Drawer::close() {
  if (!isOpen) return;
  platform::Surface openImage;
  platform::Window* overlay = replaceWithOverlay(openImage);
  // Here the slide starts before the width changes, as the overlay and its picture must have the
  // open size. The hidden drawer window is then shrunk to its closed place while the overlay
  // covers for it.
  if (overlay) startAnimation(overlay, std::move(openImage), false);
  isOpen = false;
  width = closedWidth;
  placeWindow(getContentBounds());
  std::map<std::string, std::string> none;
  notify(Messages::kDrawer_Resize, none);
}

void Drawer::closeOverlay() {
  if (platform::Window* o = liveWindow(animation.overlayWindow, overlayId))
    currentBackend()->screen().closeWindow(o->id());
  animation.overlayWindow = nullptr;
  overlayId = 0;
}

// Turns animationTime, in milliseconds, into frames: 250 gives 0.25 * 60 = 15 steps, each adding
// 1/15 to the progress, with a tick about every 16.7 ms.
void Drawer::startAnimation(platform::Window* overlay, platform::Surface image, bool opening) {
  const float seconds = float(animationTime) / 1000.0f;
  float steps = seconds * kFramesPerSecond;
  float interval = 0;
  if (steps <= 0) {
    // No time given: one frame, a sixtieth of a second on, so the last step still runs.
    steps = 1;
    animation.increment = 1;
    interval = 1.0f / kFramesPerSecond;
  } else {
    animation.increment = 1.0f / steps;
    interval = seconds / steps;
  }
  // Must come before the new overlay is stored: a slide that was interrupted still has its old
  // overlay here, and that is the one to close.
  closeOverlay();
  animation.image = platform::Surface();
  animation.drawer = this;
  animation.interval = interval;
  animation.progress = 0;
  animation.overlayWindow = overlay;
  overlayId = overlay ? overlay->id() : 0;
  animation.image = std::move(image);
  animation.opening = opening;
  animation.distance = float(openWidth - closedWidth);
  // The old timer is stopped before its handle is overwritten, otherwise two timers would advance
  // the same progress.
  removeEventLoopTimer(animation.timer);
  animation.timer = installEventLoopTimer(0, double(interval) * 1000.0, &Drawer::animationTimer, &animation);
  // Without an event loop the slide cannot run: the drawer goes to its end state at once.
  if (!animation.timer) finishAnimation();
}

void Drawer::animationTimer(void* data) {
  auto* a = static_cast<AnimationData*>(data);
  if (!a || !a->drawer || a->image.empty()) return;
  Drawer& d = *a->drawer;
  platform::Window* overlay = liveWindow(a->overlayWindow, d.overlayId);
  if (!overlay) return;
  // The position at progress 1 is not painted, as the real window takes over there. Rounding in
  // the summed increments may add one frame.
  if (a->progress < 1.0f) {
    {
      platform::CairoContext cr(overlay->surface());
      const float shift = a->distance * a->progress;
      // Wipes the previous frame first; the picture has moved, and the strip it left would
      // otherwise stay visible.
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      cairo_paint(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      // With a distance of 200 and a progress of 0.25 the shift is 50: opening draws the picture
      // at -150 and moves it right to 0, closing draws it at -50 and moves it left to -200.
      cairo_translate(cr, a->opening ? -(a->distance - shift) : -shift, 0);
      cairo_set_source_surface(cr, a->image.cairoSurface(), 0, 0);
      cairo_paint(cr);
    }
    overlay->invalidate();
    a->progress += a->increment;
    return;
  }
  d.finishAnimation();
}

void Drawer::finishAnimation() {
  removeEventLoopTimer(animation.timer);
  // After opening, the window still stands at its off-screen place; close sets the final place
  // itself.
  if (animation.opening) placeWindow(getContentBounds());
  if (platform::Window* w = liveWindow(window, windowId)) {
    // A drawer hidden during the slide stays hidden.
    if (getVisibility()) w->setVisible(true);
    currentBackend()->screen().bringToFront(windowId);
    w->invalidate();
  }
  // The overlay goes only after the drawer window has been shown again, so the two overlap instead
  // of leaving a gap.
  closeOverlay();
  animation.image = platform::Surface();
}

void Drawer::deactivate() {
  // Without a bool source nothing happens and the drawer stays open.
  if (auto* state = dynamic_cast<DataSource<bool>*>(getDataSource())) state->setValue(false);
}

int Drawer::windowEventHandler(platform::UiEvent& event) {
  if (event.type.eventClass == platform::kClassMouse && event.type.kind == platform::kMouseMoved) {
    if (auto erase = brush_list_hooks().erase_ghost) erase();
    if (auto set = framework_host_hooks().set_cursor) set(-1);
  }
  return platform::kEventNotHandled;
}

int Drawer::applicationEventHandler(platform::UiEvent& event) {
  if (event.type.eventClass == platform::kClassApplication) {
    if (event.type.kind == platform::kApplicationActivated) show();
    if (event.type.kind == platform::kApplicationDeactivated) hide();
  }
  return platform::kEventNotHandled;
}

void Drawer::watchPress(const platform::UiEvent& event) {
  // Taken before the list a selector dropped may go.
  const auto keeps = brush_list_hooks().keeps_drawer_open;
  const bool kept = keeps && keeps(event.source.where);
  // Runs for a kept press too, so an open selector is dealt with whether or not the drawer closes.
  if (auto hide = brush_list_hooks().hide_selector_window_outside) hide(event.source.where);
  if (kept) return;
  platform::Window* w = liveWindow(window, windowId);
  if (isOpen && w && !w->bounds().contains(event.source.where)) deactivate();
}

int Drawer::drawEventHandler(cairo_t* context) {
  draw(context);
  return platform::kEventHandled;
}

void Drawer::draw(cairo_t* cr) const {
  const double w = double(width), h = double(height);
  cairo_save(cr);
  // Drawn with y upwards, as the body's measures are given.
  cairo_translate(cr, 0, h);
  cairo_scale(cr, 1, -1);
  cairo_set_source_rgba(cr, kBodyGrey, kBodyGrey, kBodyGrey, 1);
  // The body is a main block, a strip to its right and two discs of radius 14 for the corners. For
  // w = 120 and h = 200 the block covers x 0 to 100 and y 6 to 194, the strip x 100 to 114, and
  // the discs sit at (100, 180) and (100, 20). Six units stay free at the right, top and bottom
  // for the shadow.
  cairo_rectangle(cr, 0, 6, w - 20, h - 12);
  cairo_rectangle(cr, w - 20, 18, 14, h - 40);
  cairo_fill(cr);
  for (double cy : {h - 20, 20.0}) {
    cairo_arc(cr, w - 20, cy, 14, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 1);
  // Each pass strokes one outline, open at the left, a unit further in and darker: radius 20 at
  // 4/255 for i = 0, down to radius 15 at 94/255 for i = 5, just outside the body's corners. The
  // left shadow is laid over the body itself as strips one unit wide.
  for (int i = 0; i < 6; ++i) {
    cairo_set_source_rgba(cr, 0, 0, 0, kEdgeShadow[i] / 255.0);
    cairo_move_to(cr, 0, i);
    cairo_line_to(cr, w - 20, i);
    cairo_arc(cr, w - 20, 20, 20 - i, -M_PI / 2, 0);
    cairo_arc(cr, w - 20, h - 20, 20 - i, 0, M_PI / 2);
    cairo_line_to(cr, 0, h - i);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, kLeftShadow[i] / 255.0);
    cairo_rectangle(cr, i, 6, 1, h - 12);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace Vonti::Tessary::Framework::Mac
