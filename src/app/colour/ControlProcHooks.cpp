#include "app/colour/ControlProcHooks.h"

#include "app/brushes/clone/SourceImageCommands.h"
#include "app/commands/CommandsLabels.h"
#include "app/colour/ColourControlHooks.h"
#include "brushlibrary/settings/BrushDabTypeSettings.h"
#include "brushlibrary/settings/BrushExpressionSettings.h"
#include "brushlibrary/settings/BrushImpastoSettings.h"
#include "brushlibrary/BrushMethods.h"
#include "docwindow/tools/ToolSwitch.h"
#include "palettes/scorecards/BrushPanelCards.h"
#include "palettes/ControlProcedures.h"
#include "palettes/layers/FloThumbList.h"
#include "palettes/layers/MaskThumbList.h"
#include "palettes/sliders/PaletteControls.h"
#include "palettes/controls/WindDial.h"
#include "picture/commands/LayerAttributeOps.h"

namespace app {

void registerControlProcedures() {
  using palettes::ProcSlot;
  using palettes::register_control_procedure;
  // The picture model's layer pop-ups.
  register_control_procedure<ProcSlot::stuff_composite_menu>(stuff_composite_menu);
  register_control_procedure<ProcSlot::stuff_composite_depth_menu>(stuff_composite_depth_menu);
  // The brush method pop-ups.
  register_control_procedure<ProcSlot::stuff_methods_menu>(stuff_methods_menu);
  register_control_procedure<ProcSlot::stuff_methods_menu_2>(stuff_methods_menu_2);
  // The menus the brush controls' pop-ups find by id: a legacy number under the program's id, clear
  // of the menu-bar menus that number their menus from 100.
  for (short id : {kMethodMenu, kImpastoDrawToMenu, kImpastoDepthMethodMenu, kLiquidInkTypeMenu,
                   kExpressionMenu, kRankExpressionMenu, kVolumeExpressionMenu, kDabTypesMenu,
                   kStrokeTypeMenu, kSourceMenu, palettes::kColorVariabilityTypeMenu})
    palettes::list_popup_menu(id, UIItemResourceMap::strings());
  for (short id = kFirstSubmethodMenu; id < kPluginMethodMenu; ++id)
    palettes::list_popup_menu(id, UIItemResourceMap::strings());
  // The water panel's wind dial.
  register_control_procedure<ProcSlot::wind_direction_hit>(palettes::wind_direction_hit);
  register_control_procedure<ProcSlot::wind_direction_calc>(palettes::wind_direction_calc);
  // The tool palette's radio group opens the options of the tool double-clicked.
  register_control_procedure<ProcSlot::tool_double_click>(static_cast<void (*)(short)>(tool_double_click));
  // The Layers card's list and its scroll bar.
  palettes::register_layer_list_procedures();
  // The Channels card's list and its scroll bar.
  palettes::register_mask_list_procedures();
  // The Source Image card's preview.
  register_source_image_procedures();
  // The colour palette's swatches and text square.
  registerColourProcedures();
}

}  // namespace app
