#include "app/colour/ControlProcHooks.h"

#include <utility>
#include <vector>

#include "app/base/DeferredWork.h"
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
#include "palettes/controls/MenuControls.h"
#include "palettes/controls/WindDial.h"
#include "picture/commands/LayerAttributeOps.h"
#include "platform/menus/Menu.h"

namespace app {

namespace {

// The menus the brush controls' pop-ups find by id: a legacy number under the program's id, clear
// of the menu-bar menus that number their menus from 100.
constexpr short kBrushPopupMenus[] = {kMethodMenu,
                                      kImpastoDrawToMenu,
                                      kImpastoDepthMethodMenu,
                                      kLiquidInkTypeMenu,
                                      kExpressionMenu,
                                      kRankExpressionMenu,
                                      kVolumeExpressionMenu,
                                      kDabTypesMenu,
                                      kStrokeTypeMenu,
                                      kSourceMenu,
                                      palettes::kColorVariabilityTypeMenu};

template <class Each>
void forEachBrushPopupMenu(Each each) {
  for (short id : kBrushPopupMenus) each(id);
  for (short id = kFirstSubmethodMenu; id < kPluginMethodMenu; ++id) each(id);
}

void listBrushPopupMenus() {
  forEachBrushPopupMenu([](short id) { palettes::list_popup_menu(id, UIItemResourceMap::strings()); });
  // What the brush restored before they were made offers.
  offer_brush_menu_items_to_all();
}

void listWaitingMenus() { platform::MenuList::instance().listWaiting(); }

}  // namespace

void registerControlProcedures() {
  using palettes::ProcSlot;
  using palettes::register_control_procedure;
  // The picture model's layer pop-ups.
  register_control_procedure<ProcSlot::stuff_composite_menu>(stuff_composite_menu);
  register_control_procedure<ProcSlot::stuff_composite_depth_menu>(stuff_composite_depth_menu);
  // The brush method pop-ups.
  register_control_procedure<ProcSlot::stuff_methods_menu>(stuff_methods_menu);
  register_control_procedure<ProcSlot::stuff_methods_menu_2>(stuff_methods_menu_2);
  // Their texts are read, and the menus made, when one is first looked for (a pop-up drawn or
  // pressed), else on an idle pass after ready.
  std::vector<short> listed;
  forEachBrushPopupMenu([&listed](short id) { listed.push_back(palettes::GetMenuIDFromMap(id)); });
  platform::MenuList::instance().listWhenNeeded(std::move(listed), listBrushPopupMenus);
  deferUntilIdle("brush pop-up menus", listWaitingMenus);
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
