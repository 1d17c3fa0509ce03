/*
 * Turns a control's drag events into calls on a drop target. `controlEventHandler` sends each kind
 * to its handler, and enter, within and receive first go through `getDragData`. That call fails
 * without a drag or a target, so once it has returned 0 the handlers use `target` without testing
 * it. Enter asks for the data alone, within for the point alone, and receive for both.
 */
#include "framework/macwindows/DragArea.h"

#include "platform/events/DragLoop.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace Vonti::Tessary::Framework::DragDrop::Mac {

namespace {

// The status of drag data that cannot be read (no drag, no target).
constexpr int kNoDragData = -50;

const Framework::Mac::EventTypeList kDragEvents = {
    {platform::kClassControl, platform::kControlDragEnter},
    {platform::kClassControl, platform::kControlDragLeave},
    {platform::kClassControl, platform::kControlDragWithin},
    {platform::kClassControl, platform::kControlDragReceive},
};

}  // namespace

void DragArea::enableDragArea(bool on) {
  platform::Control* control = getControlRef();
  if (on) {
    installControlEventHandler(kDragEvents);
    if (control) control->setDragTracking(true);
    return;
  }
  // The handler's id is cleared after removal, so switching off twice removes nothing the second
  // time.
  if (controlHandler) platform::removeEventHandler(controlHandler);
  controlHandler = 0;
  controlHandlerProc = nullptr;
  if (control) control->setDragTracking(false);
}

// Tracking goes on even for a null target; enter, within and receive then report the event as
// unhandled.
void DragArea::setTarget(ITarget* newTarget) {
  target = newTarget;
  enableDragArea(true);
}

// With the pointer at (300, 200), the window's content at (100, 50) and a child offset of (20,
// 30), the result is (180, 120). Without a window or a host, that subtraction is left out.
Point DragArea::convertPoint(const platform::Point& global) const {
  Point local(global.x, global.y);
  auto* self = const_cast<DragArea*>(this);
  if (platform::Window* window = self->getWindowRef()) {
    const platform::Rect content = platform::contentRect(*window);
    local.x -= content.x;
    local.y -= content.y;
  }
  if (hostObject) {
    const Point offset = hostObject->getChildOffset();
    local.x -= offset.x;
    local.y -= offset.y;
  }
  return local;
}

// Either output may be null when the caller does not need it. A result of 0 does not promise data:
// `data` stays null when the target supplies no object or no flavour matches.
int DragArea::getDragData(platform::Drag* drag, std::unique_ptr<IData>* data, Point* where) {
  if (!drag || !target) return kNoDragData;
  if (where) *where = convertPoint(drag->mouse);
  if (!data) return 0;
  data->reset();
  std::unique_ptr<IData> prototype(target->getDesiredDataType());
  if (!prototype) return 0;
  bool matched = false;
  for (const platform::DragItem& item : drag->items) {
    for (const platform::DragFlavour& flavour : item.flavours) {
      // The size must match exactly, because `copyFrom` gets a bare pointer and no length.
      if (flavour.type != prototype->getIdentifier() || flavour.bytes.size() != prototype->getSize())
        continue;
      // `copyFrom` is handed a private copy, so the drag's own bytes stay unchanged for later
      // events.
      std::vector<unsigned char> bytes = flavour.bytes;
      prototype->copyFrom(bytes.data());
      matched = true;
      break;
    }
  }
  if (matched) *data = std::move(prototype);
  return 0;
}

int DragArea::onDragEnter(platform::Drag* drag, bool& accept) {
  std::unique_ptr<IData> data;
  if (getDragData(drag, &data, nullptr) != 0) return platform::kEventNotHandled;
  // The target must cope with null here, which is what it gets when nothing in the drag matched.
  accept = target->isValid(data.get());
  return platform::kEventHandled;
}

int DragArea::onDragWithin(platform::Drag* drag) {
  Point where;
  if (getDragData(drag, nullptr, &where) != 0) return platform::kEventNotHandled;
  target->onDragOver(where);
  return platform::kEventHandled;
}

int DragArea::onDragLeave(platform::Drag*) {
  // A point of `kNotSet` in both coordinates stands for the pointer having left the area.
  if (target) target->onDragOver(Point(kNotSet, kNotSet));
  return platform::kEventHandled;
}

int DragArea::onDragReceive(platform::Drag* drag) {
  std::unique_ptr<IData> data;
  Point where;
  if (getDragData(drag, &data, &where) != 0) return platform::kEventNotHandled;
  // `onDrop` may be given null as well. Completion is read after it returns and before `data` is
  // destroyed with this scope.
  target->onDrop(where, data.get());
  // The target completed its own copy of the data; the drag tells the sender.
  if (data && data->isDragComplete()) drag->dropCompleted = true;
  return platform::kEventHandled;
}

int DragArea::controlEventHandler(platform::UiEvent& event) {
  // The base handler sees every event first; its result is returned for those that are not among
  // the four drag kinds.
  const int base = Framework::Mac::EventHandler::controlEventHandler(event);
  if (event.type.eventClass != platform::kClassControl) return base;
  switch (event.type.kind) {
    case platform::kControlDragEnter: {
      bool accept = false;
      const int result = onDragEnter(event.drag, accept);
      // The flag is raised on acceptance and is not lowered on refusal.
      if (result != platform::kEventNotHandled && accept) event.wouldAcceptDrop = true;
      return result;
    }
    case platform::kControlDragWithin:
      return onDragWithin(event.drag);
    case platform::kControlDragLeave:
      return onDragLeave(event.drag);
    case platform::kControlDragReceive:
      return onDragReceive(event.drag);
    default:
      return base;
  }
}

}  // namespace Vonti::Tessary::Framework::DragDrop::Mac
