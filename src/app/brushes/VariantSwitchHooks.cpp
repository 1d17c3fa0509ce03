/*
 * Fills the hook table through which variant switching reaches disk access, alerts, selectors,
 * tools and the brush engine. One installer sets the library, alert and list entries along with
 * the script token hooks; the other sets the entries that build and show a variant. They write
 * different entries of one shared table, so neither undoes the other. open_start_brushes then
 * opens the first brush, and the remaining functions wrap the start-up and quit steps.
 */
#include "app/brushes/VariantSwitchHooks.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "app/brushes/RememberedCategory.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "app/dialogs/Alerts.h"
#include "brushlab/creator/BLCommonTab.h"
#include "app/core/Prefs.h"
#include "app/brushes/BrushPropBar.h"
#include "app/brushes/BrushSelectorBarHooks.h"
#include "app/brushes/VariantActivation.h"
#include "plugins/PluginBrushes.h"
#include "brushengine/ColourJitter.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/dabs/DabSampling.h"
#include "brushengine/stores/PenTypes.h"
#include "brushlibrary/variants/BrushCache.h"
#include "brushlibrary/settings/BrushControlsRefresh.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/HeldBrushWrites.h"
#include "brushlibrary/variants/BrushLibraryOpen.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "brushlibrary/variants/VariantTokens.h"
#include "docwindow/brushtool/SubstitutedBrushTools.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "materials/LibraryBrowser.h"
#include "materials_selectors/BrushSelectors.h"
#include "picture/model/PictureState.h"
#include "resources/ResourceIds.h"
#include "strokes/CloneType.h"
#include "strokes/StrokeHooks.h"
#include "workspace/ContentsManager.h"

namespace app {
namespace {

// SwitchAlert hands the number it is given straight to the dialog, so the switch's constants and
// the resource ids must agree; a mismatch stops the build here.
static_assert(kAlertUnknownCategory == resources::kAlrtUnknownBrushCategory, "the unknown category alert");
static_assert(kAlertUnknownVariant == resources::kAlrtUnknownBrushVariant, "the unknown variant alert");
static_assert(kAlertPluginBrushMissing == resources::kAlrtPlugInBrushMissing,
              "the missing plug-in brush alert");

// The first run's category and variant.
constexpr short kFirstBrushList = 1004;
constexpr short kBrushToolId = 1;

std::string preferred_library() {
  // The name sits in a field of fixed size. The length search stops at the field's end, so a name
  // that fills it without a closing zero is still read within bounds.
  return std::string(
      reinterpret_cast<char const*>(prefs.brush_library_name),
      strnlen(reinterpret_cast<char const*>(prefs.brush_library_name), sizeof prefs.brush_library_name));
}

// The three texts take the second to fourth ParamText places and are set before the test, so both
// paths have them. With alerts turned off the number is only logged and no dialog waits for a
// click.
void SwitchAlert(short alert, std::string const& p1, std::string const& p2, std::string const& p3) {
  ParamText("", p1.c_str(), p2.c_str(), p3.c_str());
  if (NoAlerts()) {
    log_alert_message(alert);
    return;
  }
  stop_alrt(alert);
}

}  // namespace

void install_variant_switch_hooks() {
  VariantSwitchHooks& h = variant_switch_hooks();
  h.list_categories = variant_switch_disk::list_categories;
  h.list_variants = variant_switch_disk::list_variants;
  h.open_variant_file = variant_switch_disk::open_variant;
  h.save_current_variant = variant_switch_disk::save_current_variant;
  h.stop_alert = SwitchAlert;
  h.check_library = [](std::string const& directory, std::string& text) {
    return int(check_library_folders(directory, text));
  };
  h.preferred_library = preferred_library;
  // The preferences keep the library's name beside the switch's.
  h.library_opened = [](std::string const& directory) {
    // Clearing the whole field first removes the tail of a longer earlier name. The copy leaves
    // out the last byte, so the stored name always ends in a zero and a name that is too long is
    // cut.
    std::memset(prefs.brush_library_name, 0, sizeof prefs.brush_library_name);
    std::memcpy(prefs.brush_library_name, directory.data(),
                std::min(directory.size(), sizeof prefs.brush_library_name - 1));
  };
  h.refresh_selectors = [] {
    // The cached lists go before the refresh, so that the selectors are not filled again from the
    // old library's data.
    SelectorDataCache::finalize();
    refresh_brush_selectors();
  };
  h.forget_lists = [] { SelectorDataCache::finalize(); };
  h.load_remembered_category = load_MRUB;
  // The Brush Creator's visible tab follows a change of library, category or variant.
  h.creator_selectors = BLCommonTab::updateCurrentBrushSelectors;
  // A variant or brush library that a script names and that is missing: the lost-item dialog.
  variant_token_hooks().handle_lost_lib_item = [](short kind, std::string const& text) {
    return handle_lost_lib_item(kind, text, 0);
  };
  // A played variant takes its clone type; a cloning one plays only with a clone source open.
  variant_token_hooks().set_clone_type = [](short type) { set_clone_type(std::uint8_t(type), true, true); };
  variant_token_hooks().has_clone_source = [] { return clone_source != nullptr; };
}

void install_variant_activation() {
  VariantSwitchHooks& h = variant_switch_hooks();
  h.build_current_variant = build_current_variant;
  h.update_brush_cache = update_brush_cache;
  h.plugin_brush_is_loaded = plugin_brush_is_loaded;
  // The brush type is set from the definition's identifier first, so the plug-in update and the
  // variant's load both run with that type in place. `d` is read without a test and must not be
  // null.
  h.plugin_brush_variant_opened = [](BrushDefinition* d) {
    set_brush_type(d->identifier, d);
    update_plugin_brushes();
    plugin_brush_variant_load(d);
  };
  h.reset_interface = reset_interface;
  h.update_brush_prop_bar = UpdateBrushPropBar;
  h.tool_for_variant = [] {
    // While the cloner tool refuses a tool change, the current tool stays and only the variant
    // changes.
    if (CClonerTool::AllowToolChange()) set_tool(kBrushToolId);
  };
  h.variant_installed = [](std::string const& category, std::string const& variant) {
    // Only this call receives the new names, so it comes before the follow and the redraw, which
    // take none.
    DataSourceCurrentBrush::followInstalledVariant(category, variant);
    follow_current_brush();
    redraw_brush_selector_bar();
  };
  h.update_transform = update_transform;
  h.set_pen_type = [] { set_pen_type(); };
  h.set_standard_store_level_procs = set_standard_store_level_procs;
  // The ghost of the old brush is taken off, and the next draw shows the new one.
  h.invalidate_brush_ghost = [] {
    erase_brush_ghost();
    TsryEditArea::invalidateBrushGhost();
  };
  // penpic_body is read at each build, not when the hook is installed, so a later change of it is
  // followed.
  h.build_brush = [](bool interactive) { return build_brush(penpic_body, interactive); };
  h.set_brush_state_opacity = set_brush_state_opacity;
  h.set_brush_state_grain = set_brush_state_grain;
  h.use_pixel_well = use_pixel_well;
}

bool open_start_brushes() {
  const std::string library = preferred_library();
  // The category current when the program last quit, with its remembered variant.
  if (std::optional<std::string> remembered =
          read_MRUB(ContentsManager::GetInstance().GetTessarySettings().GetFRefNum());
      remembered && !remembered->empty() && select_library(library, true) &&
      select_category(*remembered, false) && !installed_variant.empty())
    return true;
  return open_default_brushes(library, EntryText(kFirstBrushList, 1), EntryText(kFirstBrushList, 2));
}

// The result of open_start_brushes is dropped and the error text left untouched, so a start
// without any brush still counts as a completed step.
bool openStartBrushes(AppContext&, std::string&) {
  open_start_brushes();
  return true;
}

bool saveRememberedCategory() {
  save_MRUB();
  return true;
}

void finalizeBrushSelectors() {
  // Held files are written while the selectors and their data still exist; the shared data cache
  // goes last, after both selectors.
  write_held_brush_files();  // none are left after a quit; a run that ends otherwise keeps its cache
  CBrushSelector::finalize();
  CVariantSelector::finalize();
  SelectorDataCache::finalize();
}

}  // namespace app
