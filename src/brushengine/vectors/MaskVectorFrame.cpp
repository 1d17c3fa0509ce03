#include "brushengine/vectors/MaskVectorFrame.h"

namespace mask_vector {

MaskFrame mask_frame(const VectorBrushMessage* m, const BrushStateRec& s) {
  MaskFrame f;
  const int mode = m->flags & kMaskModeBits;
  if (mode < 1 || mode > 3 || !m->dest || !m->pen || m->count <= 0 || s.mask_step == 0) return f;
  // A mask has no selection byte of its own.
  if (mode > 1 && !m->selection) return f;
  f.mode = mode;
  f.sel = m->selection;
  f.step = s.mask_step;
  return f;
}

}  // namespace mask_vector
