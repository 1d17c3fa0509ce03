/*
 * Runs a palette window whose look and hit testing come from a type object found by name in a
 * registry. The window spans the type's maximum size, and `drawingBounds` is the part of it that
 * is drawn and resized. Mouse events go through `hitTest` to start a move or a resize and are then
 * passed to the type. Visibility goes through the bound source if there is one, else straight to
 * `show` and `hide`. With a guid, `CustomWindowProperties` refers to the window's own fields,
 * reading them in at `preCreate` and storing them when it is destroyed.
 */
#include "framework/windows/CustomWindow.h"

#include "framework/AttributeText.h"

#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "framework/DataSource.h"
#include "framework/Messages.h"
#include "framework/Units.h"
#include "framework/controls/DrawingTraits.h"
#include "framework/controls/UnitText.h"
#include "framework/macwindows/WindowTypes.h"

namespace Vonti::Tessary::Framework {
namespace {

// Whether a stored length starts with a number (a damaged one is not used).
bool HasNumber(const std::wstring& text) {
  // The classic locale makes the decimal separator a dot wherever the program runs. Reading stops
  // after the number, so a unit behind it does no harm, while empty text fails.
  std::wistringstream in(text);
  in.imbue(std::locale::classic());
  float value = 0;
  return bool(in >> value) && std::isfinite(value);
}

// The pixels of a stored length. Reading truncates, so a length written as a share of the screen
// may read one pixel short (33.3%h of 1000 is 332.99…); the pixel whose own text is the stored
// text is the one that was stored, so that a palette does not creep a pixel per run.
long StoredPixels(const std::wstring& text) {
  const long pixels = Units<long>::toPixels(text);
  const long unit = Units<long>::getUnit(text);
  // One pixel up is enough to try, as truncation loses less than one.
  if (Units<float>::toUnit(float(pixels + 1), unit) == text) return pixels + 1;
  return pixels;
}

}  // namespace

CustomWindow::CustomWindow(IFrameworkObject* parent) : Object(parent) {}

CustomWindow::~CustomWindow() {
  if (MouseOverTracker* tracker = MouseOverTracker::Existing()) tracker->UnRegister(*this);
  // The keeper stores the position and size through references to this window's fields, so it has
  // to go while they still exist.
  metricsKeeper.reset();
  windowType.reset();
}

std::map<std::string, ITypeCreator*>& CustomWindow::getTypeCreators() {
  // Made on first use: creators register from static objects in any order.
  static auto* creators = [] {
    // Never deleted, so the registry is still there for code that runs during static destruction.
    auto* registry = new std::map<std::string, ITypeCreator*>;
    Mac::addBuiltInWindowTypes(*registry);
    return registry;
  }();
  return *creators;
}

void CustomWindow::registerType(const std::string& name, ITypeCreator* creator) {
  // A name registered again replaces the earlier creator, even a built-in one, since those are
  // entered when the map is made.
  getTypeCreators()[name] = creator;
}

void CustomWindow::initializeAttributes(std::map<std::string, std::string>& attributes) {
  Object::initializeAttributes(attributes);
  ReadNumber(Attribute(attributes, "alpha"), alpha);
  const std::string aspect = Attribute(attributes, "aspect");
  aspectMode = aspect == "square"       ? kAspectSquare
               : aspect == "fixed"      ? kAspectFixed
               : aspect == "fixed-auto" ? kAspectFixedAuto
                                        : kAspectFree;
  ReadNumber(Attribute(attributes, "default-aspect-ratio"), aspectRatio);
  typeName = Attribute(attributes, "type");
  // An unknown type leaves `windowType` null, which `isRefused` reports and the other methods test
  // for.
  if (!typeName.empty()) {
    const auto& creators = getTypeCreators();
    if (const auto it = creators.find(typeName); it != creators.end() && it->second) {
      windowType.reset(it->second->create(this));
      if (windowType) {
        windowType->initialize(attributes);
        // Points into the object that `windowType` owns, so it is valid only as long as that
        // object.
        if (auto* traits = dynamic_cast<IDrawingTraits*>(windowType.get())) drawingTraits = traits;
      }
    }
  }
  if (windowType) {
    const Size size = windowType->getDefaultSize();
    setDrawingSize(size.width, size.height);
    const Size maximum = windowType->getMaximumSize();
    // A window given no place starts at the screen's origin until it is centred or docked.
    moveAndSize(x == kNotSet ? 0 : x, y == kNotSet ? 0 : y, maximum.width, maximum.height);
  }
  // Comes after the sizing, since half the window's size is taken off: a centre of 500 with a
  // width of 300 puts the left edge at 350.
  if (const std::string center = Attribute(attributes, "center"); !center.empty()) {
    if (const auto at = center.find("x="); at != std::string::npos)
      x = Units<long>::toPixels(center.substr(at + 2)) - width / 2;
    if (const auto at = center.find("y="); at != std::string::npos)
      y = Units<long>::toPixels(center.substr(at + 2)) - height / 2;
  }
  guid = Attribute(attributes, "guid");
}

bool CustomWindow::isRefused(std::string& why) const {
  if (windowType) return false;
  why = typeName.empty() ? "a palette (\"custom\") names no window type"
                         : "the palette window type \"" + typeName + "\" is unknown";
  return true;
}

void CustomWindow::preCreate() {
  Object::preCreate();
  if (!guid.empty()) {
    // The constructor overwrites the position and the drawing size through its reference
    // parameters, so the lines below already work with the stored values.
    metricsKeeper =
        std::make_unique<CustomWindowProperties>(guid, x, y, drawingBounds.width, drawingBounds.height);
    setDrawingSize(drawingBounds.width, drawingBounds.height);
    move(x, y);
  }
  if (!windowType) return;
  windowType->preCreate();
  // A size kept from a larger screen would not fit the window.
  const Size maximum = windowType->getMaximumSize(), minimum = windowType->getMinimumSize();
  // Without a positive maximum there is nothing to fit into, and clamping would shrink the palette
  // to nothing.
  if (maximum.width > 0 && maximum.height > 0) {
    Size size(drawingBounds.width, drawingBounds.height);
    size.clamp(minimum.width, minimum.height, maximum.width, maximum.height);
    setDrawingSize(size.width, size.height);
  }
}

void CustomWindow::postCreate() {
  if (aspectMode == kAspectFixedAuto) calculateAutoAspectRatio();
  if (getDockStyle() != 0) updateDockPosition();
  MouseOverTracker::Instance().Register(*this);
  updateMouseOverTracker();
  Object::postCreate();
}

void CustomWindow::setDrawingSize(long w, long h) {
  drawingBounds.width = w;
  drawingBounds.height = h;
}

// Although const, this writes the place back into `drawingBounds`. In a maximum of 600 x 600, a
// drawing of 400 x 300 goes to (100, 150) when undocked, in the middle, and to (200, 150) when
// docked right, against that edge.
Rect CustomWindow::getDrawingBounds() const {
  if (!windowType) return drawingBounds;
  const Size m = windowType->getMaximumSize();
  const long w = drawingBounds.width, h = drawingBounds.height;
  switch (getDockStyle()) {
    case 0:
      drawingBounds.x = (m.width - w) / 2;
      drawingBounds.y = (m.height - h) / 2;
      break;
    case kDockTop:
      drawingBounds.x = (m.width - w) / 2;
      drawingBounds.y = 0;
      break;
    case kDockLeft:
      drawingBounds.x = 0;
      drawingBounds.y = (m.height - h) / 2;
      break;
    case kDockRight:
      drawingBounds.x = m.width - w;
      drawingBounds.y = (m.height - h) / 2;
      break;
    default:
      break;
  }
  return drawingBounds;
}

Rect CustomWindow::getClientRect() const {
  return windowType ? windowType->getClientRect() : Object::getClientRect();
}

// The share is truncated: a drawing 400 wide gives 7.2 and so 7.
long CustomWindow::getControlSpacingX() const { return long(float(drawingBounds.width) * 0.018f); }

void CustomWindow::move(long newX, long newY) {
  Object::move(newX, newY);
  updateMouseOverTracker();
}

void CustomWindow::notifySizeChanged() {
  flow();
  updateMouseOverTracker();
}

void CustomWindow::flow() {
  Object::preFlow();
  for (IFrameworkObject* child : children) child->onParentSizeChanged();
  Object::flow();
}

void CustomWindow::refresh() {
  if (windowType) windowType->dirty(true);
  draw();
}

void CustomWindow::updateMouseOverTracker() {
  // The bounds are relative to the window, so its position is added. The margin between the
  // drawing and the maximum size does not count as occupied.
  Rect region = getDrawingBounds();
  region.offset(x, y);
  MouseOverTracker::Instance().SetOccupiedRegion(*this, region);
}

void CustomWindow::setAlpha(float value, bool redraw) {
  alpha = value;
  if (redraw) redrawAlpha();
}

void CustomWindow::setMinAlpha(float value) {
  if (windowType) windowType->setMinAlpha(value);
}

void CustomWindow::show() {
  // Until `notify` has seen the end of loading, a request to show is dropped here.
  if (!loaded || !windowType) return;
  Object::show();
  showWindow();
  windowType->startShow();
  // Takes off the mark that `Hide` sets.
  windowType->setHiddenForBrushing(false);
  if (!windowType->isPinned()) Activate();
}

void CustomWindow::hide() {
  Object::hide();
  if (windowType) windowType->startHide();
}

void CustomWindow::SetVisibility(bool shown) {
  if (DataSource<bool>* source = visibleBinding.getTypedSource()) {
    // On this path only the value is set; `show` and `hide` are not called from here.
    source->setValue(shown);
    return;
  }
  // Without a source the window follows at once.
  if (shown == visible) return;
  if (shown) show();
  else hide();
}

bool CustomWindow::IsActivated() const { return windowType && windowType->isActive(); }

void CustomWindow::Hide() {
  if (windowType) windowType->setHiddenForBrushing(true);
  SetVisibility(false);
}

void CustomWindow::RestoreVisibility() {
  // Only a pinned palette comes back; one that is not pinned stays as it is.
  if (windowType && windowType->isPinned()) SetVisibility(true);
}

void CustomWindow::Activate() {
  // A disabled window is not activated, but `Deactivate` has no such test, so a window disabled
  // while active can still be deactivated.
  if (!enabled) return;
  for (IFrameworkObject* child : children) child->onActivate();
  if (windowType) windowType->activate();
}

void CustomWindow::Deactivate() {
  for (IFrameworkObject* child : children) child->onDeactivate();
  if (windowType) windowType->deactivate();
}

void CustomWindow::notify(const std::string& message, std::map<std::string, std::string>& parameters) {
  if (getDockStyle() != 0 &&
      (message == Messages::kMainFrame_ResizeComplete || message == Messages::kMainFrame_Resize ||
       message == Messages::kMainFrame_ChangeScrollbars))
    updateDockPosition();
  if (message == Messages::kShowModalDialog) {
    // Remembered, so that the dialog's end shows again what its start hid.
    if (modalDepth++ == 0) hiddenForModal = IsVisible();
    Hide();
    disable();
  } else if (message == Messages::kCloseModalDialog) {
    // Enabling comes before showing, because `show` may call `Activate`, which does nothing while
    // the window is disabled.
    enable();
    if (modalDepth > 0 && --modalDepth == 0 && hiddenForModal) {
      hiddenForModal = false;
      SetVisibility(true);
    }
  }
  if (message == Messages::kApplication_FinishedLoading) {
    loaded = true;
    if (DataSource<bool>* source = visibleBinding.getTypedSource()) initiallyVisible = source->getValue();
  }
  Object::notify(message, parameters);
}

void CustomWindow::onMouseMove(const Point& p) {
  if (!windowType) return;
  const WindowPart part = windowType->hitTest(p);
  // The cursor is set only when the pointer passes to another part, not at each move.
  if (part != windowPart) {
    windowPart = part;
    setCursor(part);
  }
  windowType->onMouseMove(p);
}

void CustomWindow::onMouseDown(const Point& p) {
  if (!windowType) return;
  const WindowPart part = windowType->hitTest(p);
  if (part == WindowParts::kMove) beginMove();
  if (WindowParts::isResizePart(part)) {
    beginSize();
    setCursor(part);
  }
  // Pressing the close button does not activate the palette; the button takes effect on release,
  // in `onMouseUp`.
  if (part != WindowParts::kNone && part != WindowParts::kClose) windowType->activate();
  windowType->onMouseDown(p);
}

void CustomWindow::onMouseDrag(const Point& p, long dx, long dy) {
  if (isMoving()) move(x + dx, y + dy);
  onMouseDrag(p);
}

void CustomWindow::onMouseDrag(const Point& p) {
  if (!windowType) return;
  // A move takes precedence, so one drag never moves and resizes at once.
  if (isSizing() && !isMoving()) resizeByDrag(p);
  windowType->onMouseDrag(p);
}

void CustomWindow::onMouseUp(const Point& p) {
  if (!windowType) return;
  if (isSizing()) {
    // During the drag the palette is only redrawn; its children are told of the new size once,
    // here at the end.
    notifySizeChanged();
    refresh();
  }
  endMove();
  endSize();
  if (windowType->hitTest(p) == WindowParts::kClose) SetVisibility(false);
  windowType->onMouseUp(p);
}

void CustomWindow::resizeByDrag(const Point& p) {
  long w = drawingBounds.width, h = drawingBounds.height;
  const unsigned int dock = getDockStyle();
  if (aspectMode == kAspectSquare) {
    const Rect b = windowType->getResizeBounds();
    // Twice the pointer's distance from the centre is the new side. With bounds 390 high and the
    // pointer 200 away, `grow` is 400 - 390 = 10, added to both extents.
    const float d = Point::distance(Point(b.x + b.width / 2, b.y + b.height / 2), p);
    const long grow = long(2.0f * d) - b.height;
    w += grow;
    h += grow;
  } else if (aspectMode == kAspectFixed || aspectMode == kAspectFixedAuto) {
    const Rect b = windowType->getResizeBounds();
    const Size standard = windowType->getDefaultSize();
    const float r = standard.height > 0 ? float(standard.width) / float(standard.height) : 0.0f;
    // A type without a default size has no ratio to keep.
    if (r > 0 && std::isfinite(r)) {
      if (dock == kDockTop || dock == kDockBottom) {
        // The edge nearer the pointer follows it. With bounds from 100 to 400, a pointer at 90
        // gives left = 10 and right = 310, so the width grows by 10; at 410, right = -10 and it
        // grows by 10 too. The height then follows from the ratio.
        const long left = b.x - p.x, right = b.x + b.width - p.x;
        w = std::labs(left) < std::labs(right) ? w + left : w - right;
        h = long(float(w) / r);
      } else if (dock == kDockLeft || dock == kDockRight) {
        const long top = b.y - p.y, bottom = b.y + b.height - p.y;
        h = std::labs(top) < std::labs(bottom) ? h + top : h - bottom;
        w = long(r * float(h));
      }
    }
  }
  const Size maximum = windowType->getMaximumSize(), minimum = windowType->getMinimumSize();
  // The minimum is applied after the maximum, so it wins if the two conflict.
  if (w > maximum.width) w = maximum.width;
  if (w < minimum.width) w = minimum.width;
  if (h > maximum.height) h = maximum.height;
  if (h < minimum.height) h = minimum.height;
  setDrawingSize(w, h);
  // Moving to the same place passes the resized region on to the mouse-over tracker.
  if (dock == 0) move(x, y);
  else updateDockPosition();
  draw();
}

// Treats the children as a row when docked horizontally, else as a column. Three children of 40 x
// 20 give 0.8 * 120 / 20 = 4.8 in a row and 40 / 60, about 0.67, in a column. Without children the
// sums would be 0 / 0, hence the fixed values.
void CustomWindow::calculateAutoAspectRatio() {
  if (children.empty()) {
    aspectRatio = isDockedHorizontal() ? 10.0f : 0.1f;
    return;
  }
  long sumWidth = 0, sumHeight = 0, maxWidth = 0, maxHeight = 0;
  for (IFrameworkObject* child : children) {
    const Rect r = child->getObjectRect();
    sumWidth += r.width;
    sumHeight += r.height;
    if (r.width > maxWidth) maxWidth = r.width;
    if (r.height > maxHeight) maxHeight = r.height;
  }
  if (isDockedHorizontal()) aspectRatio = float(0.8 * double(sumWidth) / double(maxHeight));
  else aspectRatio = float(double(maxWidth) / double(sumHeight));
}

// Keeps references to the four values it is given, so whoever owns them must outlive this object.
// The current values serve as defaults for keys not stored yet.
CustomWindowProperties::CustomWindowProperties(const std::string& id, long& px, long& py, long& pw, long& ph)
    : guid(id), x(px), y(py), width(pw), height(ph) {
  const struct {
    const char* key;
    long& value;
  } metrics[] = {{kCoordX, x}, {kCoordY, y}, {kWidth, width}, {kHeight, height}};
  for (const auto& metric : metrics) {
    DataSource<std::wstring> stored(guid + metric.key, Units<float>::toUnit(float(metric.value), 1), true);
    // A damaged value keeps the current one.
    if (HasNumber(stored.getValue())) metric.value = StoredPixels(stored.getValue());
  }
}

CustomWindowProperties::~CustomWindowProperties() {
  // Without a screen to measure against the lengths are kept in pixels.
  const Rect screen = Rect::getScreenRect();
  const bool measured = screen.width > 0 && screen.height > 0;
  // The width is stored as a share of the screen's height, like the height itself, so a palette
  // keeps its proportions on a screen of another shape.
  const struct {
    const char* key;
    long value;
    long unit;
  } metrics[] = {{kCoordX, x, Units<long>::kScreenWidthPercent},
                 {kCoordY, y, Units<long>::kScreenHeightPercent},
                 {kWidth, width, Units<long>::kScreenHeightPercent},
                 {kHeight, height, Units<long>::kScreenHeightPercent}};
  for (const auto& metric : metrics) {
    DataSource<std::wstring> stored(guid + metric.key, std::wstring(), true);
    stored.setValue(Units<float>::toUnit(float(metric.value), measured ? metric.unit : Units<long>::kPixels));
  }
}

}  // namespace Vonti::Tessary::Framework
