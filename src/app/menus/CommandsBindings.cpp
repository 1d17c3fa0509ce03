#include "app/menus/CommandsBindings.h"

#include "app/dialogs/AlignDialog.h"
#include "app/brushes/BrushBuildCommands.h"
#include "app/brushes/BrushControlBindings.h"
#include "app/brushes/BrushSizeCommands.h"
#include "app/edit/ClipboardCommands.h"
#include "app/edit/GrabVideo.h"
#include "app/brushes/CloneColourCommand.h"
#include "app/brushes/CloneCommands.h"
#include "app/colour/ColorSetCommands.h"
#include "app/colour/ColorSetPaletteCommands.h"
#include "app/core/CommandsGeneric.h"
#include "app/commands/QuitCommand.h"
#include "app/menus/CommandsTable.h"
#include "app/edit/EditCommands.h"
#include "app/effects/EffectCommands.h"
#include "app/files/FileCommands.h"
#include "app/colour/GradientCommands.h"
#include "app/colour/GradientEditorDialog.h"
#include "app/layers/LayerCommands.h"
#include "app/brushes/PluginCommands.h"
#include "app/layers/LayerOptionsDialogs.h"
#include "app/edit/PrefsCommands.h"
#include "app/brushes/MaterialLibraryCommands.h"
#include "app/brushes/PaperCommands.h"
#include "app/windows/PaletteCommands.h"
#include "app/windows/PaletteLayoutCommands.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/scripts/ScriptCommands.h"
#include "app/selection/SelectCommands.h"
#include "app/shapes/ShapeCommands.h"
#include "app/edit/TransformCommands.h"
#include "app/brushes/VariantCommands.h"
#include "app/menus/UpdateFunctions.h"
#include "app/windows/ViewCommands.h"
#include "app/edit/ArrowKeyCommands.h"
#include "colour/ColourPicker.h"
#include "docwindow/selectiontools/SelectionModes.h"
#include "app/windows/ShortcutsDialog.h"
#include "app/windows/ThumbnailModeCommands.h"
#include "app/edit/ToolCommands.h"
#include "app/brushes/WetMediaCommands.h"
#include "app/colour/MixerPaletteCommands.h"
#include "app/windows/WorkspaceCommands.h"
#include "docwindow/tools/ToolNameIdResolver.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerAttributeOps.h"
#include "docwindow/tools/ToolSwitch.h"
#include "scripting/ScriptControls.h"

namespace {

short ToolIndexByName(const std::string& name) {
  return ToolNameIdResolver::instance().getId(TKVDynamicString(name));
}

}  // namespace

void bind_landed_commands() {
  bind_command_update("CMDGenericUpdate", &CMDGenericUpdate);
  bind_transform_commands();
  bind_variant_commands();
  bind_color_set_commands();
  bind_color_set_palette_commands();
  bind_mixer_commands();
  bind_command_handler("CMDQuit", &CMDQuit);
  bind_command_handler("CMDFunctionKeys", &CMDFunctionKeys);
  bind_command_handler("CMDAlign", &CMDAlign);
  bind_command_handler("CMDSave", &CMDSave);
  bind_command_handler("CMDOpenFile", &CMDOpenFile);
  bind_command_handler("CMDSaveAs", &CMDSaveAs);
  bind_command_handler("CMDIterativeSave", &CMDIterativeSave);
  bind_command_handler("CMDOpenRecent", &CMDOpenRecent);
  bind_command_handler("CMDPlaceFile", &CMDPlaceFile);
  bind_command_handler("CMDRevert", &CMDRevert);
  bind_command_handler("CMDClose", &CMDClose);
  bind_command_handler("CMDImportPage", &CMDImportPage);
  bind_command_handler("CMDExportPage", &CMDExportPage);
  bind_command_handler("CMDSaveBookAs", &CMDSaveBookAs);
  bind_command_handler("CMDNewFile", &CMDNewFile);
  bind_command_handler("CMDNewPage", &CMDNewPage);
  bind_command_update("CMDBookOpenUpdate", &CMDBookOpenUpdate);
  bind_command_handler("CMDCut", &CMDCut);
  bind_command_handler("CMDCopy", &CMDCopy);
  bind_command_handler("CMDPaste", &CMDPaste);
  bind_command_handler("CMDPasteInPlace", &CMDPasteInPlace);
  bind_command_handler("CMDClear", &CMDClear);
  bind_command_handler("CMDPasteInNewImage", &CMDPasteInNewImage);
  bind_command_handler("CMDGrabVideo1", &CMDGrabVideo1);
  bind_command_handler("CMDGrabVideo2", &CMDGrabVideo2);
  bind_command_handler("CMDUndo", &CMDUndo);
  bind_command_handler("CMDRedo", &CMDRedo);
  bind_command_handler("CMDWetPaint", &CMDWetPaint);
  bind_command_handler("CMDDryWaterColorLayer", &CMDDryWaterColorLayer);
  bind_command_handler("CMDWetEntireWaterColorLayer", &CMDWetEntireWaterColorLayer);
  bind_command_handler("CMDLiftCanvasToWaterColorLayer", &CMDLiftCanvasToWaterColorLayer);
  bind_command_handler("CMDDryCanvas", &CMDDryCanvas);
  bind_command_handler("CMDDiffuseDigitalWaterColor", &CMDDiffuseDigitalWaterColor);
  bind_command_handler("CMDRecordScript", &CMDRecordScript);
  bind_command_handler("CMDOpenScriptLibrary", &CMDOpenScriptLibrary);
  for (const EffectCommandRow& row : effect_commands()) bind_command_handler(row.handler_name, row.handler);
  bind_command_handler("CMDCaptureGrad", &CMDCaptureGrad);
  bind_command_handler("CMDExpressInImage", &CMDExpressInImage);
  bind_command_handler("CMDSaveGrad", &CMDSaveGrad);
  bind_command_handler("CMDEditGradient", &CMDEditGradient);
  bind_command_handler("CMDCaptureTexture", &CMDCaptureTexture);
  bind_command_handler("CMDToggleInvertPaperGrain", &CMDToggleInvertPaperGrain);
  bind_command_handler("CMDOpenPaperLibrary", &CMDOpenPaperLibrary);
  bind_command_handler("CMDOpenDefaultPaperLibrary", &CMDOpenDefaultPaperLibrary);
  bind_command_handler("CMDOpenGradLibrary", &CMDOpenGradLibrary);
  bind_command_handler("CMDOpenDefaultGradLibrary", &CMDOpenDefaultGradLibrary);
  bind_command_handler("CMDLoadNozzle", &CMDLoadNozzle);
  bind_command_handler("CMDConvertToFloater", &CMDConvertToFloater);
  bind_command_handler("CMDConvertToSelection", &CMDConvertToSelection);
  bind_command_handler("CMDSelectAll", &CMDSelectAll);
  bind_command_handler("CMDRemoveSelection", &CMDRemoveSelection);
  bind_command_handler("CMDReselect", &CMDReselect);
  bind_command_handler("CMDInvertSelection", &CMDInvertSelection);
  bind_command_handler("CMDConvertSelectiontoPath", &CMDConvertSelectiontoPath);
  bind_command_handler("CMDConvertSelectiontoShape", &CMDConvertSelectiontoShape);
  bind_command_handler("CMDToggleSelectionMarquee", &CMDToggleSelectionMarquee);
  bind_tool_commands();
  bind_command_handler("CWorkspaceManager::CMDSelectWorkspace", &CMDSelectWorkspace);
  bind_thumbnail_mode_commands();
  bind_clone_commands();
  bind_view_commands();
  bind_arrow_key_commands();
  bind_layer_option_commands();
  bind_layer_commands();
  bind_prefs_commands();
  bind_plugin_commands();
  bind_brush_size_commands();
  bind_palette_commands();
  bind_palette_layout_commands();
  bind_brush_build_commands();
  bind_clone_colour_command();
  // Last: where a rule of the update table names an update function, the rule decides.
  bind_update_functions();
}

void bind_landed_dispatcher_functions(DispatcherFunctions& functions) {
  functions.bind("ToolNameIdResolver::getId", &ToolIndexByName);
  functions.bind("set_tool_toolbox", &set_tool_toolbox);
  functions.bind("session_play_changeproc", &ScriptPlayButton);
  functions.bind("session_pause_changeproc", &ScriptPauseButton);
  functions.bind("session_single_step_changeproc", &ScriptStepButton);
  functions.bind("session_stop_changeproc", &ScriptStopButton);
  functions.bind("toggle_full_recording", &toggle_full_recording);
  bind_brush_control_functions(functions);
  bind_paper_palette_functions(functions);
  bind_gradient_palette_functions(functions);
  bind_color_set_palette_functions(functions);
  // The colour card's three sliders: the value, then the edited colour made of all three.
  functions.bind("set_red_fixed", &set_red_fixed);
  functions.bind("set_green_fixed", &set_green_fixed);
  functions.bind("set_blue_fixed", &set_blue_fixed);
  functions.bind("rgb_respond", &rgb_respond);
  // The Layers card's pop-ups.
  functions.bind("set_composite_method", &set_composite_method);
  functions.bind("respond_composite_menu", &respond_composite_menu);
  functions.bind("external_set_item_mask", &external_set_item_mask);
  functions.bind("SetSelectionMode", &SetSelectionMode);
}
