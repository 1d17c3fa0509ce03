#pragma once
// The framework object behind the element "custom": a palette in a window of its own that floats
// above the documents or is docked to an edge of the main frame. Its window type (the "type"
// attribute, a registered name) decides its look, size limits, hit tests and fades; the window
// moves and resizes by the parts the type reports, remembers its place and size between runs
// under its guid, and takes part in the mouse-over tracking. The window-system side is
// `Mac::CustomWindow`, which the element makes.
//
// The object's own rectangle is the whole window in screen coordinates, as large as the type's
// maximum size; the palette is drawn at the drawing size inside it, placed by the dock side.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "framework/ElementRefusal.h"
#include "framework/FrameworkObject.h"
#include "framework/MouseOverTracker.h"
#include "framework/controls/CustomType.h"

namespace Vonti::Tessary::Framework {

namespace WindowParts {
enum : WindowPart {
  kNone = -1,
  kMove = 0,
  kLeft = 1,
  kBottom = 2,
  kTop = 3,
  kRight = 4,
  kTopLeft = 5,
  kBottomLeft = 6,
  kTopRight = 7,
  kBottomRight = 8,
  kClose = 9,
  kBody = 11,
  kPin = 12,
};
constexpr bool isResizePart(WindowPart part) { return part >= kLeft && part <= kBottomRight; }
}  // namespace WindowParts

class CustomWindow : public Object, public IMouseTrackedObject, public IElementRefusal {
 public:
  enum AspectMode : unsigned long {
    kAspectFree = 0,
    kAspectSquare = 1,
    kAspectFixed = 2,
    kAspectFixedAuto = 3
  };

  // Data of the window's own that it deletes with itself.
  class ICustomWindowDataDisposable {
   public:
    virtual ~ICustomWindowDataDisposable() = default;
  };

  explicit CustomWindow(IFrameworkObject* parent);
  // Leaves the tracker, stores the metrics, deletes the type.
  ~CustomWindow() override;

  // The registry of window types by name; a later registration of a name wins.
  static void registerType(const std::string& name, ITypeCreator* creator);
  static std::map<std::string, ITypeCreator*>& getTypeCreators();

  // The creation steps.
  void initializeAttributes(std::map<std::string, std::string>& attributes) override;
  void preCreate() override;
  void postCreate() override;
  // Refused when "type" names no registered window type: nothing can draw or size the window.
  bool isRefused(std::string& why) const override;

  virtual ICustomType* customType() const { return windowType.get(); }
  virtual void setCursor(WindowPart part) = 0;
  virtual void notifySizeChanged();
  virtual void updateDockPosition() {}
  virtual void onMouseMove(const Point& p);
  virtual void onMouseDrag(const Point& p);
  virtual void onMouseDrag(const Point& p, long dx, long dy);
  virtual void onMouseDown(const Point& p);
  virtual void onMouseUp(const Point& p);
  virtual void onMouseLeaving() { windowPart = WindowParts::kNone; }
  virtual void draw() = 0;
  virtual void redrawAlpha() = 0;
  virtual void setAlpha(float value, bool redraw);
  // The palette's rectangle inside the window, placed by the dock side.
  virtual Rect getDrawingBounds() const;
  virtual long getDrawingWidth() const { return drawingBounds.width; }
  virtual long getDrawingHeight() const { return drawingBounds.height; }
  virtual void setDrawingSize(long w, long h);

  // What the mouse-over tracker asks and tells.
  bool IsVisible() const override { return visible; }
  bool IsActivated() const override;
  void Hide() override;
  void RestoreVisibility() override;
  void Activate() override;
  void Deactivate() override;
  virtual void showWindow() = 0;
  virtual void hideWindow() = 0;

  // Nothing before "application-loaded"; then shows the window and starts its fade-in.
  void show() override;
  // Starts the fade-out; the type hides the window when it ends.
  void hide() override;
  void move(long newX, long newY) override;
  using Object::moveAndSize;
  Rect getClientRect() const override;
  void flow() override;
  void setMinAlpha(float value) override;
  void adjustDocked() override {}
  using Object::notify;
  void notify(const std::string& message, std::map<std::string, std::string>& parameters) override;
  long getControlSpacingX() const override;

  // Turns the visibility source on or off (the window shows or hides through it).
  void SetVisibility(bool shown);
  // The type's cached drawing made anew, and the window drawn.
  void refresh();
  // The tracker is told the visible palette's screen rectangle.
  void updateMouseOverTracker();
  // The ratio from the children's rectangles (fixed-auto aspect).
  void calculateAutoAspectRatio();

  float getAspectRatio() const { return aspectRatio; }
  AspectMode getAspectMode() const { return AspectMode(aspectMode); }
  float getAlpha() const { return alpha; }
  bool isMoving() const { return moveDepth > 0; }
  bool isSizing() const { return sizeDepth > 0; }
  void beginMove() { ++moveDepth; }
  void beginSize() { ++sizeDepth; }
  void endMove() {
    if (moveDepth > 0) --moveDepth;
  }
  void endSize() {
    if (sizeDepth > 0) --sizeDepth;
  }
  WindowPart getWindowPart() const { return windowPart; }
  const std::string& getGuid() const { return guid; }
  bool isLoaded() const { return loaded; }
  const std::string& getTypeName() const { return typeName; }

 protected:
  mutable Rect drawingBounds;
  WindowPart windowPart = WindowParts::kNone;
  std::unique_ptr<ICustomWindowDataDisposable> metricsKeeper;
  std::string guid;
  bool loaded = false;
  std::unique_ptr<ICustomType> windowType;
  float alpha = 1.0f;
  unsigned long aspectMode = kAspectFree;
  float aspectRatio = 1.0f;
  long moveDepth = 0;
  long sizeDepth = 0;
  std::string typeName;
  // Whether "show-modal" turned this window's visibility off, so that "close-modal" turns it on.
  bool hiddenForModal = false;
  long modalDepth = 0;

 private:
  void resizeByDrag(const Point& p);
};

// The window's place and size between runs: read back when it is made, stored when it goes, as
// lengths with units under "<guid>/Custom Window Metrics/…" in the user's preferences.
class CustomWindowProperties : public CustomWindow::ICustomWindowDataDisposable {
 public:
  static constexpr const char* kCoordX = "/Custom Window Metrics/CoordX";
  static constexpr const char* kCoordY = "/Custom Window Metrics/CoordY";
  static constexpr const char* kWidth = "/Custom Window Metrics/Width";
  static constexpr const char* kHeight = "/Custom Window Metrics/Height";

  CustomWindowProperties(const std::string& guid, long& x, long& y, long& width, long& height);
  ~CustomWindowProperties() override;

 private:
  std::string guid;
  long& x;
  long& y;
  long& width;
  long& height;
};

}  // namespace Vonti::Tessary::Framework
