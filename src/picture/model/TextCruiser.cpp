#include "picture/model/TextCruiser.h"

TextRenderer& text_renderer() {
  static TextRenderer renderer;
  return renderer;
}

void CText::Render(DTAffine2D const& transform, uint32_t* buffer, long rows, long columns, Rect* clip) {
  if (auto f = text_renderer().render) f(owner, transform, buffer, rows, columns, clip);
}

void CText::GenerateShapes(canvas* doc, cruiser_group* into) {
  if (auto f = text_renderer().generate_shapes) f(owner, doc, into);
}
