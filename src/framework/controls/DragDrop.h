#pragma once
// Framework controls exchange data by dragging it. The data knows its own flavour (a four-byte
// type) and the size of its flat form; a source starts a drag with `execute` and hears of a drag
// that no target completed; a target says whether it takes a kind of data, follows the pointer
// over it and receives the drop; a drop area is the part of a control that passes the drag
// events of its window-system control to its target (`DragDrop::Mac::DragArea`).

#include <cstdint>

#include "framework/FrameworkRect.h"

namespace Vonti::Tessary::Framework {

class NativePicture;

namespace DragDrop {

class IData {
 public:
  virtual ~IData() = default;
  // The bytes of the flat form.
  virtual std::uint32_t getSize() const = 0;
  virtual void copyTo(void* buffer) const = 0;
  virtual void copyFrom(void* buffer) = 0;
  // The drag flavour.
  virtual std::uint32_t getIdentifier() const = 0;
  // A target took the drop.
  virtual void setDragComplete() = 0;
  virtual bool isDragComplete() const = 0;
};

class ISource {
 public:
  virtual ~ISource() = default;
  // The source's own start of a drag.
  virtual bool onDrag(IData* data, const NativePicture* picture) = 0;
  // The drag ended without a completed drop.
  virtual void onDragCancel(IData* data) = 0;
};

class ITarget {
 public:
  virtual ~ITarget() = default;
  // Null data (nothing the target asked for was dragged) must be refused.
  virtual bool isValid(const IData* data) const = 0;
  // The pointer moved over the target; both coordinates kNotSet when it left.
  virtual bool onDragOver(const Point& where) = 0;
  // Null data must be refused.
  virtual bool onDrop(const Point& where, IData* data) = 0;
  // A new data object of the kind the target takes, owned by the caller: its identifier and size
  // select the flavour, and it receives the dropped bytes.
  virtual IData* getDesiredDataType() const = 0;
};

class IArea {
 public:
  virtual ~IArea() = default;
  virtual void setTarget(ITarget* target) = 0;
};

// Drags `data` from `source` with `picture` under the pointer until the button is released; true
// only when a target completed the drop. Otherwise the source's `onDragCancel` runs.
bool execute(ISource* source, IData* data, const NativePicture* picture);

}  // namespace DragDrop
}  // namespace Vonti::Tessary::Framework
