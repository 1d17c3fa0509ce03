/*
 * Runs one drag from start to finish: it flattens the data into a drag flavour, lets the
 * platform's loop follow the pointer, and reads the outcome from the data's own completion flag.
 * The arrow cursor is put back on each way out.
 */
#include "framework/controls/DragDrop.h"

#include <vector>

#include "base/CursorData.h"
#include "framework/FrameworkHost.h"
#include "framework/NativePicture.h"
#include "platform/backends/Backend.h"
#include "platform/events/DragLoop.h"

namespace Vonti::Tessary::Framework::DragDrop {

namespace {

constexpr std::uint32_t kFirstItem = 1;

void ShowArrow(platform::Backend* backend) {
  if (backend) backend->setCursor(platform::PictureOf(-1, platform::StandardArrow()));
}

}  // namespace

bool execute(ISource* source, IData* data, const NativePicture* picture) {
  auto backendOf = framework_host_hooks().backend;
  platform::Backend* backend = backendOf ? backendOf() : nullptr;
  if (!backend || !data) {
    ShowArrow(backend);
    return false;
  }
  bool result = false;
  {
    platform::Drag drag;
    // `copyTo` is given no length, so `getSize` must cover each byte it writes.
    std::vector<unsigned char> bytes(data->getSize());
    data->copyTo(bytes.data());
    if (drag.addFlavour(kFirstItem, data->getIdentifier(), bytes.data(), bytes.size())) {
      if (picture && picture->GetPicture()) drag.setImage(picture->GetPicture());
      platform::runDrag(*backend, drag, backend->pointerNow());
      // The flag is only ever set here, so a completion already marked on the data still counts.
      if (drag.dropCompleted) data->setDragComplete();
      result = data->isDragComplete();
      if (!result && source) source->onDragCancel(data);
    }
  }
  ShowArrow(backend);
  return result;
}

}  // namespace Vonti::Tessary::Framework::DragDrop
