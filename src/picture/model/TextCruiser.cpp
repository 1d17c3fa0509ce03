#include "picture/model/TextCruiser.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(TextRendererHooks, text_renderer_hooks)

void CText::Render(DTAffine2D const& transform, uint32_t* buffer, long rows, long columns, Rect* clip) {
  if (auto f = text_renderer_hooks().render) f(owner, transform, buffer, rows, columns, clip);
}

void CText::GenerateShapes(canvas* doc, cruiser_group* into) {
  if (auto f = text_renderer_hooks().generate_shapes) f(owner, doc, into);
}

bool CText::DrawBounds(DTBounds const& bounds) {
  if (auto f = text_renderer_hooks().draw_bounds) return f(owner, bounds);
  return true;
}
