/*
 * Connects the brush library to the application's dialogs, engine and stroke code, then starts the
 * brush system. The library calls back through records of functions, so these are filled before
 * `brush_init` runs. Start-up also makes the sources for the substitute and the current brush and
 * binds the slider procedures ahead of that call. Its result alone decides whether the step
 * succeeds.
 */
#include "app/brushes/BrushSystemHooks.h"

#include "app/looks/BrushLookScripts.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/BrushNameDialog.h"
#include "app/dialogs/VariantManagementDialogs.h"
#include "app/dialogs/TextFormat.h"
#include "app/brushes/AlignToPathToggle.h"
#include "app/brushes/BrushControlBindings.h"
#include "app/brushes/VariantActivation.h"
#include "app/brushes/VariantCommands.h"
#include "app/brushes/BrushDiskHooks.h"
#include "app/brushes/VariantSwitchHooks.h"
#include "brushengine/BrushEngineInit.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushState.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/CurrentBrushSources.h"
#include "brushlibrary/variants/BrushStyleCapture.h"
#include "brushlibrary/variants/VariantManagement.h"
#include "brushlibrary/settings/SubstitutionListeners.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "materials_selectors/BrushSelectors.h"
#include "picture/hooks/AlignToPath.h"
#include "raster/RIP.h"
#include "resources/ResourceIds.h"
#include "strokes/StrokeBuffer.h"

namespace app {
namespace {

// Two headers name the same alert template; the build stops if their numbers ever differ.
static_assert(kAlertBrushFileError == resources::kAlrtBrushFileError, "the brush files' alert template");

// Makes two sentences, where the error lies and what it is, each from its own string list and
// entry. A null file name is shown as empty text.
void BrushFileAlert(short alert, short where_list, short where_entry, char const* file_name,
                    unsigned long line, unsigned long column, short what_list, short what_entry) {
  // The "where" format comes from a data file: it is given exactly these three arguments.
  const std::string where =
      FormatMessage(EntryText(where_list, where_entry),
                    {std::string(file_name ? file_name : ""), long(line), long(column)});
  const std::string what = EntryText(what_list, what_entry);
  // With alerts turned off, both sentences go to the log as one line and no dialog waits for an
  // answer.
  if (NoAlerts()) {
    log_alert_message((where + " " + what).c_str());
    return;
  }
  // The texts must be set before the alert opens, because its template takes them from there.
  ParamText(where.c_str(), what.c_str(), "", "");
  stop_alrt(alert);
}

}  // namespace

void install_brush_library_hooks() {
  BrushLibraryHooks& host = brush_library_hooks();
  host.file_alert = BrushFileAlert;
  // Asks for the substitution at each call, so the library sees the one in force at that moment.
  host.substitution = [] { return BrushSubstitution::instance().getSubstitution(); };
  // Starting the engine and the strokes is only stored here; nothing runs until these members are
  // called.
  host.start_engine = [] { return BrushEngine_brush_init(*RIP_instance()); };
  host.start_strokes = init_stroke;
  host.entry_text = EntryText;
  host.finish_waiting_build = build_waiting_dabs;
  install_brush_disk_hooks();
  brush_style_hooks().replace_icon_question = ask_replace_category_icon;
  install_variant_management_hooks();
  // Set after the call that installs the variant management hooks, so that this question is the
  // one that stays in the record.
  variant_management_hooks().confirm_restore_all = ask_restore_all_variants;
}

bool startBrushSystem(AppContext&, std::string& error) {
  // No build waits from a run before in this process.
  brush_library_state.build_waiting = false;
  // Comes before `brush_init` because the engine and stroke starters are reached through this
  // record.
  install_brush_library_hooks();
  install_variant_activation();
  // The substitute brush's sources and their listeners exist from here on.
  subst_max_radius_log_source();
  subst_opacity_source();
  install_variant_switch_hooks();
  align_to_path_hooks().align_to_path_test = align_to_path_allowed;
  brush_source_hooks().selected_preview_copy = selected_variant_preview_copy;
  install_brush_look_scripts();
  // The current brush's sources and the slider bindings are in place before the brush system is
  // started.
  open_current_brush_sources();
  bind_brush_slider_procedures();
  // The first brush opens once the preferences name its library ("start brushes").
  if (brush_init()) return true;
  // Only this failure fills `error`; the hooks and sources installed above are left in place.
  error = "the brush engine or the stroke driver cannot start";
  return false;
}

}  // namespace app
