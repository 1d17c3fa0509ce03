#include "app/strokes/SavedStrokeMenu.h"
#include "app/autopaint/UnderpaintingManager.h"
#include "app/hooks/WorkspaceHooks.h"

#include "app/hooks/HooksState.h"

#include "palettes/controls/ColorSelectors.h"
#include "palettes/colorsets/ColorSetWindow.h"
#include "palettes/custom/CustomPalettes.h"
#include "palettes/dialogs/FunctionKeys.h"
#include "palettes/scorecards/BrushControlsPalette.h"
#include "palettes/scorecards/CardsOnDemand.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "palettes/objects/InterfacePictures.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/StandardCards.h"
#include "app/AppleEvents.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/MenuChoices.h"
#include "app/windows/InterfaceInit.h"
#include "app/colour/MixerPaletteCommands.h"
#include "app/menus/UpdateCategories.h"
#include "app/core/Prefs.h"
#include "app/base/DeferredWork.h"
#include "app/Subsystems.h"
#include "app/windows/PropertyBarHooks.h"
#include "app/windows/PaletteRoom.h"
#include "app/brushes/BrushSelectorBarHooks.h"
#include "app/windows/ToolboxHooks.h"
#include "materials_selectors/BrushSelectors.h"
#include "app/brushes/VariantSwitchHooks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "textui/TextSettings.h"
#include "scripting/sessions/Sessions.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/base/ResourceFiles.h"
#include "app/base/ShellGlobals.h"
#include "colour/TessaryCMM.h"
#include "docwindow/grids/CompositionPresets.h"
#include "docwindow/grids/GoldenGridPalette.h"
#include "docwindow/grids/LayoutGridPalette.h"
#include "docwindow/brushtool/SnapToShape.h"
#include "materials/gradients/Gradient.h"
#include "materials_selectors/MaterialSelectors.h"
#include "picture/model/UndoFrame.h"
#include "workspace/ContentKeys.h"
#include "docwindow/grids/GridSettings.h"
#include "docwindow/grids/CompositionColorSelectors.h"
#include "workspace/ContentsManager.h"
#include "workspace/WorkspaceHost.h"
#include "app/core/FileDialogs.h"
#include "base/BigEndian.h"
#include "workspace/WorkspaceManager.h"

namespace app {

using Vonti::Tessary::UI::Palettes::CustomPalettes;

namespace {
AppContext*& gContext = hooks_state().workspace_context;

void readPreferences() {
  load_prefs();
  pushSettings(prefs);  // each subsystem takes what it keeps of the record
  restore_grid_settings();
  init_cursors();
  load_shape_prefs();
}
}  // namespace

void install_workspace_host_hooks(AppContext& context) {
  gContext = &context;
  // Only the cards of shown palettes need their controls at start: the others make theirs when
  // first needed.
  palettes::set_card_controls_on_demand(true);
  WorkspaceStepHooks& steps = workspace_step_hooks();
  steps.read_library_names = [] { load_prefs_libs(); };
  steps.read_undo_levels = [] {
    load_undo_levels();
    set_undo_levels(max_undo_vector);  // the pool is made with these on first use
  };
  steps.read_preferences = [] { readPreferences(); };
  steps.write_persistent_state = [] { return saveSubsystems(); };
  steps.stop_scripts = [] {
    terminate_scripts();
    kill_all_sessions();
  };
  steps.open_brushes = [] {
    // Another workspace's brushes: nothing listed for the last one stands.
    SelectorDataCache::finalize();
    open_start_brushes();
    if (CBrushSelector::exists()) CBrushSelector::Reset();
    if (CVariantSelector::exists()) CVariantSelector::Reset();
  };
  steps.load_palette_layout = [] {
    // The pictures every palette draws with come first: the background, the drawer bottom, the
    // standard button's parts.
    palettes::restore_palette_background();
    palettes::restore_drawer_bottom();
    palettes::restore_button_parts();
    palettes::register_palette_layout_flippers();
    palettes::install_score_card_procedures();
    palettes::build_standard_card_states();
    return palettes::load_interface_data();
  };
  steps.build_palettes = [] {
    palettes::init_fkeys();
    palettes::load_fkey_settings();
    palettes::build_new_brush_controls_palette();
    // The Toolbox, hidden: the arrangement restored next places and shows it.
    std::string toolbox_problems;
    if (gContext && gContext->backend) build_toolbox(*gContext->backend, toolbox_problems);
    if (!toolbox_problems.empty()) log_alert_message(toolbox_problems.c_str());
    // The custom palettes come without windows: the arrangement gives them theirs, and those it
    // does not place get windows of their own.
    CustomPalettes::DeleteAllPalettes();
    CustomPalettes::LoadCustomPalettes(nullptr);
    // Without a usable saved arrangement the first-run one read in its place shows the palettes of
    // cards where it says.
    palettes::restore_palette_layout();
    CustomPalettes::GiveWindowsToUnplaced();
    sync_toolbox_visibility();
    // Hidden until the drawer opens: the arrangement restored does not show it on its own.
    std::string bar_problems;
    if (gContext && gContext->backend) build_brush_selector_bar(*gContext->backend, bar_problems);
    if (!bar_problems.empty()) log_alert_message(bar_problems.c_str());
    if (palettes::palette_layout_state.bCallCleanupPalettes) make_room_for_toolbox();
    place_colour_wheel_clear();
    palettes::make_csw();  // where the saved layout puts it, shown when it was
    palettes::rebuild_palette_layout_menu();
    // Hidden until a tool with settings is picked; a state that cannot be read is told once.
    std::string problems;
    if (gContext && gContext->backend) build_property_bar(*gContext->backend, problems);
    show_text_settings();
    if (!problems.empty()) log_alert_message(problems.c_str());
    return true;
  };
  steps.init_selectors = InitSelectors;
  // The libraries of the new workspace, and its saved strokes in the Strokes submenu.
  steps.reset_selectors = [](bool alsoWorkspaceLists) {
    ResetSelectors(alsoWorkspaceLists);
    redo_stroke_menu();
  };
  steps.init_interface = [] {
    init_interface();
    // The workspace's colour-management styles are read afresh and the transforms rebuilt, after
    // a switch as at start-up: at their first use, or on the idle passes after ready.
    GetTessaryCMM().Reset();
    GetTessaryCMM().InitializeOnFirstUse();
    deferUntilIdle("colour management", [] { GetTessaryCMM(); });
  };
  steps.reset_color_mixer = ResetColorMixer;
  steps.init_shortcut_keys = [] {
    if (!CSCKManager::InitSCKHandlers()) return false;
    // The factory set follows the shipped files; the set the user chose replaces their keys.
    CSCKManager::SaveFactoryDefault();
    CSCKManager::ReadFromSettings();
    return true;
  };
  steps.insure_palettes_visibility = insure_palettes_visibility;
  WorkspaceHostHooks& host = workspace_host_hooks();
  host.backend = []() -> platform::Backend* { return gContext ? gContext->backend.get() : nullptr; };
  host.no_alerts = [] { return NoAlerts(); };
  host.log_alert = [](const std::string& text) { log_alert_message(text.c_str()); };
  host.show_alert = [](const std::string& caption, const std::string& text, const std::string& first,
                       const std::string& second) { return standard_alert(caption, text, first, second); };
  host.modal_menu_state = modal_menu_state;
  host.stop_alert_file = [](short alert, const std::string& fileName) {
    ParamText(nullptr, nullptr, nullptr, fileName.c_str());
    stop_alert(alert);
  };
  host.choose_archive_to_save = [](const std::string& prompt, const std::string& name, std::string& path) {
    return PSaveFileDialog(&path, prompt, name, platform::fourCharCode("TWS "),
                           SavedSFState::WorkspaceArchives());
  };
  host.choose_archive_to_open = [](const std::string& prompt, std::string& path) {
    static constexpr std::uint32_t kArchiveType[] = {platform::fourCharCode("TWS ")};
    std::uint32_t type = 0;
    return POpenFileDialog(&path, type, prompt, 1, kArchiveType, SavedSFState::WorkspaceArchives());
  };
}

// Settings that cannot be had never stop start-up: the contents manager falls
// back to the defaults and says once, in words, what is wrong.
bool initContents(AppContext& context, std::string&) {
  install_workspace_host_hooks(context);
  // Before the first string is asked for: the string files' sources are then read only when changed.
  KeepStringSourcesInTheRecord();
  return ContentsManager::GetInstance().Initialize(main_rsrcid,
                                                   ContentsManager::shouldResetUserWorkspace()) == 0;
}

bool initWorkspaceFiles(AppContext&, std::string& error) {
  if (CWorkspaceManager::InitWorkspaceFiles()) return true;
  if (!CSCKManager::LastProblem().empty()) {
    error = CSCKManager::LastProblem();
    return false;
  }
  error = "the content keys of " + ContentsManager::GetInstance().GetDomainFolder(kDomainResources) +
          " cannot be opened";
  return false;
}

// Settings that cannot be written were reported once, in words, at start-up;
// quitting does not report them again.
namespace {
bool settingsKnownUnwritable() {
  const ContentsManager& contents = ContentsManager::GetInstance();
  return !contents.SettingsWritable() && !contents.SettingsProblem().empty();
}
}  // namespace

bool saveUndoLevels() { return settingsKnownUnwritable() || write_undo_levels(); }

bool initWorkspacePrefs(AppContext&, std::string& error) {
  // Painting along a shape reads its reach and switch from the shape preferences.
  Vonti::Tessary::Tools::snap_prefs_hooks() = {[] { return int32_t(shapes_preferences.pick_distance); },
                                               [] { return shapes_preferences.pick_hidden != 0; }};
  // What the checks of the shipped files found is written once the program is ready.
  deferUntilIdle("verified files record", [] { SaveVerifiedFiles(); });
  if (CWorkspaceManager::InitWorkspacePrefs()) return true;
  // A user folder that cannot be had was said once already: the program runs on with the
  // shipped brushes, as long as what came with it is intact.
  if (settingsKnownUnwritable() && CheckUIFrameworkKeys() && CheckBrushKeys() && CheckPaperKeys())
    return true;
  error = "a file that came with Jotterine was changed, or the workspace's brushes folder cannot be made";
  return false;
}

bool initWorkspaceSettings(AppContext&, std::string&) {
  // There is no Workspace menu yet: the settings are loaded all the same.
  CWorkspaceManager::GetInstance().Initialize(nullptr);
  return CWorkspaceManager::InitWorkspacePalettes();
}

bool initWorkspaceInterface(AppContext&, std::string&) { return CWorkspaceManager::InitWorkspaceUI(); }

bool initWorkspacePresets(AppContext&, std::string&) {
  if (!CWorkspaceManager::InitWorkspacePresets()) return false;
  // The composition guides' cards: their preset pop-ups and the current document's guides.
  init_golden_grid_palette();
  update_golden_grid_controls(true);
  init_layout_grid_palette();
  update_layout_grid_controls(true);
  app::InitUnderpaintingStyles();
  return true;
}

bool savePaletteArrangement() {
  CustomPalettes::SaveAtQuit();
  if (settingsKnownUnwritable()) return true;
  return palettes::save_palette_arrangement();
}

void disposePalettesOfCards() {
  dispose_brush_selector_bar();
  dispose_property_bar();
  dispose_toolbox();
  palettes::dispose_csw();  // its place went into the arrangement saved before
  // The custom palettes were written before: their cards go with their windows, so that no card
  // outlives the palette it points at.
  CustomPalettes::DeleteAllPalettes();
  palettes::dispose_palettes_of_cards();
  // The shared colour selectors go while the selector window they may show in is still there.
  palettes::dispose_main_color_selector();
  dispose_composition_color_selectors();
}

bool savePrefsRecords() {
  if (settingsKnownUnwritable()) return true;
  ResourceHelper localized(main_rsrcid);
  save_grid_settings();
  return write_prefs_records();
}

}  // namespace app
