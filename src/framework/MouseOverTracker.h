#pragma once
// Follows the pointer over the interface's palettes. Every palette window registers with the
// tracker and tells it the screen region it occupies; ten times a second the tracker looks at
// the pointer. In activate mode it activates the first inactive palette under the pointer and
// deactivates those the pointer has left; in hide mode (while a tool paints on a document) it
// hides every palette the pointer passes under, and the tool's release brings back the ones it
// hid. The window-system side supplies the pointer and the button.

#include <list>
#include <memory>

#include "framework/FrameworkRect.h"
#include "framework/controls/Timer.h"

namespace Vonti::Tessary::Framework {

class IMouseTrackedObject {
 public:
  virtual ~IMouseTrackedObject() = default;
  virtual bool IsVisible() const = 0;
  virtual bool IsActivated() const = 0;
  virtual void Hide() = 0;
  virtual void RestoreVisibility() = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
};

class MouseOverTracker : public ITimerClient {
 public:
  enum Mode : unsigned char { kHide = 0, kActivate = 1 };

  struct TrackedObjectData {
    IMouseTrackedObject* object;
    Rect region;  // global screen coordinates
    bool hiddenByTracker = false;
  };

  // The one tracker, made on first use with its window-system side.
  static MouseOverTracker& Instance();
  // Ends the tracker, so that the next `Instance` makes a new one on the event loop of that
  // moment (start-up after the screen changed, and tests).
  static void ResetInstance();
  // The tracker when one has been made, else null.
  static MouseOverTracker* Existing();

  MouseOverTracker();
  ~MouseOverTracker() override;
  MouseOverTracker(const MouseOverTracker&) = delete;
  MouseOverTracker& operator=(const MouseOverTracker&) = delete;

  void Tick() override { ProcessMousePosition(); }
  virtual Point GetMousePosition() const = 0;
  virtual bool IsLeftMouseButtonDown() const = 0;

  // A second registration makes a second entry; the region starts empty at (0, 0).
  void Register(IMouseTrackedObject& object);
  // The first entry of the object, when there is one.
  void UnRegister(IMouseTrackedObject& object);
  void SetOccupiedRegion(IMouseTrackedObject& object, const Rect& region);
  void SetMode(Mode mode) { mode_ = mode; }
  Mode GetMode() const { return mode_; }

  void ProcessMousePosition();
  void ProcessHideMode(const Point& p);
  void ProcessActivateDeactivate(const Point& p);
  // Each object hidden in hide mode is asked to show again, once.
  void RestoreHiddenObjects();
  // Whether the left button is down over any tracked region (the object does not narrow it).
  bool IsMouseDownOnObject(const IMouseTrackedObject& object) const;
  // All four edges count as inside.
  bool IsPointInRect(const Point& p, const Rect& r) const;

  const std::list<TrackedObjectData>& GetTrackedObjects() const { return objects_; }

 private:
  TrackedObjectData* find(const IMouseTrackedObject& object);

  std::list<TrackedObjectData> objects_;
  Mode mode_ = kActivate;
  Timer timer_;
};

}  // namespace Vonti::Tessary::Framework
