#include "app/Subsystems.h"

#include <array>
#include <cstddef>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/StringTableIds.h"
#include "app/hooks/AppleEventHooks.h"
#include "app/hooks/BrushToolHooks.h"
#include "app/brushes/BrushEngineHooks.h"
#include "app/brushes/BrushSystemHooks.h"
#include "app/hooks/ColourPickerHooks.h"
#include "app/hooks/CommandHooks.h"
#include "app/hooks/MenuHooks.h"
#include "app/colour/MixerHooks.h"
#include "app/windows/DisplayHooks.h"
#include "app/files/DocumentFormatHooks.h"
#include "app/files/PrintTablesHooks.h"
#include "app/hooks/DocumentHooks.h"
#include "app/hooks/EffectHooks.h"
#include "app/hooks/FrameworkHooks.h"
#include "app/hooks/HooksCheck.h"
#include "app/brushes/BrushListHooks.h"
#include "app/hooks/LayerHooks.h"
#include "app/hooks/MaterialHooks.h"
#include "app/text/OutlineHooks.h"
#include "app/hooks/PictureHooks.h"
#include "app/hooks/plugins/PluginHooks.h"
#include "app/hooks/RasterHooks.h"
#include "app/files/SavedFoldersHooks.h"
#include "app/hooks/ScriptHooks.h"
#include "app/selection/SelectionHooks.h"
#include "app/shapes/ShapeHooks.h"
#include "app/hooks/ShellHooks.h"
#include "app/brushes/SpoolerHooks.h"
#include "app/hooks/SplashHooks.h"
#include "app/hooks/StrokeHooks.h"
#include "app/brushes/TabletHooks.h"
#include "app/edit/TransformHooks.h"
#include "app/brushes/VariantSwitchHooks.h"
#include "app/selection/BucketHooks.h"
#include "app/selection/WandHooks.h"
#include "app/hooks/WindowHooks.h"
#include "app/hooks/WorkspaceDialogHooks.h"
#include "app/hooks/WorkspaceHooks.h"
#include "app/autopaint/AutoPaintingStartup.h"
#include "app/hooks/AutoPaintingHooks.h"

namespace app {

namespace {

using enum StartPhase;

// The program's subsystems in start-up order. To add one: write its hooks in
// app/hooks/<Subsystem>Hooks.{h,cpp} (the records it fills are named in
// base/hooks/HooksTable.def) and give it a row here, after the rows
// it depends on, with the failure code of its start-up message (an entry of
// kStartupMessages in app/dialogs/StringTableIds.def; 0 when its step tells the user
// itself) and the hooks it has. The rows of main_init1 (Init1) come first.
// The other hooks run in table order too: idle tasks on every idle pass,
// settings pushes whenever the preferences are read, save tasks and then
// shut-down tasks at quit.
constexpr Subsystem kSubsystems[] = {
    // Before any step reads a resource: the program's own records arrive in host order.
    {Init1, {"byte order", installResourceFlippers}},
    {Init1, {"platform", startPlatform}},
    // Before any step reads the shortcuts or makes the dispatcher's list of functions.
    {Init1, {"command table", installCommandTable}},
    {Init1, {"dialogs", startDialogs}},
    {Init1, {"window objects", startWindowObjects}},
    {Init1, {"apple events", installAppleEvents}, {.shutDown = removeAppleEvents}},
    {Init1, {"application resources", openApplicationResources}, {.shutDown = closeResourceFiles}},
    {Init1, {"application folder", findApplicationFolder}},
    {Init2, {"brush engine", startBrushEngine}},
    {Init2, {"contents manager", initContents, kStartFailContents}},
    {Init2, {"localized resources", openLocalizedResources}},
    // After the name tables: the splash shows the progress of the steps below.
    {Init2, {"splash screen", showSplashScreen}, {.shutDown = closeSplashScreen}},
    // Seeded with the documents folder; what the workspace remembers is read once its settings are open.
    {Init2, {"saved folders", startSavedFolders}},
    {Init2, {"translation table", loadTranslationTable}},
    {Init2, {"utilities", initUtilities}, {.shutDown = term_utility}},
    // The outline rasteriser and the fonts, which the palettes' text draws with.
    {Init2, {"outline fonts", startOutlineFonts, kStartFailInterface}},
    {Init2, {"compositing", initCompositing, kStartFailCompositing}},
    {Init2, {"workspace files", initWorkspaceFiles}, {.save = saveUndoLevels}},
    {Init2, {"early events", flushEarlyEvents}},
    {Init2, {"document windows", connectDocumentWindows}, {.shutDown = closeDocumentWindows}},
    // Its scrap is a layer: it goes at quit before the picture model and the raster engine.
    {Init2, {"clipboard", startClipboard}, {.shutDown = releaseClipboard}},
    {Init2, {"stroke driver", connectStrokeDriver}},
    {Init2, {"raster callbacks", installRasterCallbacks}},
    {Init2,
     {"document reader", startDocumentReader, kStartFailDocumentReader},
     {.shutDown = stopDocumentReader}},
    {Init2, {"picture model", connectPictureModel, kStartFailPictures}, {.shutDown = releasePictureModel}},
    {Init2, {"mosaic records", startMosaicRecords}},
    // The style files' readers and the settings' document chunk.
    {Init2, {"auto-painting", startAutoPainting}},
    {Init2, {"layer commands", connectLayerCommands}},
    {Init2, {"selection paths", startSelectionPaths, kStartFailSelections}, {.shutDown = stopSelectionPaths}},
    {Init2, {"effects", connectEffects}},
    {Init2, {"brush system", startBrushSystem, kStartFailBrushes}},
    // After the brush engine, whose brush state takes the colours; before the preferences are
    // saved at quit, which keep them.
    {Init2, {"colour picker", startColourPicker}, {.save = saveColourPrefs}},
    {Init2, {"script parser", startScriptParser}, {.shutDown = stopScriptParser}},
    {Init2, {"magic wand", startMagicWand}, {.shutDown = stopMagicWand}},
    {Init2, {"paint bucket", startPaintBucket}},
    // Before the raster engine: at quit the display gives its scratch tiles back first.
    {Init2,
     {"document display", connectDisplay},
     {.pushSettings = pushDisplaySettings, .shutDown = releaseDisplay}},
    {Init2,
     {"raster engine", initRasterEngine},
     {.pushSettings = pushRasterSettings, .shutDown = releaseRasterTiles}},
    {Init2, {"workspace preferences", initWorkspacePrefs}, {.save = savePrefsRecords}},
    // With the workspace's settings open: the folders the file dialogs remember.
    {Init2,
     {"saved folder locations", readSavedFolderLocations},
     {.save = saveSavedFolders, .shutDown = finalizeSavedFolders}},
    // After the preferences; before anything registers a menu.
    {Init2, {"menus", loadMenus}},
    {Init2, {"command-bar menus", loadCommandBarMenus}, {.shutDown = releaseCommandBarMenus}},
    {Init2, {"cubic tables", initCubicTables}},
    {Init2, {"print tables", buildPrintTables}},
    // After the cubic tables, which a scaled paper is resampled with.
    {Init2, {"art materials", startArtMaterials}, {.shutDown = finalizeArtMaterials}},
    // Every persistent source reads "UserPrefs.xml"; finalize_statics writes it.
    {Init2, {"data sources", startDataSources}},
    // The New and Preferences dialogs' reach into the document windows and the cursors.
    {Init2, {"application dialogs", installApplicationDialogs}},
    {Init2, {"colour-mix tables", loadColourMixTables}},
    {Init2, {"current brush", selectStoredPresetBrush}},
    {Init2, {"interface description", buildInterface}},
    {Init2, {"recent brushes", loadRecentBrushes}, {.save = saveRecentBrushes}},
    {Init2, {"framework initializers", activateFrameworkInitializers}},
    {Init2, {"plug-ins", startPlugins}},
    {Init2, {"plug-in menus", finishPluginMenus}},
    // Before the standard cards are built: the mixer's slider binds its value as it is made.
    {Init2, {"mixer controls", registerMixerControls}},
    {Init2, {"workspace settings", initWorkspaceSettings}},
    // After the workspace's filter of the paper selector, whose papers the previews show.
    {Init2, {"applied-texture previews", makeAppliedTexturePreviews}},
    // After the preferences, which name the library, and the tables a variant's build reads.
    // The rows shut down in table order: here the fonts go at quit where they always went.
    {Init2, {"outline fonts kept", keepObjectProcs}, {.shutDown = releaseObjectProcs}},
    // After the preferences, which name the library, and the tables a variant's build reads.
    {Init2,
     {"start brushes", openStartBrushesDabsAfterReady},
     {.save = saveRememberedCategory, .shutDown = finalizeBrushSelectors}},
    {Init2,
     {"workspace interface", initWorkspaceInterface},
     {.save = savePaletteArrangement, .shutDown = disposePalettesOfCards}},
    {Init2, {"splash screen gone", disposeSplashScreen}},
    {Init2, {"interface", interfaceIsUp}},
    {Init2, {"vector shapes", startShapes, kStartFailCurves}, {.shutDown = stopShapes}},
    {Init2, {"shape rendering", startShapeRendering, kStartFailShapes}, {.shutDown = stopShapeRendering}},
    {Init2, {"tablet", findTablet}, {.shutDown = closeTablet}},
    {Init2, {"spooler", startSpooler}, {.shutDown = disposeSpooler}},
    {Init2, {"selector window", startSelectorWindow}},
    {Init2, {"workspace presets", initWorkspacePresets}},
    // After the palettes and the presets: the custom style or the last style chosen; both are kept at quit.
    {Init2, {"auto-painting styles", autoPaintingFinishedLoading}, {.save = save_auto_painting_at_quit}},
    // The brushes and the workspace are ready: the stored preset is selected again.
    {Init2, {"current brush again", selectPresetBrushAgain}},
    // Brush loading from the mixer starts on; the mixer's files are kept at quit.
    {Init2, {"colour mixer", startColourMixer}, {.save = saveColourMixerAtQuit}},
    // Saved at quit before the document windows close and the picture model goes.
    {Init2, {"sketchbook", openSketchbook}, {.save = saveSketchbookAtQuit, .shutDown = closeSketchbook}},
    // The tutorial page of this run chosen and, when the preference asks, the welcome window asked
    // for (it opens once start-up is done; a document opened at launch swallows the request).
    {Init2, {"welcome window", prepareWelcome}, {.shutDown = closeWelcome}},
    // Last: every hooks record is as its table says (installed, or listed as not built).
    {Init2, {"hooks", checkHooks}},
    {Init2, {"application loaded", tellInterfaceLoaded}},
};

constexpr bool Init1RowsComeFirst() {
  bool init2Seen = false;
  for (const Subsystem& row : kSubsystems) {
    if (row.phase == Init2) init2Seen = true;
    else if (init2Seen) return false;
  }
  return true;
}
static_assert(Init1RowsComeFirst(), "the rows of main_init1 come before those of main_init2");

// The start-up steps of one phase, in table order, as main_init1 and main_init2 run them.
template <StartPhase phase>
constexpr auto StepsOf() {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (const Subsystem& row : kSubsystems) n += row.phase == phase;
    return n;
  }();
  std::array<StartupStep, count> steps{};
  std::size_t at = 0;
  for (const Subsystem& row : kSubsystems)
    if (row.phase == phase) steps[at++] = row.start;
  return steps;
}
constexpr auto kFirstSteps = StepsOf<Init1>();
constexpr auto kStartupSteps = StepsOf<Init2>();

}  // namespace

std::span<const Subsystem> subsystems() { return kSubsystems; }
std::span<const StartupStep> firstSteps() { return kFirstSteps; }
std::span<const StartupStep> startupSteps() { return kStartupSteps; }

bool runIdleTasks(const IdlePass& pass, std::span<const Subsystem> rows) {
  bool moreWaits = false;
  for (const Subsystem& row : rows)
    if (row.hooks.idle && row.hooks.idle(pass)) moreWaits = true;
  return moreWaits;
}

void pushSettings(const prefs_record& prefs, std::span<const Subsystem> rows) {
  for (const Subsystem& row : rows)
    if (row.hooks.pushSettings) row.hooks.pushSettings(prefs);
}

bool saveSubsystems(std::span<const Subsystem> rows) {
  bool ok = true;
  for (const Subsystem& row : rows)
    if (row.hooks.save && !row.hooks.save()) ok = false;
  return ok;
}

void shutDownSubsystems(std::span<const Subsystem> rows) {
  for (const Subsystem& row : rows)
    if (row.hooks.shutDown) row.hooks.shutDown();
}

}  // namespace app
