// The command table: its rows as the program ships them, and how commands run
// by key and by number with test functions bound in place of the missing ones.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/files/FileCommands.h"
#include "app/core/CommandsGeneric.h"
#include "app/commands/CommandsMenuState.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/Quit.h"
#include "app/menus/UpdateRules.h"
#include "app/windows/PaletteCommands.h"
#include "docwindow/tools/ToolSelector.h"
#include "platform/menus/Menu.h"
#include "workspace/PaletteVisibility.h"

namespace {

// Takes the part of the key before the bar: "MenuFile|Quit" gives "MenuFile". A key without a bar
// would come back whole, because find then returns npos and substr takes everything.
std::string Group(const UIITEM_DATA& row) {
  const std::string key = row.key;
  return key.substr(0, key.find('|'));
}

// Each row counts once as numbered or unnumbered, so 408 and 176 add up to the 584 rows. Adding or
// removing a row, or giving one its number, means changing these totals too.
TEST(CommandRows, CountsOfTheShippedTable) {
  std::set<std::string> keys, groups;
  int numbered = 0, unnumbered = 0, generic = 0;
  for (const UIITEM_DATA& row : g_itemData) {
    keys.insert(row.key);
    groups.insert(Group(row));
    (row.number == 7777 ? unnumbered : numbered)++;
    // Counts what the row names as its update function, whether or not a function is bound to it.
    if (std::string(row.updateName) == "CMDGenericUpdate") ++generic;
  }
  EXPECT_EQ(std::size(g_itemData), 584u);
  EXPECT_EQ(keys.size(), 584u);  // no two rows share a key
  EXPECT_EQ(g_UIItemMap.size(), 584u);
  EXPECT_EQ(groups.size(), 49u);
  EXPECT_EQ(numbered, 408);
  EXPECT_EQ(unnumbered, 176);
  EXPECT_EQ(generic, 194);
}

// A number may stand on two rows, while get_guid returns a single key. The other row is still
// found by its key, but not through its number: 266 gives "MenuFile|Quit", not "MenuFile|Exit".
TEST(CommandRows, SharedNumbersResolveToTheEarlierRow) {
  struct Case {
    unsigned number;
    const char* first;
    const char* second;
  } cases[] = {
      {63, "MenuFile|Close", "MenuFile|Hide_Brush_Creator"},
      {143, "MenuPreferences|General", "MenuPreferences|Preferences"},
      {240, "MenuCanvas|Color_Management", "MenuPreferences|Color_Management"},
      {266, "MenuFile|Quit", "MenuFile|Exit"},
      {619, "MenuPreferences|Operating_System", "MenuUnknown|WindowsPrefs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(get_guid(c.number), c.first);
    std::set<std::string> sharing;
    for (const UIITEM_DATA& row : g_itemData)
      if (row.number == c.number) sharing.insert(row.key);
    // Comparing the whole set shows that just these two rows have the number; a third row sharing
    // it would fail here even if get_guid still gave the expected key.
    EXPECT_EQ(sharing, (std::set<std::string>{c.first, c.second}));
  }
}

// The lookup takes the key as it stands: no case folding, no trimming of a trailing space, and no
// correction of the group. Renaming a key in the table therefore breaks each caller that spells it
// the old way.
TEST(CommandRows, KeysAreExactAndCaseSensitive) {
  EXPECT_NE(find_command_row("MenuFile|Quit"), nullptr);
  EXPECT_EQ(find_command_row("menufile|quit"), nullptr);
  EXPECT_EQ(find_command_row("MenuFile|Quit "), nullptr);
  // The misspelt group is a key of its own.
  EXPECT_NE(find_command_row("MenuUnkown|BuildBrush"), nullptr);
  EXPECT_EQ(find_command_row("MenuUnknown|BuildBrush"), nullptr);
  EXPECT_NE(find_command_row("MenuOther|Set_Opacity_to_10%"), nullptr);
  // -1, the answer of NameToCommand for an unknown name, turns into the largest unsigned value
  // here. No row has it, so the key is empty.
  EXPECT_EQ(get_guid(static_cast<unsigned>(-1)), "");
  // 7777 marks the rows without a number, yet get_guid does not reject it and returns a row that
  // has it. Code that starts from a row's number must rule 7777 out first.
  EXPECT_EQ(get_guid(7777), "Toolbox|Brush");
}

// Builds the names of the handlers and update functions expected to be bound, then holds each row
// against them in both directions. Binding a new function without adding its name fails, and so
// does a listed name whose row has no function. A name in the sets that no row carries goes
// unnoticed, because the loop runs over the rows.
TEST(CommandRows, OnlyWhatExistsIsBound) {
  const UIITEM_DATA* quit = find_command_row("MenuFile|Quit");
  ASSERT_NE(quit, nullptr);
  // Handlers are plain function pointers, so equality shows that the row calls this very function.
  // Two rows naming one handler hold the same pointer, as Quit and Exit do.
  EXPECT_EQ(quit->handler, &CMDQuit);
  EXPECT_EQ(quit->update, &CMDGenericUpdate);
  EXPECT_EQ(get_handler("MenuFile|Exit"), &CMDQuit);
  // Not const, because the blocks below add to it by menu and card. Names are compared as text
  // with the row's handlerName, so the order here has no meaning.
  std::set<std::string> handlers = {"CMDQuit",
                                    "CMDGeneralPrefs",
                                    "CMDBrushTrackingPrefs",
                                    "CMDPalettesPrefs",
                                    "CMDMemoryPrefs",
                                    "CMDShapesPrefs",
                                    "CMDFileSafePrefs",
                                    "CMDUndoPrefs",
                                    "CMDOpenColorSet",
                                    "CMDAppendColorSet",
                                    "CMDSaveSwatchSet",
                                    "CMDNewColorSet",
                                    "CMDFindColor",
                                    "CMDCustomizeColorSets",
                                    "CMD8x8Swatches",
                                    "CMD8x16Swatches",
                                    "CMD16x16Swatches",
                                    "CMD24x24Swatches",
                                    "CMDSetColorSetSortSaved",
                                    "CMDSetColorSetSortHLS",
                                    "CMDSetColorSetSortLHS",
                                    "CMDSetColorSetSortSHL",
                                    "CMDColSetShowGrid",
                                    "CMDColSetShowName",
                                    "CMDMakeImageColorSet",
                                    "CMDMakeSelectionColorSet",
                                    "CMDMakeLayerColorSet",
                                    "CMDPosterizeUsingColorSet",
                                    "CMDSwapQuorvaleColors",
                                    "CMDSwapColors",
                                    "CMDAddColor",
                                    "CMDStandardColors",
                                    "CMDCompactColors",
                                    "CMDToggleColorInfoHSV",
                                    "CMDToggleHSVRGBSquare",
                                    "CMDLaunchGradPal",
                                    "CMDLaunchPaperPal",
                                    "CMDFunctionKeys",
                                    "CMDAlign",
                                    "CMDConvertToFloater",
                                    "CMDConvertToSelection",
                                    "CMDToggleShapeMarquee",
                                    "CMDSetShapeAttributes",
                                    "CMDBlend",
                                    "CMDJoinEndpoints",
                                    "CMDAveragePoints",
                                    "CMDMakeCompound",
                                    "CMDReleaseCompound",
                                    "CMDDuplicateShape",
                                    "CMDSetDuplicateTransform",
                                    "CMDUndo",
                                    "CMDRedo",
                                    "CMDWetPaint",
                                    "CMDDryWaterColorLayer",
                                    "CMDWetEntireWaterColorLayer",
                                    "CMDLiftCanvasToWaterColorLayer",
                                    "CMDDryCanvas",
                                    "CMDDiffuseDigitalWaterColor",
                                    "CMDNewLiquidInkLayer",
                                    "CMDClearImpasto",
                                    "CMDImpastoLighting",
                                    "CMDRecordScript",
                                    "CMDPlaybackScript",
                                    "CMDScriptOptions",
                                    "CMDExecuteRecording",
                                    "CMDScriptInsertDelay",
                                    "CMDOpenScriptLibrary",
                                    "CMDCaptureGrad",
                                    "CMDExpressInImage",
                                    "CMDSaveGrad",
                                    "CMDEditGradient",
                                    "CMDCaptureTexture",
                                    "CMDMakePaperTexture",
                                    "CMDDefinePattern",
                                    "CMDCapturePattern",
                                    "CMDCaptureBrush",
                                    "CMDImportBrushLibrary",
                                    "CMDToggleInvertPaperGrain",
                                    "CMDTogglePaperPreviews",
                                    "CMDToggleImagePortfolio",
                                    "CMDImageListMode",
                                    "CMDImageThumbMode",
                                    "CMDOpenPaperLibrary",
                                    "CMDOpenDefaultPaperLibrary",
                                    "CMDOpenGradLibrary",
                                    "CMDOpenDefaultGradLibrary",
                                    "CMDLoadNozzle",
                                    "CMDSave",
                                    "CMDOpenFile",
                                    "CMDSaveAs",
                                    "CMDIterativeSave",
                                    "CMDOpenRecent",
                                    "CMDRevert",
                                    "CMDClose",
                                    "CMDImportPage",
                                    "CMDExportPage",
                                    "CMDSaveBookAs",
                                    "CMDNewFile",
                                    "CMDNewPage",
                                    "CMDCut",
                                    "CMDCopy",
                                    "CMDPaste",
                                    "CMDPasteInPlace",
                                    "CMDPasteInNewImage",
                                    "CMDGrabVideo1",
                                    "CMDGrabVideo2",
                                    "CMDPlaceFile",
                                    "CMDPrint",
                                    "CMDPageSetup",
                                    "CMDClear",
                                    "CWorkspaceManager::CMDSelectWorkspace",
                                    "CMDFill",
                                    "CMDFlipHorizontal",
                                    "CMDFlipVertical",
                                    "CMDRotate",
                                    "CMDScale",
                                    "CMDFlipCanvasHoriz",
                                    "CMDFlipCanvasVert",
                                    "CMDCanvasSize",
                                    "CMDMotionBlur",
                                    "CMDSuperSoften",
                                    "CMDFeatherSelect",
                                    "CMDAutoSelect",
                                    "CMDAutoMask",
                                    "CMDInvertMask",
                                    "CMDFeatherMask",
                                    "CMDClearMask",
                                    "CMDNegative",
                                    "CMDBrightnessContrast",
                                    "CMDColorCorrection",
                                    "CMDHuemotive",
                                    "CMDEqualize",
                                    "CMDFade",
                                    "CMDHueShift",
                                    "CMDPrintableColors",
                                    "CMDPosterize",
                                    "CMDAdjustSelectedColors",
                                    "CMDColorMask",
                                    "CMDColorSelect",
                                    "CMDSpotColor",
                                    "CMDVideoLegalColors",
                                    "CMDToggleAnnotations",
                                    "CMDAnnotate",
                                    "CMDGridPaper",
                                    "CMDBlobs",
                                    "CMDMaze",
                                    "CMDExpressTexture",
                                    "CMDPopArtFill",
                                    "CMDCustomTile",
                                    "CMDApplyMarbling",
                                    "CMDQuickWarp",
                                    "CMDCreateDropShadow",
                                    "CMDGlassDistortion",
                                    "CMDPlaceElements",
                                    "CMDAutoClone",
                                    "CMDGrowth",
                                    "CMDDyeConcentration",
                                    "CMDApplyScreen",
                                    "CMDColorOverlay",
                                    "CMDApplyLighting",
                                    "CMDApplySurfaceTexture",
                                    "CMDDepthOfField",
                                    "CMDZoomBlur",
                                    "CMDSoften",
                                    "CMDSharpen",
                                    "CMDHighpass",
                                    "CMDSketch",
                                    "CMDWoodcut",
                                    "CMDSelectAll",
                                    "CMDRemoveSelection",
                                    "CMDReselect",
                                    "CMDInvertSelection",
                                    "CMDConvertSelectiontoPath",
                                    "CMDConvertSelectiontoShape",
                                    "CMDToggleSelectionMarquee",
                                    "CMDFreeTransform",
                                    "CMDCommitTransform",
                                    "CMDSetTransform",
                                    "CMDGetInfo",
                                    "CMDFloaterAttributes"};
  // The Layers menu.
  for (const char* layers :
       {"CMDNewLayer", "CMDDelete", "CMDDeleteLayer", "CMDGroupFloaters", "CMDUngroupFloaters", "CMDCollapse",
        "CMDDeselectAllFloaters", "CMDMoveFloaterToBack", "CMDMoveFloaterToFront",
        "CMDMoveFloaterBackOneLayer", "CMDMoveFloaterForwardsOneLayer", "CMDToggleFloaterLock",
        "CMDPluginFloaterOptions", "CMDDuplicateFloater", "CMDDrop", "CMDDropAllFloaters",
        "CMDDropFloaterWithMask"})
    handlers.insert(layers);
  // Plug-in layers: commit, revert, and the current kind's item.
  for (const char* plugins :
       {"CMDCommitPluginFloater", "CMDRevertToOriginal", "CMDInvokeCurrentPluginFloater"})
    handlers.insert(plugins);
  // The thumbnail sizes of the layer and mask lists.
  for (const char* size : {"No", "Small", "Medium", "Large"}) {
    // The size sits in the middle of the name: "No" gives "CMDFloatersToggleNoThumbnailMode" and
    // "CMDMasksMenuToggleNoThumbnailMode". Their eight update functions are spelled out in the
    // written set below.
    handlers.insert(std::string("CMDFloatersToggle") + size + "ThumbnailMode");
    handlers.insert(std::string("CMDMasksMenuToggle") + size + "ThumbnailMode");
  }
  // The commands of the tools the program has, the brush's straight-line style among them; the
  // others wait for their tools.
  for (const char* tool : {"Brush",       "BrushLine",     "FloatingSelection",
                           "MagicWand",   "RectShape",     "OvalShape",
                           "Text",        "Dropper",       "PageRotate",
                           "Hand",        "Magnifier",     "Eraser",
                           "RubberStamp", "Cloner",        "Dodge",
                           "Burn",        "RectSelection", "OvalSelection",
                           "Crop",        "Golden",        "ProportionalGrid",
                           "Bucket",      "Lasso",         "DirectSelection",
                           "CornerPoint", "ShapesPen",     "ShapesQuickCurve",
                           "Scissors",    "Point",         "RemovePoint",
                           "PathAdjuster"})
    handlers.insert(std::string("CMDSet") + tool + "Tool");
  // These are the update functions named one by one. Names that come from the rule table and the
  // card list are added to a copy further down, so a function built as a rule does not belong
  // here.
  const std::set<std::string> written = {"CMDGenericUpdate",
                                         "CMDColSetShowGridUpdate",
                                         "CMDColSetShowNameUpdate",
                                         "CMDAlignUpdate",
                                         "CMDUndoUpdate",
                                         "CMDRedoUpdate",
                                         "CMDRecordScriptUpdate",
                                         "CMDCaptureUpdate",
                                         "CMDEffectType3Update",
                                         "CMDSaveGradUpdate",
                                         "CMDSaveUpdate",
                                         "CMDIterativeSaveUpdate",
                                         "CMDRevertUpdate",
                                         "CMDBookOpenUpdate",
                                         "CMDCutUpdate",
                                         "CMDCopyUpdate",
                                         "CMDPasteUpdate",
                                         "CMDClearUpdate",
                                         "CMDConvertToFloaterUpdate",
                                         "CMDConvertToSelectionUpdate",
                                         "CMDFillUpdate",
                                         "CMDFlipUpdate",
                                         "CMDNoDocumentUpdate",
                                         "CMDSelectionUpdate",
                                         "CMDToggleSelectionMarqueeUpdate",
                                         "CMDFreeTransformUpdate",
                                         "CMDCommitTransformUpdate",
                                         "CMDFunctionKeysUpdate",
                                         "CMDGetInfoUpdate",
                                         "CMDFloaterAttributesUpdate",
                                         "CMDFloaterUpdate",
                                         "CMDDeleteUpdate",
                                         "CMDMoveFloaterUpdate",
                                         "CMDGroupFloatersUpdate",
                                         "CMDUngroupFloatersUpdate",
                                         "CMDCollapseUpdate",
                                         "CMDPluginFloaterOptionsUpdate",
                                         "CMDCommitPluginFloaterUpdate",
                                         "CMDRevertToOriginalUpdate",
                                         "CMDInvokeCurrentPluginFloaterUpdate",
                                         "CMDToggleFloaterLockUpdate",
                                         "CMDFloatersToggleNoThumbnailModeUpdate",
                                         "CMDMasksMenuToggleNoThumbnailModeUpdate",
                                         "CMDFloatersToggleSmallThumbnailModeUpdate",
                                         "CMDMasksMenuToggleSmallThumbnailModeUpdate",
                                         "CMDFloatersToggleMediumThumbnailModeUpdate",
                                         "CMDMasksMenuToggleMediumThumbnailModeUpdate",
                                         "CMDFloatersToggleLargeThumbnailModeUpdate",
                                         "CMDMasksMenuToggleLargeThumbnailModeUpdate"};
  // The update functions written as rules, the card toggles and the last-effect items.
  std::set<std::string> updates = written;
  // The names are read from the rule table itself, so a new rule needs no edit here. It does
  // change what is expected: from then on each row naming that function must have it bound.
  for (const update_rules::Rule& rule : update_rules::rules()) updates.insert(rule.name);
// CardToggles.def is a list of CARD_TOGGLE lines, and this definition turns each into an insert of
// its update name as text; handler and card go unused. The macro is undefined right after the
// include, since a later test gives it another body for the same list. The handlers of the cards
// are not taken from the list but named below.
#define CARD_TOGGLE(handler, update, card) updates.insert(#update);
#include "app/windows/CardToggles.def"
#undef CARD_TOGGLE
  updates.insert({"CMDLastEffectUpdate", "CMD2ndLastEffectUpdate"});
  handlers.insert({"CMDLastEffect", "CMD2ndLastEffect"});
  // The size, opacity and grain keys.
  for (const char* brush :
       {"CMDIncreaseMaxRadius", "CMDDecreaseMaxRadius", "CMDIncreaseMaxRadius10", "CMDDecreaseMaxRadius10",
        "CMDIncreaseOpacity", "CMDDecreaseOpacity", "CMDIncreaseGrain", "CMDDecreaseGrain"})
    handlers.insert(brush);
  // Runs through 10, 20 and so on to 100, the end included, and gives ten names from
  // "CMDSetOpacityTo10" to "CMDSetOpacityTo100".
  for (int percent = 10; percent <= 100; percent += 10)
    handlers.insert("CMDSetOpacityTo" + std::to_string(percent));
  // The Window menu's palettes and the cards the program has (the items of the others stay
  // unbound: palette_commands_test), the preset brushes and the tracker.
  handlers.insert({"CMDToggleColorWheel", "CMDToggleColorMixer", "CMDToggleColorInfo", "CMDToggleGeneral",
                   "CMDTogglePapers", "CMDToggleGradients"});
  // Unlike the update names, the card handlers are written out. A card that leaves the program
  // must be taken out here, while the test of tools, palettes and cards asks the program which
  // cards exist and adapts by itself.
  handlers.insert({"CMDToggleSize", "CMDToggleSpacing", "CMDToggleAngle", "CMDToggleBristle", "CMDToggleWell",
                   "CMDToggleMouse", "CMDToggleCloning", "CMDToggleImpasto", "CMDToggleAirbrush",
                   "CMDToggleWater", "CMDToggleLiquidInk", "CMDToggleDigitalWater", "CMDToggleDigitalOil",
                   "CMDToggleColorVariability", "CMDToggleColorExpression", "CMDToggleGoldenSectionCard",
                   "CMDToggleLayoutGridCard", "CMDToggleSourceImageCard", "CMDToggleAutoPaint"});
  // Window ▸ Tracker: the recent brushes' card.
  handlers.insert("CMDToggleTrackerPalette");
  // Canvas ▸ Composition Layouts: the two guides shown and hidden.
  handlers.insert({"CMDToggleGoldenSection", "CMDToggleLayoutGrid"});
  for (const char* window :
       {"CMDToggleControlsPalette", "CMDToggleToolsPalette", "CMDToggleBrushesPalette", "CMDToggleLayers",
        "CMDToggleScrivelle", "CMDTogglePalettes", "CMDToggleCustomPalette", "CMDTrackerClearAll",
        "CMDTrackerClearSelected", "CMDTrackerLockSelected", "CMDTrackerListMode", "CMDTrackerThumbMode",
        "CMDTrackerStrokeMode"})
    handlers.insert(window);
  // Saving, deleting and choosing palette layouts.
  handlers.insert({"CMDSavePaletteLayout", "CMDRemovePaletteLayout", "CMDCleanUpPalettes"});
  // The custom palettes' organizer and the command added to a custom palette.
  handlers.insert({"CMDCustomPaletteOrganizer", "CMDTearOffMenu"});
  // The prefix and the preset make the handler's name: "Oil" gives "CMDSetBrush_Oil". "Eraser" is
  // also in the tool list above, but there it gives "CMDSetEraserTool", a different command.
  for (const char* preset : {"Oil", "Acrylic", "Watercolor", "Pencil", "Chalk", "Pen", "Calligraphy",
                             "Marker", "Airbrush", "Eraser", "Blender"})
    handlers.insert(std::string("CMDSetBrush_") + preset);
  handlers.insert({"CMDClone", "CMDQuickClone", "CMDCloneOpen"});
  // Window ▸ Underpainting and the Underpainting card's Reset and Apply.
  handlers.insert({"CMDToggleUnderpainting", "CMDUnderpaintingReset", "CMDUnderpaintingApply"});
  // The Source Image card's commands: a chosen picture or the document's own as the clone source.
  handlers.insert({"CMDSourceImageSelectImage", "CMDSourceImageUseOpenImage"});
  // Building the brush and the clone colour.
  handlers.insert({"CMDBuildBrush", "CMDToggleAutoBuildBrush", "CMDToggleCloneColor"});
  handlers.insert({"CMDZoomIn", "CMDZoomOut", "CMDZoomToFit", "CMDZoomToActual"});
  // The arrow keys, the Delete key and the view switches.
  handlers.insert({"CMDMoveSelectionLeft", "CMDMoveSelectionRight", "CMDMoveSelectionUp",
                   "CMDMoveSelectionDown", "CMDNudgeSelectionLeft", "CMDNudgeSelectionRight",
                   "CMDNudgeSelectionUp", "CMDNudgeSelectionDown", "CMDSelectionDelete",
                   "CMDClearCurrentCanvas", "CMDToggleTracingPaper", "CMDTracingPaper",
                   "CMDToggleRenderImpasto", "CMDToggleColorManagement"});
  // Home, End, Page Up and Page Down step the selected point of a shape.
  handlers.insert({"CMDKeyHome", "CMDKeyEnd", "CMDKeyPageUp", "CMDKeyPageDown"});
  // The mixer palette's menu.
  handlers.insert({"CMDToggleMixerBrushLoading", "CMDMakeMixerColorSet", "CMDAddSwatchToColorSet",
                   "CMDLoadMixerColors", "CMDSaveMixerColors", "CMDSubtractiveColorMixing",
                   "CMDResetMixerColors", "CMDLoadMixerScratch", "CMDSaveMixerScratch",
                   "CMDMixerPaletteClear", "CMDChangeMixerBack"});
  // Added after the copy was made, so these two reach the comparison although the written set does
  // not have them. Both sets must be complete before the loop over the rows.
  updates.insert({"CMDToggleMixerBrushLoadingUpdate", "CMDSubtractiveColorMixingUpdate"});
  // Copying, deleting and saving a variant; the tracker's save is the save-variant command.
  handlers.insert({"CMDCopyVariant", "CMDDeleteVariant", "CMDSaveVariant", "CMDTrackerSaveVariant"});
  // The brush library dialog of the brush selector bar's menu, and the brush drawer's toggle.
  handlers.insert({"CMDOpenBrushLibrary", "CMDToggleBrushDrawer"});
  // Capturing a brush category, restoring variants as saved, and aligning the brush to a path.
  handlers.insert(
      {"CMDSaveBrush", "CMDRestoreDefaultVariant", "CMDRestoreAllDefaultVariants", "CMDToggleAlignToPath"});
  // The brush looks and their two library commands.
  handlers.insert({"CMDNewLook", "CMDImportLook", "CMDExportLook", "CMDEditLook", "CMDOpenBrushLooksLibrary",
                   "CMDOpenDefaultBrushLooksLibrary"});
  // Turning and resizing the canvas.
  handlers.insert(
      {"CMDRotateCanvas180", "CMDRotateCanvas90CW", "CMDRotateCanvas90CCW", "CMDRotateCanvas", "CMDResize"});
  // The kept stroke's commands, its saving and deleting under names, and stroking the selection.
  handlers.insert({"CMDRecordStroke", "CMDTogglePlaybackStroke", "CMDAutoPlayback", "CMDStrokeSelection",
                   "CMDToggleUseStrokeData", "CMDSaveStroke", "CMDDeleteStroke"});
  // The Brush Creator's window, the Scripts card and the script list editor's commands.
  handlers.insert({"CMDBrushLab", "CMDToggleScripts", "CMDNewScript", "CMDOpenScript", "CMDCloseScript",
                   "CMDCutScriptListItem", "CMDCopyScriptListItem", "CMDPasteScriptListItem",
                   "CMDClearScriptListItem", "CMDSelectAllScriptListItems", "CMDDeselectScriptListItem"});
  // Select ▸ Modify on the selection paths.
  handlers.insert({"CMDWidenSelection", "CMDContractSelection", "CMDSmoothSelection", "CMDBorderSelection"});
  // Select ▸ Load Selection… and Save Selection….
  handlers.insert({"CMDLoadSelection", "CMDSaveSelection"});
  // The grid, the rulers and the guides.
  handlers.insert({"CMDToggleGrid", "CMDToggleSnapToGrid", "CMDGridOptions", "CMDToggleRulers",
                   "CMDToggleSnapToRulers", "CMDRulerOptions", "CMDToggleGuides", "CMDSnapToGuides"});
  // The perspective grid and its tool.
  handlers.insert({"CMDTogglePerspectiveGrid", "CMDSetPerspectiveGridTool"});
  // Window ▸ Info and the Info card menu's colour formats and previews.
  handlers.insert({"CMDToggleInfo", "CMDInfoRGBActual", "CMDInfoRGBPercentage", "CMDInfoRGBHex",
                   "CMDInfoPreviewCanvas", "CMDInfoPreviewLayout"});
  // The Channels card and its menu, and the Layers menu's layer mask commands.
  handlers.insert({"CMDToggleChannels", "CMDNewMask", "CMDDuplicateMask", "CMDDeleteMask",
                   "CMDMaskAttributes", "CMDFloaterLayerMaskAttr", "CMDNewFloaterLayerMask",
                   "CMDNewFloaterLayerMaskFromTrans", "CMDFloaterLayerMaskEnable", "CMDFloaterLayerMaskApply",
                   "CMDFloaterLayerMaskDelete"});
  // Window ▸ Selection Portfolio, Open Selection Library and the portfolio's two views.
  handlers.insert({"CMDToggleSelectionPortfolio", "CMDOpenSelectionsLib", "CMDSelectionListMode",
                   "CMDSelectionThumbMode"});
  // Open Library of the image portfolio.
  handlers.insert("CMDOpenImagesLib");
  // Window ▸ Patterns, the pattern and nozzle libraries' commands.
  handlers.insert({"CMDTogglePatterns", "CMDLaunchPatternPal", "CMDOpenPatternLibrary",
                   "CMDOpenDefaultPatternLibrary", "CMDOpenNozzleLibrary", "CMDOpenDefaultNozzleLibrary",
                   "CMDCheckOutPattern", "CMDCheckOutNozzle", "CMDAddImageToLibrary", "CMDAddNozzleToLibrary",
                   "CMDSetNozzleScale"});
  // The Layers menu's Convert to Default Layer and Convert Text to Shapes.
  handlers.insert({"CMDConvertToDefaultLayer", "CMDConvertTextToShapes"});
  // Movie ▸ Go To Frame….
  handlers.insert("CMDGoToFrame");
  // Play Movie (the frame stack window's play button as well).
  handlers.insert("CMDPlayMovie");
  // Movie ▸ Set Grain Position…, Apply Script To Movie… and Make Nozzle From Movie.
  handlers.insert({"CMDSetGrainPosition", "CMDMakeNozzleFromMovie", "CMDApplyScriptToMovie"});
  // The Movie menu's frame edits, Clear New Frames and Set Movie Clone Source.
  handlers.insert({"CMDAddFrames", "CMDDeleteFrames", "CMDEraseFrames", "CMDToggleClearNewFrames",
                   "CMDInsertMovie", "CMDSetMovieCloneSource"});
  // Movie ▸ Apply Brush Stroke To Movie.
  handlers.insert("CMDApplyBrushStrokeToMovie");
  // Effects ▸ Tonal Control ▸ Huemotive Movie….
  handlers.insert("CMDHuemotiveMovie");
  // Canvas ▸ Make Mosaic….
  handlers.insert("CMDMakeMosaic");
  // The spelling must be the row's own, letter for letter; another one would match no row and
  // leave the bound row looking unexpected.
  handlers.insert("CMDMakeTesselation");
  // Canvas ▸ Color Management… (Preferences ▸ Color Management… as well).
  handlers.insert("CMDOutputPreviewOptions");
  // The library movers of papers, gradients, weaves, patterns, nozzles, the image portfolio, scripts,
  // brush looks, selections and lightings.
  handlers.insert({"CMDPaperMover", "CMDGradMover", "CMDWeaveMover", "CMDPatternMover", "CMDNozzleMover",
                   "CMDFloaterMover", "CMDScriptMover", "CMDBrushLookMover", "CMDPathMover",
                   "CMDMoverLightings"});
  // Window ▸ Weaves, the Weaves card's menu and its library commands.
  handlers.insert({"CMDToggleWeaves", "CMDLaunchWeavePal", "CMDGetWeaveColorSet", "CMDPutColorSetInWeave",
                   "CMDEditWeave", "CMDSaveWeave", "CMDOpenWeavingLibrary", "CMDOpenDefaultWeavingLibrary"});
  // File ▸ Send by Email… and the Workspace menu's New, Import, Export and Customize Workspace.
  handlers.insert({"CMDSendViaEMail", "CWorkspaceManager::CMDNewWorkspace",
                   "CWorkspaceManager::CMDImportWorkspace", "CWorkspaceManager::CMDExportWorkspace",
                   "CustomizeDlg::CMDCustomizeWorkspace"});
  // Effects ▸ Surface Control ▸ Distress… and Image Warp…, Effects ▸ Focus ▸ Camera Motion Blur,
  // Effects ▸ Esoterica ▸ Auto Tarsinel.
  handlers.insert({"CMDDistress", "CMDImageWarp", "CMDCameraMotionBlur", "CMDAutoTarsinel"});
  // Effects ▸ Orientation ▸ Distort….
  handlers.insert("CMDDistort");
  // Make Fractal Pattern… of the Patterns card's menu.
  handlers.insert("CMDMakeFractalPattern");
  // The Brush Creator's File menu: the scratch pad's backgrounds.
  handlers.insert({"CMDCanvasNone", "CMDCanvasColor", "CMDCanvasCheckeredBox", "CMDCanvasPattern",
                   "CMDCanvasSelectColor"});
  // Effects ▸ Tonal Control ▸ Match Palette….
  handlers.insert("CMDMatchPalette");
  // The Brush Creator's background image list.
  handlers.insert("CMDSetBrushLabBackgroundImage");
  for (const UIITEM_DATA& row : g_itemData) {
    // No check in this loop stops it, so one run reports every row that disagrees, each with its
    // key from this trace.
    SCOPED_TRACE(row.key);
    // Compares two truths, not a truth with true: an unbound function whose name is not listed
    // passes as well. count is 0 or 1 for a set, so a name inserted twice above still matches.
    EXPECT_EQ(row.update != nullptr, updates.count(row.updateName) == 1);
    EXPECT_EQ(row.handler != nullptr, handlers.count(row.handlerName) == 1);
  }
  // Binding by a name that no row carries throws, so a misspelt name is reported at once instead
  // of leaving its row without a function.
  EXPECT_THROW(bind_command_handler("CMDNoSuchCommand", &CMDQuit), std::invalid_argument);
  EXPECT_THROW(bind_command_update("CMDNoSuchUpdate", &CMDGenericUpdate), std::invalid_argument);
}

// The rows whose handler is not part of the program stay unavailable, and keep their update
// functions for their menu items; the count moves only when a handler is built.
TEST(CommandRows, TheAvailableRowsAreTheBuiltOnes) {
  // 543 of the 584 rows are available, which leaves 41 without a handler, an update function or
  // both. The sum counts what available() says of each row, so building one handler that two rows
  // share can raise it by two.
  std::size_t available = 0;
  for (const UIITEM_DATA& row : g_itemData) available += row.available() ? 1 : 0;
  EXPECT_EQ(available, 543u);
  // handler and update say which function the row should have, so that a failure tells which of
  // the two is gone; available() must then agree with both together.
  struct Case {
    const char* key;
    bool handler;
    bool update;
  } const cases[] = {
      {"MenuFile|Quit", true, true},
      {"Toolbox|Brush", true, true},
      {"MenuPreferences|General", true, true},
      {"MenuOther|Delete_Layer", true, true},
      {"MenuColorSetPal|Show_Grid", true, true},
      {"Toolbox|Crop", true, true},
      {"Toolbox|Lasso", true, true},
      {"MenuOther|Swap_colors", true, true},
      {"MenuOther|Add_Color_to_Color_Set", true, true},
      {"MenuFile|Checkerboard", true, true},
      {"BrushLab|SetBackgroundImage", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const UIITEM_DATA* row = find_command_row(c.key);
    // Fatal, unlike the checks below, because they read through the pointer. It ends the whole
    // test, so the remaining cases are not tried.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->handler != nullptr, c.handler);
    EXPECT_EQ(row->update != nullptr, c.update);
    EXPECT_EQ(row->available(), c.handler && c.update);
  }
}

// The commands of tools, palettes and cards the program may lack: each row is built exactly when
// its tool, palette or card is part of the program.
TEST(CommandRows, TheRowsOfToolsPalettesAndCardsFollowWhatThereIs) {
  // Finds the rows by their handler's name and holds each to the same answer, since one handler
  // may serve several rows. exists comes from the program at run time, so the test holds with the
  // tool, palette or card present or absent.
  const auto check = [](const char* handler, bool exists) {
    SCOPED_TRACE(handler);
    int rows = 0;
    for (const UIITEM_DATA& row : g_itemData) {
      if (std::string(row.handlerName) != handler) continue;
      ++rows;
      EXPECT_EQ(row.available(), exists);
    }
    // Without this a name that no row carries would pass, as the loop would have had nothing to
    // compare.
    EXPECT_GT(rows, 0) << "no row names it";
  };
// Each line of ToolIds.def becomes one check. command is text already and is passed on as it is,
// and a tool whose command is empty is left out, having no row to look for. cls and name are not
// needed here.
#define TOOL(id, cls, name, command) \
  if (*command) check(command, CToolSelector::HasTool(id));
#include "docwindow/tools/ToolIds.def"
#undef TOOL
// The handler arrives here as a bare identifier and is made text with #. The palette list is a
// macro that takes this one as its argument, whereas the tools and cards come from included files,
// so it needs no include.
#define PALETTE_TOGGLE(handler, palette) check(#handler, workspace::has_main_palette(palette));
  JOT_PALETTE_TOGGLES(PALETTE_TOGGLE)
#undef PALETTE_TOGGLE
#define CARD_TOGGLE(handler, update, card) check(#handler, card_category_exists(card));
#include "app/windows/CardToggles.def"
#undef CARD_TOGGLE
}

// The shortcut manager is asked by the same key as the command table. A row without a record could
// not be updated through update_command, which finds its command by the record's guid.
TEST(CommandRows, EveryKeyHasAShortcutRecord) {
  for (const UIITEM_DATA& row : g_itemData) {
    const ItemData* record = CSCKManager::GetItem(row.key);
    ASSERT_NE(record, nullptr) << row.key;
    EXPECT_EQ(record->guid, row.key);
  }
  EXPECT_EQ(CSCKManager::GetItem("No|Such"), nullptr);
}

// Test functions standing in for commands whose code is not part of the program yet.
int gRuns = 0;
// Holds a copy of the parameters of the last call, since the reference a handler gets may not
// outlive the call. SetUp does not clear it, so it means something only after a run in the same
// test.
CMDParams gLastParams(0, 0, false);
// A handler is a plain function pointer and cannot capture, so the calls are recorded in globals.
// A test reads gRuns to tell whether the handler was really reached, beside the status that
// execute_command returns.
void CountingHandler(const CMDParams& params) {
  ++gRuns;
  gLastParams = params;
}
// The generic update comes first because it would enable the item again if it came last. With flag
// false the item is left alone, as the generic update does. The menu is looked up and used
// directly, so params must name an existing menu when flag is set.
void DisablingUpdate(const CMDUpdateParams& params) {
  CMDGenericUpdate(params);
  if (params.flag) platform::MenuList::instance().find(params.menuID)->disableItem(params.item);
}
// Touches nothing, so that the enabled test reports the state the item had before the update ran.
void LeavesItemAlone(const CMDUpdateParams&) {}
int gUpdates = 0;
const ItemData* gUpdatedRecord = nullptr;
// Keeps the pointer, not a copy, so a test can tell that the very record it passed arrived.
void RecordingUpdate(const CMDUpdateParams& params) {
  ++gUpdates;
  gUpdatedRecord = params.itemRecord;
}

class CommandsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    gRuns = gUpdates = 0;
    gUpdatedRecord = nullptr;
    in_modal_menu_state = tearing_off_menu = false;
  }
  void TearDown() override { in_modal_menu_state = tearing_off_menu = false; }
  // "MenuLayers|New_Layer" (216) is enabled only with a document open; here never.
  ScopedCommandHandler newLayer{"CMDNewLayer", &CountingHandler};
  // Bindings go by function name, not by row, so any other row that names this update is disabled
  // in these tests too.
  ScopedCommandUpdate noDocument{"CMDNoDocumentUpdate", &DisablingUpdate};
};

// Asking by key goes through the enabled test and stops before the handler; asking by number skips
// that test, and get_handler hands out the function for a direct call. gRuns goes 0, 1, 2
// accordingly. Code that runs a command by number must therefore find out for itself whether the
// command is enabled.
TEST_F(CommandsRun, ADisabledCommandRunsByNumberButNotByKey) {
  const CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command("MenuLayers|New_Layer", params), CommandStatus::disabled);
  EXPECT_EQ(gRuns, 0);
  EXPECT_FALSE(is_command_enabled("MenuLayers|New_Layer"));
  EXPECT_EQ(execute_command(216u, params), CommandStatus::ran);
  EXPECT_EQ(gRuns, 1);
  get_handler("MenuLayers|New_Layer")(params);
  EXPECT_EQ(gRuns, 2);
}

// The same command is refused in the test above. With tearing_off_menu set it runs by key, and the
// handler receives the menu and item it was asked with, here 7 and 3, not those of the menu used
// for the enabled test.
TEST_F(CommandsRun, ATearOffRunsWithoutTheEnabledTest) {
  tearing_off_menu = true;
  EXPECT_EQ(execute_command("MenuLayers|New_Layer", CMDParams(7, 3, true)), CommandStatus::ran);
  EXPECT_EQ(gRuns, 1);
  EXPECT_EQ(gLastParams.menuID, 7);
  EXPECT_EQ(gLastParams.item, 3);
}

// The command is asked before, during and after the modal state, which shows that the state is
// read at each call and not remembered. A refused command leaves gRuns at 0, and the same call
// runs once the state is cleared.
TEST_F(CommandsRun, TheModalStateDisablesCommandsOnTheGenericUpdate) {
  // "MenuLayers|Group" keeps its own (missing) update function; use one on the generic update.
  ScopedCommandHandler prefs("CMDGeneralPrefs", &CountingHandler);
  EXPECT_TRUE(is_command_enabled("MenuPreferences|General"));
  in_modal_menu_state = true;
  EXPECT_FALSE(is_command_enabled("MenuPreferences|General"));
  EXPECT_EQ(execute_command("MenuPreferences|General", CMDParams(0, 0, true)), CommandStatus::disabled);
  EXPECT_EQ(gRuns, 0);
  in_modal_menu_state = false;
  EXPECT_EQ(execute_command("MenuPreferences|General", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_EQ(gRuns, 1);
}

// Both questions go through one hidden menu item, so the answer for one command could leak into
// the next.
TEST_F(CommandsRun, EachEnabledTestStartsFromAnEnabledItem) {
  ScopedCommandHandler deleteLayer("CMDDelete", &CountingHandler);
  ScopedCommandUpdate deleteUpdate("CMDDeleteUpdate", &LeavesItemAlone);
  UIITEM_DATA& disabled = *find_command_row("MenuLayers|New_Layer");
  UIITEM_DATA& untouched = *find_command_row("MenuLayers|Delete_Layer");
  // The order matters: this call leaves the shared item disabled. The second command's update does
  // not touch the item, so true can only come from CanExecute enabling it beforehand. Asked the
  // other way round, the test would prove nothing.
  EXPECT_FALSE(CanExecute(disabled));
  EXPECT_TRUE(CanExecute(untouched));  // not the state the previous test left
}

// An unknown key and an unused number are told apart from a disabled command by their own status.
// is_command_enabled still says true for an unknown key, so it cannot be used to find out whether
// a command exists; find_command_row or the status can.
TEST_F(CommandsRun, UnknownKeysAndNumbers) {
  const CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command("No|Such_Command", params), CommandStatus::unknown);
  EXPECT_EQ(execute_command(829u, params), CommandStatus::unknown);
  EXPECT_TRUE(is_command_enabled("No|Such_Command"));
  EXPECT_EQ(get_handler("No|Such_Command"), nullptr);
  EXPECT_EQ(gRuns, 0);
}

// Both functions are taken away by binding nullptr, which stands for a row whose code is not
// there. Running by number skips the enabled test but not the test for missing functions, so both
// ways give not_available.
TEST_F(CommandsRun, ARowWithAMissingFunctionIsNotAvailable) {
  const CMDParams params(0, 0, true);
  // Both functions missing; then only the handler; then only the update function.
  ScopedCommandHandler noHandler("CMDSetBrushLabBackgroundImage", nullptr);
  ScopedCommandUpdate noUpdate("CMDSetBrushLabBackgroundImageUpdate", nullptr);
  EXPECT_EQ(execute_command("BrushLab|SetBackgroundImage", params), CommandStatus::not_available);
  EXPECT_EQ(execute_command(684u, params), CommandStatus::not_available);
  EXPECT_FALSE(CanExecute(*find_command_row("BrushLab|SetBackgroundImage")));
  EXPECT_EQ(get_handler("BrushLab|SetBackgroundImage"), nullptr);
  {
    // The handler is back but the update function is still null, and the row stays unavailable.
    // get_handler then returns nullptr although a handler is bound, so a caller does not get the
    // function of a half-built row. At the end of the block the handler goes back to nullptr, as
    // the outer binding left it.
    ScopedCommandHandler background("CMDSetBrushLabBackgroundImage", &CountingHandler);
    EXPECT_EQ(execute_command("BrushLab|SetBackgroundImage", params), CommandStatus::not_available);
    EXPECT_EQ(get_handler("BrushLab|SetBackgroundImage"), nullptr);
  }
  // Every tool of the toolbox's table is part of the program now: the last one built is bound.
  EXPECT_NE(get_handler("Toolbox|Selection_Adjuster"), nullptr);
  // CountingHandler was bound for a while, so this shows that no refused call reached it.
  EXPECT_EQ(gRuns, 0);
}

// Each block ends the life of a scoped binding, and the check after it reads what its destructor
// put back. The function bound before is restored, not nullptr, so nested bindings must come apart
// in the reverse order of their making.
TEST_F(CommandsRun, ScopedBindingsPutBackWhatWasThere) {
  {
    ScopedCommandHandler quit("CMDQuit", &CountingHandler);
    EXPECT_EQ(get_handler("MenuFile|Quit"), &CountingHandler);
    EXPECT_EQ(get_handler("MenuFile|Exit"), &CountingHandler);  // one name, both rows
  }
  EXPECT_EQ(get_handler("MenuFile|Quit"), &CMDQuit);
  {
    ScopedCommandHandler none("CMDSetBrushLabBackgroundImage", nullptr);
    EXPECT_EQ(get_handler("BrushLab|SetBackgroundImage"), nullptr);
  }
  EXPECT_EQ(get_handler("BrushLab|SetBackgroundImage"), &CMDSetBrushLabBackgroundImage);
}

// update_command goes from params.itemRecord to its guid, from there to the row, and calls that
// row's update function. Without a record, or with a guid the table does not have, it returns
// without a call.
TEST_F(CommandsRun, UpdateCommandRunsTheUpdateOfTheRecordsCommand) {
  ScopedCommandUpdate group("CMDGroupFloatersUpdate", &RecordingUpdate);
  // Menu and item keep their defaults, as RecordingUpdate reads nothing but the record.
  CMDUpdateParams params;
  params.flag = true;
  update_command(params);  // no record
  EXPECT_EQ(gUpdates, 0);
  // A record made here and not by the shortcut manager, so its guid can name a command that does
  // not exist.
  const ItemData unknown{"No|Such", {}};
  params.itemRecord = &unknown;
  update_command(params);
  EXPECT_EQ(gUpdates, 0);
  params.itemRecord = CSCKManager::GetItem("MenuLayers|Group");
  update_command(params);
  EXPECT_EQ(gUpdates, 1);
  // Same address: the parameters pass through to the update function with their record unchanged.
  EXPECT_EQ(gUpdatedRecord, params.itemRecord);
}

// CanExecute works on a menu of its own: the update function enables or disables its one item and
// the result is read from there. A hierarchical menu is known to the menu list, so updates can
// find it by id, but it is not among the bar's menus.
TEST(CommandsHiddenMenu, TheEnabledTestsMenuIsNeverOnTheBar) {
  UIITEM_DATA& quit = *find_command_row("MenuFile|Quit");
  in_modal_menu_state = true;  // so that asking cannot quit anything
  EXPECT_FALSE(CanExecute(quit));
  // Cleared by hand, because this test has no fixture to do it.
  in_modal_menu_state = false;
  platform::MenuList& menus = platform::MenuList::instance();
  // The lookup follows a CanExecute call, so the test does not rely on an earlier one having
  // asked.
  platform::Menu* hidden = menus.find(kCanExecuteMenuID);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->title(), " ");
  EXPECT_EQ(hidden->itemCount(), 1);
  EXPECT_TRUE(menus.isHierarchical(kCanExecuteMenuID));
  for (platform::Menu* menu : menus.barMenus()) EXPECT_NE(menu->id(), kCanExecuteMenuID);
}

// Takes one item through the three outcomes: left as it is with flag false, enabled with flag
// true, and disabled with flag true in the modal state.
TEST(CommandsGenericUpdate, EnablesOrDisablesOnlyWhenAsked) {
  platform::Menu& menu =
      platform::MenuList::instance().insert(3100, "Test", platform::MenuList::Placement::Hierarchical);
  // Appends only to an empty menu, so a repeated run in the same process does not add a second
  // item.
  if (menu.itemCount() == 0) menu.appendItem("One");
  CMDUpdateParams params;
  params.menuID = 3100;
  params.item = 1;
  // Disabled beforehand, so that a call that enabled it despite flag false would show.
  menu.disableItem(1);
  params.flag = false;
  CMDGenericUpdate(params);
  EXPECT_FALSE(menu.isItemEnabled(1));
  params.flag = true;
  CMDGenericUpdate(params);
  EXPECT_TRUE(menu.isItemEnabled(1));
  in_modal_menu_state = true;
  CMDGenericUpdate(params);
  in_modal_menu_state = false;
  EXPECT_FALSE(menu.isItemEnabled(1));
  params.menuID = 3199;  // no such menu: nothing happens
  // No expectation follows: returning without a crash is the result.
  CMDGenericUpdate(params);
}

}  // namespace
