// A press and release on row `row` (from 1) of a dialog's framed list (item `item`, drawn by
// platform::ListView), queued on the backend for the dialog's modal loop to take.
#pragma once

#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/ListView.h"
#include "platform/dialogs/Dialog.h"

inline void QueueListRowPress(platform::HeadlessBackend& backend, platform::Dialog& d, int item, int row) {
  const platform::Rect c = d.contentBounds(), r = d.itemRect(item);
  platform::Event down;
  down.type = platform::EventType::MouseDown;
  down.where = {c.x + r.x + 30, c.y + r.y + platform::ListView::kHeaderHeight +
                                    (row - 1) * platform::ListView::kRowHeight + 9};
  down.button = 1;
  down.buttons = platform::kLeftButton;
  platform::Event up = down;
  up.type = platform::EventType::MouseUp;
  up.buttons = 0;
  backend.events().post(down);
  backend.events().post(up);
}
