#include "app/brushes/VariantActivation.h"

#include <string>

#include "app/dialogs/Alerts.h"
#include "brushengine/ColourJitter.h"
#include "brushengine/clone/CloneCorners.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/dabs/DabSampling.h"
#include "brushengine/stores/PenTypes.h"
#include "brushlibrary/variants/BrushCache.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/settings/BrushControlsRefresh.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/RenderedBrushUpdate.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "plugins/PluginBrushes.h"
#include "plugins/PluginLayerCommands.h"
#include "strokes/CaptureState.h"
#include "strokes/CloneType.h"

namespace {

constexpr int32_t kCapturedDab = 3;
constexpr short kProgressList = 1;
constexpr short kBuildingBrushEntry = 3;

bool plugin_brush_is_used(BrushDefinition const& d) { return d.pen_type > 99 || d.stroke_type > 9; }

// Where a variant activated now hands its dab set's build (start-up's brushes do); none builds at once.
DabBuildDeferral& builds_held() {
  static DabBuildDeferral defer = nullptr;
  return defer;
}

// The dab set of the definition that was installed, even when bdef has changed since: the state
// is as if it had been built then, and the comparison with bdef asks for any build still due.
void BuildWaitingDabs() {
  BrushLibraryState& state = brush_library_state;
  if (!state.build_waiting) return;
  state.build_waiting = false;
  const BrushDefinition current = bdef;
  bdef = state.waiting_bdef;
  build_brush(penpic_body, false);
  bdef = current;
}

}  // namespace

short build_brush(char** pen_picture, bool show_progress) {
  auto* picture = reinterpret_cast<PenPicture>(pen_picture);
  if (!show_progress) return build_brush(picture, nullptr);
  const TKVStringUTF8 title(EntryText(kProgressList, kBuildingBrushEntry));
  return build_brush(picture, &title);
}

void set_colors_from_variant() { set_fg_bg_colors(bdef.foreground_color, bdef.background_color); }

void build_current_variant(bool interactive) {
  if (bdef.pen_control_flags & kPenSaveColors) set_colors_from_variant();
  if (plugin_brush_is_used(bdef) && !plugin_brush_is_loaded(bdef.identifier)) {
    const std::string library(reinterpret_cast<char const*>(brush_library_name + 1), brush_library_name[0]);
    ParamText(installed_category.c_str(), library.c_str(), installed_variant.c_str(), nullptr);
    stop_alrt(kAlertPluginBrushMissing);
    return;  // read but not activated: the previous dab stays
  }
  zap_penpic();
  // A missing or unreadable picture leaves none; the engine's build then says so.
  if (bdef.dab_type == kCapturedDab) try_reuse_dab_from_current_variant();
  // Plug-in brush data: none while the program loads no plug-in brushes.
  pf_variant_load(&bdef);
  set_clone_type(bdef.clone_type, true, reset_clone_points_on_brush_build);
  // A new variant starts with no clone points placed: the user places them for it.
  if (reset_clone_points_on_brush_build) reset_clone_cp();
  if (interactive) reset_interface();
  else update_brush_globals();
  if (!pdef_differs()) return;  // built already, or waiting to be
  BrushLibraryState& state = brush_library_state;
  if (DabBuildDeferral defer = builds_held()) {
    state.waiting_bdef = bdef;
    state.build_waiting = true;
    defer("current brush's dabs", BuildWaitingDabs);
    return;
  }
  state.build_waiting = false;
  build_brush(penpic_body, interactive);
}

void hold_brush_builds(DabBuildDeferral defer) { builds_held() = defer; }

void build_waiting_dabs() { BuildWaitingDabs(); }
