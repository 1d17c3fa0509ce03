#include "docwindow/shapetools/QuickCurveTool.h"
#include "shapes/quickcurve/QuickCurveClose.h"
#include "app/menus/CommandsBindings.h"

#include <string>

#include "app/colour/GradientCommands.h"
#include "app/colour/WeaveCommands.h"
#include "app/brushes/BrushControlBindings.h"
#include "app/commands/QuitCommand.h"
#include "app/brushes/PaperCommands.h"
#include "app/colour/PatternCommands.h"
#include "app/colour/ColorSetPaletteCommands.h"
#include "app/colour/MixerPaletteCommands.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/files/FileCommands.h"
#include "app/effects/EffectCommands.h"
#include "effects/tonal/EnforcePrintables.h"
#include "app/scripts/ScriptCommands.h"
#include "app/shapes/ShapeCommands.h"
#include "shapes/ShapePropertyBar.h"
#include "app/windows/CompositionGridCommands.h"
#include "app/strokes/AutoPaintingPlay.h"
#include "app/autopaint/CustomStrokesDialog.h"
#include "app/autopaint/AutoPaintingColour.h"
#include "app/autopaint/UnderpaintingControls.h"
#include "colour/ColourPicker.h"
#include "docwindow/selectiontools/SelectionModes.h"
#include "docwindow/tools/ToolNameIdResolver.h"
#include "docwindow/tools/ToolSwitch.h"
#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerAttributeOps.h"
#include "scripting/ScriptControls.h"

namespace {

short ToolIndexByName(const std::string& name) {
  return ToolNameIdResolver::instance().getId(TKVDynamicString(name));
}

}  // namespace

void bind_landed_dispatcher_functions(DispatcherFunctions& functions) {
  functions.bind("ToolNameIdResolver::getId", &ToolIndexByName);
  functions.bind("set_tool_toolbox", &set_tool_toolbox);
  functions.bind("shape_name_dialog", &run_shape_name_dialog);
  // The shape tools' property bar: the selected shapes' and the defaults' fill and stroke boxes.
  functions.bind("set_pb_shape_stroke", &set_pb_shape_stroke);
  functions.bind("set_pb_shape_fill", &set_pb_shape_fill);
  functions.bind("set_pb_shape_default_stroke", &set_pb_shape_default_stroke);
  functions.bind("set_pb_shape_default_fill", &set_pb_shape_default_fill);
  functions.bind("session_play_changeproc", &ScriptPlayButton);
  functions.bind("session_pause_changeproc", &ScriptPauseButton);
  functions.bind("session_single_step_changeproc", &ScriptStepButton);
  functions.bind("session_stop_changeproc", &ScriptStopButton);
  functions.bind("toggle_full_recording", &toggle_full_recording);
  // The Brush Creator's background image list: its item's document under the scratch pad.
  functions.bind("SetBrushLabBackgroundImage", &set_brush_lab_background_image);
  bind_brush_control_functions(functions);
  bind_paper_palette_functions(functions);
  bind_pattern_palette_functions(functions);
  bind_gradient_palette_functions(functions);
  bind_weave_palette_functions(functions);
  bind_color_set_palette_functions(functions);
  bind_mixer_functions(functions);
  bind_composition_grid_functions(functions);
  bind_autopainting_functions(functions);
  app::bind_custom_strokes_function(functions);
  app::bind_autopainting_colour_function(functions);
  app::bind_underpainting_functions(functions);
  // The colour card's three sliders: the value, then the edited colour made of all three.
  functions.bind("set_red_fixed", &set_red_fixed);
  functions.bind("set_green_fixed", &set_green_fixed);
  functions.bind("set_blue_fixed", &set_blue_fixed);
  functions.bind("rgb_respond", &rgb_respond);
  // The Layers card's opacity slider and field: the value, then every selected layer takes it.
  functions.bind(
      "set_floater_opacity", +[](long value) { set_floater_opacity(std::int32_t(value)); });
  functions.bind("opacity_floating_respond_proc", &opacity_floating_respond_proc);
  // The Layers card's pop-ups.
  functions.bind("set_composite_method", &set_composite_method);
  functions.bind("respond_composite_menu", &respond_composite_menu);
  functions.bind("external_set_item_mask", &external_set_item_mask);
  functions.bind("SetSelectionMode", &SetSelectionMode);
  // The lasso's selection style, and closing the selected open curves.
  functions.bind("set_selstyle", &set_selstyle);
  functions.bind("quick_curve_close", &quick_curve_close);
  // Legacy command 262 runs Printable Colors as its menu item does (dialog, Last Effect).
  functions.bind(
      "do_enforce_printables", +[](short playback) {
        if (playback) do_enforce_printables(playback);
        else CMDPrintableColors(CMDParams(0, 0, true));
      });
}
