#include "app/hooks/SelectionCommandHooks.h"

#include <algorithm>
#include <cstdint>

#include "app/colour/ChooseColorDialog.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/dialogs/Alerts.h"
#include "app/hooks/WidenDialog.h"
#include "app/menus/UpdateCategories.h"
#include "docwindow/view/AnnotationView.h"
#include "docwindow/view/DocPoints.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSubtools.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "palettes/ControlProcedures.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/model/Canvas.h"
#include "selection/SelectionCommands.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "selection/paths/FrisketLists.h"
#include "selection/paths/FrisketSettings.h"

namespace app {
namespace {

constexpr short kMaskColourPromptList = 1, kMaskColourPrompt = 187;
// The undo menu text of feathering the selected paths: the layer feather's.
constexpr short kFeatherPathsMenuText = 97;

// The feather slider of the path tools' property bar: it moves this value, which becomes the
// radius the selected paths are given when it is let go.
long& feather_slider_value() {
  static long value = 0;
  return value;
}
long& selection_feather_value = feather_slider_value();
void SetSelectionFeather(long radius) { feather_radius = int32_t(std::clamp(radius, 0L, long(INT32_MAX))); }
void SelectionFeatherStuffer(slider* s) {
  selection_feather_value = feather_radius;
  if (s) s->value = &selection_feather_value;
}

// The window's picture area: its top-left and bottom-right corners as picture points.
bool VisiblePictureRect(canvas* doc, Rect* out) {
  TsryEditArea* area = doc ? doc->GetEditArea() : nullptr;
  if (!area) return false;
  Rect const content = area->GetContentRect();
  DocPoint const a = area->window_point_to_picture_point(WinPoint(content.left, content.top));
  DocPoint const b = area->window_point_to_picture_point(WinPoint(content.right, content.bottom));
  *out = Rect{short(a.y), short(a.x), short(b.y), short(b.x)};
  return true;
}

}  // namespace

void install_selection_command_hooks() {
  SelectionViewHooks& h = selection_view_hooks();
  h.set_frisket_hotspot_display = [](canvas* doc, bool show) {
    auto f = tool_hooks().set_frisket_hotspot_display;
    if (f && doc && doc->GetEditArea()) f(doc->GetEditArea(), show);
  };
  h.current_tool = [] { return CToolSelector::CurrentTool(); };
  h.set_tool = set_tool;
  h.update_menu_category = [](short category, bool value) { update_menu_category(category, value ? 1 : 0); };
  h.visible_picture_rect = VisiblePictureRect;
  h.ask_widen_amount = ask_widen_amount;
  h.back_annotate = [](canvas* doc, picture* target, annotation_record* a, std::uint32_t colour) {
    if (doc && doc->GetEditArea() && a) back_annotate(*doc->GetEditArea(), target, *a, colour);
  };
  // With the path adjuster chosen in the pointer group, the feather control feathers the
  // document's selected paths rather than the current layer's; with none selected, every path.
  layer_ops_hooks().pointer_subtool = get_pointer_subtool;
  layer_ops_hooks().feather_selection = [](int32_t radius) {
    canvas* doc = canvas::main_buffer;
    if (doc && !feather_selected_friskets(doc, radius, kFeatherPathsMenuText))
      new_feather_value(doc, radius, true);
  };
  // The legacy controls of the selection: the clear button and the draw-mode buttons.
  DispatcherFunctions& functions = DispatcherFunctions::instance();
  functions.bind("frisket_clear_btn_proc", &frisket_clear_btn_proc);
  functions.bind("external_set_pencil", &external_set_pencil);
  functions.bind("set_selection_feather", &SetSelectionFeather);
  functions.bind("feather_sel_respond_proc", &feather_sel_respond_proc);
  palettes::set_program_slider_procedures(kSelectionFeatherProcedure, nullptr, SelectionFeatherStuffer);
  // The mask-colour swatch shows the colour; a click opens the colour chooser on it.
  using palettes::ProcSlot;
  using palettes::register_control_procedure;
  register_control_procedure<ProcSlot::compute_mask_color>(compute_mask_color);
  register_control_procedure<ProcSlot::mask_color_hit>([](palettes::palette_obj*, const platform::Event*) {
    std::uint32_t chosen = 0;
    if (choose_local_color(frisket_color, &chosen,
                           EntryText(kMaskColourPromptList, kMaskColourPrompt).c_str()))
      set_mask_color(chosen);
  });
}

}  // namespace app
