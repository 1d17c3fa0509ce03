/*
 * Fills a screen-sized backdrop with one colour, either as a whole or as a margin around the
 * working area. create() measures how far the usable screen lies inside the full one, and
 * CreatePath() later builds the margin from those insets and from the containers the item factory
 * lists at that moment. notify() and onSourceChanged() settle the mode and invalidate the window,
 * and Paint() reads the mode when the draw event arrives. The window pointer is used after
 * creation together with its saved id, so that a window already gone is left alone.
 */
#include "framework/macwindows/MacBackgroundWindow.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "framework/AttributeText.h"
#include "framework/DataSourceNames.h"
#include "framework/FrameworkHost.h"
#include "framework/ItemFactory.h"
#include "framework/Messages.h"
#include "framework/windows/Drawer.h"
#include "framework/mac/MacControls.h"
#include "framework/macwindows/MacPalette.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Screen.h"
#include "platform/events/ViewDispatch.h"
#include "platform/windows/WindowLook.h"

namespace Vonti::Tessary::Framework::Mac {

Background_Window::Background_Window(IFrameworkObject* parent) : Object(parent) {}

Background_Window::~Background_Window() {
  if (window && windowStillShown(window, windowId)) {
    contentView = nullptr;
    currentBackend()->screen().closeWindow(windowId);
  }
  window = nullptr;
}

void Background_Window::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  if (const std::string text = Attribute(attributes, "color"); !text.empty()) {
    // The digits are read as alpha, red, green, blue from the top byte down: "80FF0000" is red at
    // 128/255, about half opaque. Six digits such as "336699" leave the alpha byte at 0, which
    // paints nothing visible. Text that is not hexadecimal keeps the default colour.
    std::istringstream in(text);
    unsigned long value = 0;
    if (in >> std::hex >> value) colour = value & 0xFFFFFFFFul;
  }
  ReadNumber(Attribute(attributes, "padding"), padding);
  ReadNumber(Attribute(attributes, "corner-radius"), cornerRadius);
  ReadNumber(Attribute(attributes, "drawer-corner-radius"), drawerCornerRadius);
  noBackgroundWindow = Attribute(attributes, "no-background-window") == "yes";
}

void Background_Window::create() {
  if (platform::Backend* backend = currentBackend()) {
    const platform::Rect full{0, 0, backend->screen().width(), backend->screen().height()};
    const platform::Rect usable = mainScreenRect();
    // On a 1440 by 900 screen whose usable part starts at y 25 and is 805 high, the bottom inset
    // is 900 - 830 = 70. CreatePath() keeps that strip clear.
    leftInset = usable.x - full.x;
    bottomInset = (full.y + full.height) - (usable.y + usable.height);
    rightInset = (full.x + full.width) - (usable.x + usable.width);
    window = &backend->screen().createWindow(platform::WindowLayer::Backdrop, std::string(), full, false);
    windowId = window->id();
    window->setTitleBar(false);
    window->setFrameBoxes(false, false);
    platform::setWindowLook(*window, {true, 1.0});
    installCompositedDrawHandler(window, Rect(0, 0, full.width, full.height));
  }
  Object::create();
}

void Background_Window::notify(const std::string& message, std::map<std::string, std::string>&) {
  if (message != Messages::kApplication_FinishedLoading) return;
  auto stored = framework_host_hooks().background_mode;
  // The attribute wins over the stored mode, and without a hook to read one the current mode
  // stays.
  mode = noBackgroundWindow ? 0 : stored ? stored() : mode;
  if (window && windowStillShown(window, windowId)) {
    window->setVisible(true);
    window->invalidate();
  }
}

void Background_Window::onSourceChanged(const IDataSource* source) {
  const auto* modeSource = dynamic_cast<const DataSource<short>*>(source);
  if (!modeSource) return;
  mode = modeSource->getValue();
  // The mode is stored even when there is no window to repaint.
  if (auto store = framework_host_hooks().set_background_mode) store(mode);
  if (window && windowStillShown(window, windowId)) window->invalidate();
}

Rect Background_Window::getCompleteBounds(IFrameworkObject* container) {
  Rect bounds = container->getObjectRect();
  for (IFrameworkObject* child : container->getChildren())
    if (auto* drawer = dynamic_cast<Drawer*>(child)) {
      bounds.width += drawer->getClosedWidth();
      break;
    }
  return bounds;
}

void Background_Window::CreatePath(cairo_t* cr, double W, double H) const {
  long maxLeft = 0, maxTop = 0, maxRight = 0;
  if (ItemFactory* factory = ItemFactory::instance())
    for (IFrameworkObject* container : factory->getContainers()) {
      auto* object = dynamic_cast<Object*>(container);
      if (!object || object == this) continue;
      const Rect b = getCompleteBounds(object);
      const unsigned anchor = object->getAnchorStyle();
      const unsigned dock = object->getDockStyle();
      // The widest container at an edge decides, not the sum: widths of 60 and 90 at the left give
      // 90. A container anchored at both sides counts for both. Anchors are tested as bits, the
      // dock style as a single value.
      if ((anchor & kAnchorLeft) || dock == kDockLeft) maxLeft = std::max(maxLeft, long(b.width));
      if ((anchor & kAnchorTop) || dock == kDockTop) maxTop = std::max(maxTop, long(b.height));
      if ((anchor & kAnchorRight) || dock == kDockRight) maxRight = std::max(maxRight, long(b.width));
    }
  // Docked palettes come on top of the widest right container, so their width is added rather than
  // compared.
  if (auto* docked = dynamic_cast<DataSource<long>*>(
          DataSourceRegistry::instance().find(DataSourceNames::kDockedPalettesWidth)))
    maxRight += docked->getValue();
  // With no insets, padding 7, a left container 60 wide and a top one 44 high, X1 is 0 + 4 + 60 +
  // 7 = 71. On a height of 900, yT is 900 - 44 - 7 + 1 = 850, which is 50 below the top edge.
  const double X1 = double(leftInset + 4 + maxLeft + padding);
  const double X2 = W - double(maxRight) - double(rightInset);
  const double yT = H - double(maxTop) - double(padding) + 1;
  const double r = double(cornerRadius), rd = double(drawerCornerRadius);
  const double L = double(leftInset), Bi = double(bottomInset), R = double(rightInset);
  // The figure is given with y upwards.
  cairo_save(cr);
  // After these two steps a point at height y lands at H - y in the window, so y 0 is the bottom
  // edge.
  cairo_translate(cr, 0, H);
  cairo_scale(cr, 1, -1);
  // The outer rectangle and the figure that follows overlap; under the even-odd rule the doubly
  // covered area stays clear.
  cairo_rectangle(cr, 0, 0, W, H);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, L, 0);
  cairo_line_to(cr, L, Bi);
  cairo_line_to(cr, X1 - rd, Bi);
  // This arc rounds the margin's own lower corner, so the clear area widens beneath it, down to
  // the bottom inset. The two negative arcs below round the upper corners of the clear area the
  // other way.
  cairo_arc(cr, X1 - rd, Bi + rd, rd, -M_PI / 2, 0);
  cairo_line_to(cr, X1, yT - r);
  cairo_arc_negative(cr, X1 + r, yT - r, r, M_PI, M_PI / 2);
  cairo_line_to(cr, X2 - r, yT);
  cairo_arc_negative(cr, X2 - r, yT - r, r, M_PI / 2, 0);
  cairo_line_to(cr, X2, Bi + r);
  cairo_arc(cr, X2 + r, Bi + r, r, -M_PI, -M_PI / 2);
  cairo_line_to(cr, W - R + r, Bi);
  cairo_line_to(cr, W - R, 0);
  cairo_close_path(cr);
  // The path is not part of the state cairo saves, and its points were transformed as they were
  // added, so the figure survives the restore for the caller to fill.
  cairo_restore(cr);
}

void Background_Window::Paint(cairo_t* cr) const {
  const double W = window ? window->bounds().width : double(width);
  const double H = window ? window->bounds().height : double(height);
  cairo_save(cr);
  // The source operator replaces the old pixels with clear ones; painting clear with the over
  // operator would leave the previous picture standing.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgba(cr, double((colour >> 16) & 255) / 255.0, double((colour >> 8) & 255) / 255.0,
                        double(colour & 255) / 255.0, double((colour >> 24) & 255) / 255.0);
  if (mode > 0) {
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_fill(cr);
  } else {
    CreatePath(cr, W, H);
    // The rule belongs to the figure from CreatePath(): it is what cuts the working area out of
    // the full rectangle. The restore below puts the former rule back.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

int Background_Window::drawEventHandler(cairo_t* context) {
  Paint(context);
  return platform::kEventHandled;
}

}  // namespace Vonti::Tessary::Framework::Mac
