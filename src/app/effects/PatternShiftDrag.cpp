/*
 * Shifts a wrapping canvas while the mouse is dragged. pattern_shift_down saves the whole canvas
 * once, applies each mouse move as a whole-pixel shift and redraws, then closes the undo step and
 * records the summed distance. Both entry points take the canvas from the event or, failing that,
 * from its edit area.
 */
#include "app/effects/PatternShiftDrag.h"

#include "docwindow/input/DocEvent.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/canvas/PatternShift.h"
#include "effects/core/EffectFrame.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureWrap.h"
#include "picture/model/UndoSave.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"

namespace {

// A window distance as whole picture pixels: `one_pixel` is one screen pixel in 16.16 picture units.
short PicturePixels(int window_pixels, int32_t one_pixel) {
  // Adding 32768 rounds to the nearest pixel: 3 window pixels at a one_pixel of 0x8000 give 1.5,
  // which becomes 2. The 64-bit product avoids overflow.
  return short((std::int64_t(window_pixels) * one_pixel + 32768) >> 16);
}

}  // namespace

bool pattern_shift_applies(DocEvent const& event) {
  canvas* doc = event.doc ? event.doc : (event.area ? event.area->GetCanvas() : nullptr);
  return doc && wrap_of(doc).enabled;
}

void pattern_shift_down(DocEvent const& event) {
  canvas* doc = event.doc ? event.doc : (event.area ? event.area->GetCanvas() : nullptr);
  platform::Backend* backend = window_object_hooks().backend;
  if (!doc || !event.area || !wrap_of(doc).enabled) return;
  effects::aborted = false;
  const Rect all{0, 0, doc->height, doc->width};
  // Must come before the first shift, so that undo brings back the image as it was before the
  // drag.
  save_for_undo(doc, &all, kMenuTextShiftPattern);
  const int32_t one_pixel = event.area->one_pixel();
  WinPoint last = event.localPoint;
  int total_dx = 0, total_dy = 0;
  auto follow = [&](WinPoint now) {
    const short dx = PicturePixels(now.x - last.x, one_pixel);
    const short dy = PicturePixels(now.y - last.y, one_pixel);
    last = now;
    if (dx == 0 && dy == 0) return;
    shift_pattern_stores(doc, dx, dy);
    total_dx += dx;
    total_dy += dy;
    host_inval_floating_selection(doc, nullptr);
    doc->Invalidate();
    if (backend) backend->present();
  };
  if (backend && event.window) {
    // The event is const, so a copy takes each new position and converts it to the local point
    // that follow measures from.
    DocEvent moving = event;
    platform::trackMouse(*backend, platform::Point{event.globalPoint.x, event.globalPoint.y},
                         [&](platform::Point p) {
                           moving.SetFromWindowPoint(WinPoint(p.x, p.y), false);
                           follow(moving.localPoint);
                         });
  }
  done_with_undo();
  // Moves of (3, 0) and (-1, 2) are recorded as one shift of (2, 2).
  rec_shift_pattern(short(total_dx), short(total_dy));
  doc->Invalidate();
  finish_pattern_shift(doc);
}
