// The Weaves card's procedures: the selector's place, the preview and the four sliders, each
// slider bound to its value of the card's state.
#include "materials/weaves/WeaveChoice.h"
#include "materials/weaves/WeaveRender.h"
#include "materials_selectors/WeaveSelector.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteRecords.h"
#include "palettes/sliders/SliderProcedures.h"

namespace {

constexpr long kOne = 1 << 16;
constexpr long kMostScale = 20 << 16;

void bind(slider* s, long& value, long min, long max) {
  if (!s) return;
  s->value = &value;
  s->min = min;
  s->max = max;
}

void fiber_h_stuffer(slider* s) { bind(s, weave_palette_state().global_fiber_h_scale, kOne, kMostScale); }
void fiber_v_stuffer(slider* s) { bind(s, weave_palette_state().global_fiber_v_scale, kOne, kMostScale); }
void fiber_h_thick_stuffer(slider* s) { bind(s, weave_palette_state().h_ratio, 0, kOne); }
void fiber_v_thick_stuffer(slider* s) { bind(s, weave_palette_state().v_ratio, 0, kOne); }

void compute_weave_square(char** picture, Rect* rect, short mode) { compute_weaving_preview(picture, rect, mode); }

}  // namespace

void install_weave_palette_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::compute_weaving_preview>(compute_weave_square);
  palettes::set_slider_procedures("Set Weave H Scale", fiber_h_changeproc, fiber_h_stuffer);
  palettes::set_slider_procedures("Set Weave V Scale", fiber_v_changeproc, fiber_v_stuffer);
  palettes::set_slider_procedures("Set Weave H Thickness", fiber_h_thick_changeproc, fiber_h_thick_stuffer);
  palettes::set_slider_procedures("Set Weave V Thickness", fiber_v_thick_changeproc, fiber_v_thick_stuffer);
}
