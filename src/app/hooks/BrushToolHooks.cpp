#include "app/hooks/BrushToolHooks.h"

#include "app/base/DeferredWork.h"
#include "app/brushes/VariantSwitchHooks.h"

#include "docwindow/view/ViewToggles.h"
#include "picture/hooks/PictureHooks.h"
#include "app/dialogs/Alerts.h"
#include "app/brushes/AlignToPathToggle.h"
#include "app/brushes/VariantActivation.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/HeldBrushWrites.h"
#include "brushlibrary/variants/BrushCache.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/brushes/clone/CloneSource.h"
#include "app/Quit.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/brushtool/SubstitutedBrushTools.h"
#include "docwindow/tools/ToolSelector.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"

namespace app {

void installBrushToolHooks() {
  BrushToolHooks& host = brush_tool_hooks();
  host.stop_alrt = [](short id) { return stop_alrt(id); };
  host.stop_alert = [](short id) { return stop_alert(id); };
  host.caution_alrt = [](short id) { return caution_alrt(id); };
  host.build_current_variant = build_current_variant;
  host.toggle_to_path = brush_aligns_to_path;
  // A variant changed since its dab set was built is built now; a build that failed or was
  // cancelled (its alert already shown) leaves it unbuilt, and the press paints nothing.
  host.build_problem = [] {
    if (pdef_modified()) build_current_variant(true);
    return pdef_modified();
  };
  // The stroke driver ends the stroke (tests record the end here instead).
  host.stroke_end = draw_end;
  host.log_message = [](char const* text) { log_alert_message(text); };
  // The first run goes to its start brush at once; the variant it used to pass is only cached.
  variant_switch_hooks().cache_passed_variant = cache_passed_variant;
  installSubstitutedToolHooks();
}

bool openStartBrushesDabsAfterReady(AppContext& context, std::string& error) {
  // The variants start-up passes through are cached after ready: nothing reads those files sooner.
  // Nor does anything look for what interrupted writes left in the user's library.
  hold_brush_builds(deferUntilIdle);
  hold_brush_writes(deferUntilIdle);
  hold_leftover_removals(deferUntilIdle);
  const bool opened = openStartBrushes(context, error);
  hold_leftover_removals(nullptr);
  hold_brush_writes(nullptr);
  hold_brush_builds(nullptr);
  return opened;
}

void installSubstitutedToolHooks() {
  // Before the preferences name the current category and brush: the cloner gives its category
  // back, and a substituted tool stores the brush it was changed to.
  // A played stroke and a clone point placed by hand paint with the tool's own brush.
  StrokeHooks& strokes = stroke_hooks();
  strokes.switch_to_substitution = [] { BrushSubstitution::instance().switchToSubstitution(); };
  strokes.switch_to_main_brush = [] { BrushSubstitution::instance().switchToMain(); };
  strokes.clone_source_placed = clone_source_placed;
  strokes.invalidate_all_documents = inval_all_buffers;
  strokes.clear_tracing_paper = [] {
    if (!tracing_paper_shown()) return;
    clear_tracing_paper();
    host_menu_update();
  };
  add_quit_step(CClonerTool::SwitchOut);
  add_quit_step(save_current_tool_brush);
  DispatcherFunctions& functions = DispatcherFunctions::instance();
  functions.bind("CToolSelector::CurrentTool", &CToolSelector::CurrentTool);
  functions.bind("CEraserTool::SetMode", &CEraserTool::SetMode);
  functions.bind("CRubberStampTool::SetMode", &CRubberStampTool::SetMode);
  functions.bind(
      "CTool::ResetTool", +[] {
        if (CTool* tool = CToolSelector::GetCurrentTool()) tool->ResetTool();
      });
}

}  // namespace app
