/*
 * Runs the pen steps of a dab brush: the bristles are placed, the deformable media may then move
 * them, and only after that is the point painted and the changed area reported. SetUp hands the
 * variant's settings to the media when the deformable model is on.
 */
#include "brushes/BitmapBrush.h"

#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"

bool CBitmapBrush::Deformable() const { return use_deformable_brush() && HasDeformableMedia(); }

void CBitmapBrush::SetUp() {
  DoSetUp();
  if (!use_deformable_brush()) return;
  const BrushDefinition& d = glbTessary.bdef ? *glbTessary.bdef : bdef;
  InitializeDeformableMedia(d.dab_type, d.oil_profile, d.dm_fanness, d.dm_roundness, d.dm_profile,
                            d.dm_length, d.dm_rigidity, d.dm_friction, d.dm_height_min);
}

void CBitmapBrush::PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first,
                               bool pickUpOnly, bool mirror) {
  CRect changed;
  changed.Nullify();
  ComputeBristles(previous, current, mirror);
  const bool deformable = Deformable();
  if (first) {
    // Twice, so that the spine has settled under the pen before the first dab.
    if (deformable) {
      UpdateDeformableMedia(current, false);
      UpdateDeformableMedia(current, false);
    }
    PaintFirstPoint(previous, current);
  } else {
    if (deformable) UpdateDeformableMedia(current, false);
    PaintNextPoint(previous, current, pickUpOnly, changed);
  }
  // After a first point this rectangle is still null, since PaintFirstPoint is given none to fill.
  Update(changed, false);
}

void CBitmapBrush::EndStroke(CRect&) {
  if (!Deformable()) return;
  // Null in place of a tracking state tells the media that the pen has gone.
  UpdateDeformableMedia(nullptr, false);
  UpdateDeformableMedia(nullptr, false);
}
