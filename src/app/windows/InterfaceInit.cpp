/*
 * Brings the interface to its first state by running a fixed table of named steps in table order,
 * telling an optional observer each name just before its step runs. interface_steps exposes the
 * same table that init_interface walks, so the two cannot disagree.
 */
#include "app/windows/InterfaceInit.h"

#include "app/windows/WindowsState.h"

#include <array>

#include "app/brushes/BrushSelectorBarHooks.h"
#include "docwindow/layertools/LayerCornerInfo.h"
#include "colour/ColourPicker.h"
#include "materials/gradients/Gradient.h"
#include "materials/patterns/PatternSource.h"
#include "materials_selectors/PaperPalette.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/LayerSelect.h"
#include "selection/paths/FrisketSet.h"
#include "selection/SelectionEffect.h"

namespace app {

namespace {

constexpr short kPaperListCategory = 385;
constexpr short kImageListCategory = 387;

// A reference into the shared windows state, so the setter below and the loop use the same
// pointer.
auto& step_observer = windows_state().interface_step_observer;

constexpr std::array kSteps{
    InterfaceStep{"colour picker", init_color_picker},
    InterfaceStep{"paper textures", init_paper_textures},
    InterfaceStep{"gradients", init_grads},
    InterfaceStep{"patterns", init_patterns},
    InterfaceStep{"brushes", init_brushes},
    InterfaceStep{"layers list", init_item_list},
    InterfaceStep{"selection readout", [] { update_rt_corner_info(false); }},
    InterfaceStep{"layer readout", [] { update_layer_corner_info(false); }},
    InterfaceStep{"masks", [] { fri_reset(true); }},
    InterfaceStep{"paper list", [] { palettes::update_void_dispatcher(kPaperListCategory, false); }},
    InterfaceStep{"image list", [] { palettes::update_void_dispatcher(kImageListCategory, false); }},
};

}  // namespace

// The span points at static storage and stays valid after the call.
std::span<const InterfaceStep> interface_steps() { return kSteps; }

void init_interface() {
  // Begin() giving the list's own address means that the list is empty, so no step runs.
  if (palettes::palettes.Begin() == &palettes::palettes) return;
  for (const InterfaceStep& step : kSteps) {
    if (step_observer) step_observer(step.name);
    step.run();
  }
}

void set_interface_step_observer(void (*observer)(const char* step)) { step_observer = observer; }

}  // namespace app
