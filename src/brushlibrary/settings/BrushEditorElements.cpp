/*
 * Expands one definition list into two tables, sliders and check boxes, and adds a script editor
 * element from the row that matches a parameter number. Each inclusion defines one row macro to
 * yield an entry and the other to yield nothing.
 */
#include "brushlibrary/settings/BrushEditorElements.h"

#include "scripting/listeditor/ScriptListElement.h"

namespace {

// The half is added before truncation: 0.25 gives 16384, and 0.01 gives 655 (655.36 + 0.5, cut).
constexpr long FX(double value) { return long(value * 65536 + 0.5); }

constexpr BrushSliderEditor kSliderEditors[] = {
#define BRUSH_SLIDER_EDITOR(parameter, label, min, max, step, display) \
  {parameter, label, min, max, step, display},
#define BRUSH_CHECK_EDITOR(parameter, label)
#include "brushlibrary/settings/BrushEditorElements.def"
#undef BRUSH_SLIDER_EDITOR
#undef BRUSH_CHECK_EDITOR
};

constexpr BrushCheckEditor kCheckEditors[] = {
#define BRUSH_SLIDER_EDITOR(parameter, label, min, max, step, display)
#define BRUSH_CHECK_EDITOR(parameter, label) {parameter, label},
#include "brushlibrary/settings/BrushEditorElements.def"
#undef BRUSH_SLIDER_EDITOR
#undef BRUSH_CHECK_EDITOR
};

// Callers pass the accessors' spans, since Row cannot be deduced from a plain array. The first
// matching row wins.
template <class Row>
const Row* row_of(std::span<const Row> rows, short parameter) {
  for (const Row& r : rows)
    if (r.parameter == parameter) return &r;
  return nullptr;
}

}  // namespace

std::span<const BrushSliderEditor> brush_slider_editors() { return kSliderEditors; }
std::span<const BrushCheckEditor> brush_check_editors() { return kCheckEditors; }

bool add_brush_slider_element(short parameter, long offset) {
  const BrushSliderEditor* e = row_of(brush_slider_editors(), parameter);
  if (!e) return false;
  add_sl_slider_fixed(e->label, offset, e->min, e->max, e->step, e->display);
  return true;
}

bool add_brush_check_element(short parameter, long offset) {
  const BrushCheckEditor* e = row_of(brush_check_editors(), parameter);
  if (!e) return false;
  add_sl_check_box(e->label, offset);
  return true;
}
