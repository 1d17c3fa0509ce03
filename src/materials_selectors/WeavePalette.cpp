// The Weaves card's procedures: the selector's place, the preview and the four sliders, each
// slider bound to its value of the card's state.
#include "materials/weaves/WeaveChoice.h"
#include "materials/weaves/WeaveHooks.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials/weaves/WeaveRender.h"
#include "materials_selectors/LibraryButtons.h"
#include "materials_selectors/WeaveSelector.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteRecords.h"
#include "palettes/sliders/SliderProcedures.h"

namespace {

// Slider values are 16.16 fixed point: the scales run from 1.0 (65536) to 20.0 (1310720), the
// thicknesses from 0 to 1.0.
constexpr long kOne = 1 << 16;
constexpr long kMostScale = 20 << 16;

// Stores the address of `value`, not a copy, so the slider works directly on the card's state and
// that state must outlive the slider. A null slider is passed over.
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

void compute_weave_square(char** picture, Rect* rect, short mode) {
  // The preview takes the rectangle by reference, so a null one has to be stopped before it is
  // dereferenced.
  if (picture && rect) compute_weaving_preview(picture, *rect, mode);
}

// A slider's value from a script: stored, then responded to as a release would.
void play_fiber_slider(short parameter, std::int32_t value) {
  // Parameters 67 to 70 name the four sliders; other numbers do nothing. The respond procedures
  // take no argument, so the value has to be stored before they run.
  switch (parameter) {
    case 67:
      set_fiber_h_scale(value);
      fiber_h_respond_proc();
      break;
    case 68:
      set_fiber_v_scale(value);
      fiber_v_respond_proc();
      break;
    case 69:
      set_fiber_h_thickness(value);
      fiber_h_thick_respond_proc();
      break;
    case 70:
      set_fiber_v_thickness(value);
      fiber_v_thick_respond_proc();
      break;
    default:
      break;
  }
}

// Playback records its own step: choosing the weave is not recorded again.
void goto_unrecorded(const std::string& key) {
  WeaveLibraryState& library = weave_library();
  // The earlier setting is put back rather than cleared, so a caller that had already made choices
  // quiet stays quiet after this returns.
  const bool kept = library.choice_quiet;
  library.choice_quiet = true;
  goto_weaving_by_key(key);
  library.choice_quiet = kept;
}

void install_weave_hooks() {
  WeaveHooks& hooks = weave_hooks();
  hooks.library_file = GetWeavingRsrcid;
  hooks.library_name = GetWeavingFileName;
  hooks.library_folder = GetWeavingFolder;
  hooks.open_library = open_weaving_library_named;
  hooks.preprocess_library = Preprocess_weaving_library;
  hooks.mac_to_common = Mac2Common_weaving_library;
  hooks.common_to_mac = Common2Mac_weaving_library;
  hooks.assure_weaving = assure_weaving;
  // This hook gets the quiet wrapper, not the library's function of the same name, so a weave
  // chosen through the hooks is not recorded a second time.
  hooks.goto_weaving_by_key = goto_unrecorded;
  hooks.weaving_draft_update = weaving_draft_refresh;
  hooks.play_fiber_slider = play_fiber_slider;
  hooks.fiber_type_changeproc = fiber_type_changeproc;
  hooks.put_weaving_color_set = [] { put_weaving_color_set(); };
  hooks.get_weaving_color_set = [] { get_weaving_color_set(); };
}

}  // namespace

void install_weave_palette_procedures() {
  install_weave_hooks();
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::compute_weaving_preview>(compute_weave_square);
  // Each name ties one slider to its change procedure and to the stuffer that binds its state
  // value and range. The H and V pairs share a range but not a value, so name and stuffer must
  // stay matched.
  palettes::set_slider_procedures("Set Weave H Scale", fiber_h_changeproc, fiber_h_stuffer);
  palettes::set_slider_procedures("Set Weave V Scale", fiber_v_changeproc, fiber_v_stuffer);
  palettes::set_slider_procedures("Set Weave H Thickness", fiber_h_thick_changeproc, fiber_h_thick_stuffer);
  palettes::set_slider_procedures("Set Weave V Thickness", fiber_v_thick_changeproc, fiber_v_thick_stuffer);
}
