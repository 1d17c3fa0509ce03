#include "brushengine/vectors/ColourVectorFrame.h"

#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"

namespace colour_vector {

bool paints_document_itself() {
  picture* p = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
  canvas* doc = glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
  return p && doc && p == static_cast<picture*>(doc);
}

RunFrame run_frame(const VectorBrushMessage* m, const BrushStateRec& s, bool layer_ok, bool own_selection) {
  RunFrame f;
  const int mode = m->flags & kMaskModeBits;
  if (mode < 1 || mode > 3 || !m->dest || !m->pen || m->count <= 0) return f;
  // Mode 1 reads no selection, and its layer choice does not depend on the target either.
  const bool direct = (mode > 1 || own_selection) && paints_document_itself();
  f.sel = direct || own_selection ? static_cast<const uint32_t*>(m->dest) : m->selection;
  if (mode > 1 && !f.sel) return f;
  f.mode = mode;
  f.layer = layer_ok && s.layer_alpha_write && (mode == 1 || !direct);
  return f;
}

uint8_t clone_flags() { return glbTessary.bdef ? glbTessary.bdef->clone_flags : 0; }

}  // namespace colour_vector
