#pragma once
// The receiving side of drags for a control with a window-system twin: the twin derives from its
// portable class and from `DragArea`, which installs the four drag events on the twin's control,
// reads the dragged data in the flavour its target asks for and passes enter, within, leave and
// receive on to the target as `isValid`, `onDragOver` and `onDrop`. Points reach the target
// relative to the host object.
//
// The data object the target supplies for each event (`getDesiredDataType`) belongs to the area:
// it lives until the target's call returns, and the target must not keep it.

#include <memory>

#include "framework/FrameworkObject.h"
#include "framework/controls/DragDrop.h"
#include "framework/mac/MacEventHandler.h"

namespace platform {
struct Drag;
}

namespace Vonti::Tessary::Framework::DragDrop::Mac {

class DragArea : public Framework::Mac::EventHandler, public IArea {
 public:
  explicit DragArea(IFrameworkObject* host) : hostObject(host) {}

  // Installs (or removes) the drag events on the control and offers it drags (or stops).
  void enableDragArea(bool on);
  void setTarget(ITarget* newTarget) override;
  // A screen point as a point relative to the host object.
  Point convertPoint(const platform::Point& global) const;
  // Reads the point and, in each item, the first flavour of the target's type and size (with
  // several such items the last wins) into a new data object of the target's; null when nothing
  // matched. 0, or the status of the failed step.
  int getDragData(platform::Drag* drag, std::unique_ptr<IData>* data, Point* where);

  virtual int onDragEnter(platform::Drag* drag, bool& accept);
  virtual int onDragLeave(platform::Drag* drag);
  virtual int onDragWithin(platform::Drag* drag);
  virtual int onDragReceive(platform::Drag* drag);
  int controlEventHandler(platform::UiEvent& event) override;

  ITarget* getTarget() const { return target; }

 private:
  ITarget* target = nullptr;
  IFrameworkObject* hostObject;
};

}  // namespace Vonti::Tessary::Framework::DragDrop::Mac
