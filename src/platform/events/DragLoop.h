#pragma once
// Drags inside the program. A drag carries items, each with one or more flavours (a four-byte
// type and its bytes). `runDrag` follows the pointer until the button is released, showing the
// drag's picture at half opacity centred under the pointer in a window of its own above every
// other, and offers the drag to the control under the pointer that tracks drags
// (`Control::setDragTracking`): a drag-enter event first, whose handler sets `wouldAcceptDrop`
// to take the drag; a control that took it then sees a drag-within event at every move, a
// drag-leave event when the pointer leaves it, and a drag-receive event at the release over it
// (after its leave event). The events go to the control's handlers; their `drag` is the drag.

#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "base/Geometry.h"

namespace platform {

class Backend;
class Control;

struct DragFlavour {
  std::uint32_t type = 0;
  std::vector<unsigned char> bytes;
};

struct DragItem {
  std::uint32_t reference = 0;
  std::vector<DragFlavour> flavours;
};

struct Drag {
  std::vector<DragItem> items;
  // The pointer in screen pixels: where the drag started, then where it was last.
  Point mouse;
  // The picture shown under the pointer (a reference the drag holds), or none.
  cairo_surface_t* image = nullptr;
  // Set by a receiver that took the drop, so that the sender learns it.
  bool dropCompleted = false;
  // When set, a drag released where no control took it flies back: an outline of the picture's
  // size moves from the release point to the start in kZoomBackFrames steps of one tick each.
  // A drag without a picture has nothing to fly back.
  bool zoomBack = false;

  Drag() = default;
  Drag(const Drag&) = delete;
  Drag& operator=(const Drag&) = delete;
  ~Drag();

  // Adds a flavour to the item of that reference (made when new); false for a zero type or an
  // item that already has the type.
  bool addFlavour(std::uint32_t itemReference, std::uint32_t type, const void* bytes, std::size_t size);
  // Keeps its own reference; null shows no picture.
  void setImage(cairo_surface_t* picture);
};

constexpr int kZoomBackFrames = 12;

// What a drag did: the controls it was offered to and whether one took the drop.
struct DragOutcome {
  Point released;           // screen pixels
  bool received = false;    // a receive event was sent
  bool zoomedBack = false;  // the outline flew back to the start
};

// Runs the drag from `start` (screen) until the release; without live input the release is
// taken where the pointer last was once no queued pointer event is left.
DragOutcome runDrag(Backend& backend, Drag& drag, Point start);

// The control that would be offered a drag at a screen point: the top-most shown control tracking
// drags in the front-most visible window there (the drag's own window aside), or null.
Control* dragTargetAt(Backend& backend, Point screenPoint);

}  // namespace platform
