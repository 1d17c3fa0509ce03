/*
 * Asks the hooks which ghost is wanted, passes pen values to a ring ghost, and drops the current
 * ghost after a brush change. A hook that is not installed counts as no.
 */
#include "docwindow/brushghost/BrushGhostPlaces.h"

#include "brushlibrary/BrushDefinition.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/brushghost/EnhancedBrushGhost.h"
#include "docwindow/view/TsryEditArea.h"

bool brush_ghost_preferred() {
  auto f = docwindow_hooks().brush_ghost_shown;
  return f && f();
}

bool enhanced_ghost_preferred() {
  auto f = docwindow_hooks().enhanced_ghost_shown;
  // The ring needs both switches on; turning the ghost off turns the ring off too.
  return brush_ghost_preferred() && f && f();
}

void give_ghost_metrics(CBrushGhost* ghost, long tilt, long bearing, long rotation, long wheel) {
  auto* ring = dynamic_cast<CEnhancedBrushGhost*>(ghost);
  if (!ring) return;
  // 16.16 to float: 32768 becomes 0.5.
  constexpr float kOne = 65536.0f;
  CEnhancedBrushGhost::GhostMetrics m;
  m.tilt = float(tilt) / kOne;
  m.bearing = float(bearing) / kOne;
  m.rotation = float(rotation) / kOne;
  m.wheel =
      BrushSubstitution::instance().getCurrentBrush().uses_airbrush_controls() ? float(wheel) / kOne : 0;
  ring->setBrushMetrics(m);
}

void erase_and_invalidate_brush_ghost() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  // Without a focused area or a ghost there is nothing to take down.
  CBrushGhost* ghost = area ? area->brushGhostIfAny() : nullptr;
  if (!ghost) return;
  ghost->erase();
  ghost->invalidate();
}
