/*
 * Prepares what a run of pixels needs before it is painted: capped_forms limits the opacity and
 * grain multipliers, and run_frame decides the mask mode, where the selection is read and whether
 * layer alpha is written.
 */
#include "brushengine/ColourVectorFrame.h"

#include <algorithm>

#include "brushengine/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/Canvas.h"

namespace colour_vector {

RunForms capped_forms(const BrushStateRec& s) {
  RunForms f;
  // Each cap is the form's own value at full strength, so an opacity above 1.0 paints as 1.0.
  f.o16447 = std::min<uint32_t>(s.opacity_x16447, 16447);
  f.o516 = std::min<uint32_t>(s.opacity_x516, 516);
  f.o258 = std::min<uint32_t>(s.opacity_x258, 258);
  f.o257 = std::min<uint32_t>(s.opacity_x257, 257);
  f.o65535 = s.opacity_clamped;
  f.g = std::clamp<int32_t>(s.grain, 0, 0x10000);
  f.g65535 = s.grain_clamped;
  f.g257 = std::min<uint32_t>(s.grain_x257, 257);
  return f;
}

namespace {

// The stroke paints straight into the document's colour plane, whose top byte is the selection.
bool paints_document_itself() {
  picture* p = glbTessary.main_drawing_picture ? *glbTessary.main_drawing_picture : nullptr;
  canvas* doc = glbTessary.main_drawing_buffer ? *glbTessary.main_drawing_buffer : nullptr;
  return p && doc && p == static_cast<picture*>(doc);
}

}  // namespace

RunFrame run_frame(const VectorBrushMessage* m, const BrushStateRec& s, bool layer_ok, bool own_selection) {
  RunFrame f;
  const int mode = m->flags & kMaskModeBits;
  // An unusable message gets the frame back before its mode is set.
  if (mode < 1 || mode > 3 || !m->dest || !m->pen || m->count <= 0) return f;
  const bool direct = paints_document_itself();
  // When painting the document itself, the selection is in the destination's own pixels.
  f.sel = direct || own_selection ? static_cast<const uint32_t*>(m->dest) : m->selection;
  if (mode > 1 && !f.sel) return f;
  f.mode = mode;
  // A masked run straight into the document must leave layer alpha alone, since that top byte
  // holds the selection being read.
  f.layer = layer_ok && s.layer_alpha_write && (mode == 1 || !direct);
  return f;
}

uint8_t clone_flags() { return glbTessary.bdef ? glbTessary.bdef->clone_flags : 0; }

}  // namespace colour_vector
