/*
 * Answers two questions for the colour vector methods from host pointers that may be null: a
 * missing picture or buffer counts as not the document, a missing variant as no clone flags.
 */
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

uint8_t clone_flags() { return glbTessary.bdef ? glbTessary.bdef->clone_flags : 0; }

}  // namespace colour_vector
