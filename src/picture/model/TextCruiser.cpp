/*
 * Forwards a CText's rendering, outline, redraw and hit-test calls to the functions installed in
 * text_renderer_hooks(). The record is read at each call, and without a hook drawing does nothing,
 * DrawBounds reports success and the hit test uses the item's bounds.
 */
#include "picture/model/TextCruiser.h"

#include <cstring>

#include "base/hooks/HooksRegistry.h"
#include "picture/records/CanvasTransforms.h"

JOT_HOOKS_RECORD(TextRendererHooks, text_renderer_hooks)

text_cruiser::~text_cruiser() { delete text; }

COffsetAffine2D const* CText::GetViewTransform() const {
  return view_transforms ? &view_transforms->picture_to_window : nullptr;
}

void CText::Render(DTAffine2D const& transform, uint32_t* buffer, long rows, long columns, Rect* clip) {
  if (auto f = text_renderer_hooks().render) f(owner, transform, buffer, rows, columns, clip);
}

void CText::GenerateShapes(canvas* doc_, cruiser_group* into) {
  if (auto f = text_renderer_hooks().generate_shapes) f(owner, doc_, into);
}

bool CText::DrawBounds(DTBounds const& bounds) {
  if (auto f = text_renderer_hooks().draw_bounds) return f(owner, bounds);
  return true;
}

bool CText::PointInsideTextBox(short h, short v) const {
  if (auto f = text_renderer_hooks().point_inside_text_box) return f(const_cast<CText*>(this), h, v);
  // Without the text code the box is the item's bounds.
  if (!owner) return false;
  const Rect& box = owner->bounds;
  // Right and bottom are exclusive: a box from 10 to 20 holds 19 but not 20.
  return box.left <= h && h < box.right && box.top <= v && v < box.bottom;
}

void CText::GetText(char* dst, int len) const {
  if (!dst || len <= 0) return;
  std::size_t n = std::strlen(text);
  // One byte is kept for the terminator: len 4 turns "Hello" into "Hel".
  if (n > std::size_t(len - 1)) n = std::size_t(len - 1);
  std::memcpy(dst, text, n);
  dst[n] = 0;
}
