/*
 * Fills the picture model's hook records with functions from the code above it: shapes, text,
 * selection, effects, menus and dialogs. The start-up row connectLayerCommands runs
 * installLayerHooks and then reports success unconditionally. The small helpers adapt engine calls
 * to the hooks' signatures, taking a general layer or item and finding its real kind with a
 * dynamic cast.
 */
#include "app/hooks/LayerHooks.h"

#include "app/autopaint/UnderpaintingManager.h"
#include "app/menus/MenuChoices.h"
#include "app/menus/UpdateCategories.h"
#include "app/effects/EffectDialogs.h"
#include "app/hooks/LayerDialogHooks.h"
#include "app/layers/ReferenceLayerHooks.h"
#include "app/hooks/plugins/PluginHooks.h"
#include "app/selection/SelectionHooks.h"
#include "app/shapes/ShapeCommands.h"
#include "app/shapes/ShapeHooks.h"
#include "docwindow/input/EditKeyActions.h"
#include "docwindow/input/EditWindowTokens.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/canvas/CanvasSize.h"
#include "effects/canvas/Trim.h"
#include "shapes/ShapePropertyBar.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "app/text/TextHooks.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/tree/LayerConvert.h"
#include "selection/floaters/KillFloater.h"
#include "strokes/EmapImpasto.h"
#include "strokes/MediaLayers.h"

namespace app {
namespace {

// Empty where no paint lies.
constexpr uint32_t kTransparent = 0xFF000000u;

// A new wet-media layer over `r`, its content at its store's origin.
layer* MakeMediaLayer(unsigned short kind, canvas* doc, Rect const& r) {
  // The kind's medium picks the maker. Liquid ink takes the rectangle itself; watercolour takes
  // only a size, so its place is set afterwards. Any other medium gives null.
  LayerMedium const medium = layer_kind(kind).medium;
  if (medium == LayerMedium::kLiquidInk) return liquid_ink_layer::Create(doc, &r);
  // A rectangle with left 20, top 10, right 220 and bottom 110 gives height 100 and width 200,
  // then origin_h 20 and origin_v 10.
  short const height = short(r.bottom - r.top), width = short(r.right - r.left);
  layer* made = nullptr;
  if (medium == LayerMedium::kWatercolour) made = water_color_layer::Create(height, width, kTransparent);
  if (!made) return nullptr;
  made->bounds = r;
  made->origin_h = r.left;
  made->origin_v = r.top;
  return made;
}

// Works only from liquid ink to liquid ink; when either layer is null or of another kind, nothing
// is written.
void CopyMediaSettings(layer* to, layer const* from) {
  auto* ink_to = dynamic_cast<liquid_ink_layer*>(to);
  auto const* ink_from = dynamic_cast<liquid_ink_layer const*>(from);
  if (!ink_to || !ink_from) return;
  ink_to->threshold = ink_from->threshold;
  ink_to->amount = ink_from->amount;
}

// Null when no edit area is current, so a caller must be ready to have no document.
canvas* EditAreaDocument() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  return area ? area->GetCanvas() : nullptr;
}

// False covers both a null or differently typed item and a commit that failed.
bool CommitWaterColour(cruiser* item) {
  auto* l = dynamic_cast<water_color_layer*>(item);
  return l && l->Commit();
}

bool CommitLiquidInk(cruiser* item) {
  auto* l = dynamic_cast<liquid_ink_layer*>(item);
  return l && l->Commit();
}

}  // namespace

void installLayerHooks() {
  LayerCopyHooks& copy = layer_copy_hooks();
  copy.make_media_layer = MakeMediaLayer;
  copy.copy_media_settings = CopyMediaSettings;
  install_shape_copies();
  install_text_copies();
  install_shape_conversions();
  layer_collapse_hooks().create_impasto_db = create_impasto_db;
  LayerCommandHooks& commands = layer_command_hooks();
  commands.edit_area_document = EditAreaDocument;
  commands.do_pixel_delete = do_pixel_delete;
  commands.rec_backspace = rec_backspace;
  // The hook carries only the flag and the four edges; the wrapper adds get_canvas_size_parameters
  // as the last argument.
  commands.canvas_size = [](bool given, short top, short left, short bottom, short right) {
    canvas_size(given, top, left, bottom, right, get_canvas_size_parameters);
  };
  commands.trim_proc = trim_proc;
  commands.update_menu_category = [](short category, bool value) {
    update_menu_category(category, value ? 1 : 0);
  };
  // The collapse's question; the layer selection and the drops are the selection engine's.
  installLayerDialogHooks();
  install_floater_selection_hooks();
  LayerControlHooks& controls = layer_control_hooks();
  controls.find_next_floater = find_next_floater;
  // The same function also sits in the command record above, so replacing it means changing both
  // entries.
  controls.do_pixel_delete = do_pixel_delete;
  controls.update_shape_pb = UpdateShapePB;
  controls.update_underpainting_controls = app::UpdateUnderpaintingControls;
  commands.shape_name_dialog = run_shape_name_dialog;
  layer_convert_hooks().commit_watercolour = CommitWaterColour;
  layer_convert_hooks().commit_liquid_ink = CommitLiquidInk;
  install_reference_layer_command_hooks();
  install_plugin_layer_command_hooks();
}

bool connectLayerCommands(AppContext&, std::string&) {
  installLayerHooks();
  return true;
}

}  // namespace app
