/*
 * Connects the text code to the rest of the application by filling hook tables and registering
 * procedures under names. Three installers divide the work: rendering and host services, copying
 * and querying text layers, and the palette and property bar controls. Nothing is drawn or edited
 * here; the functions stored are run later by whoever holds the tables. Controls find their
 * procedures by string, so a name has to match the one the control asks for.
 */
#include "app/text/TextHooks.h"

#include "app/colour/ChooseColorDialog.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/base/DispatcherHooks.h"
#include "colour/CurrentColors.h"
#include "documents/Clipboard.h"
#include "docwindow/tools/TextTool.h"
#include "picture/model/Canvas.h"
#include "palettes/ControlProcedures.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayerCopyHooks.h"
#include "text/TextConvert.h"
#include "text/TextHostHooks.h"
#include "text/TextObject.h"
#include "textui/FontMenu.h"
#include "textui/TextColorSelector.h"
#include "textui/TextColorSwatch.h"
#include "textui/TextSettings.h"

namespace app {

void install_text_renderer() {
  install_text_renderer_hooks();
  install_text_conversions();
  TextHostHooks& host = text_host_hooks();
  host.current_text_font = get_current_text_font;
  host.current_point_size = get_current_point_size;
  // Reads the global at each call, so the text code gets the colour current at that moment and not
  // the one at installation.
  host.main_colour = [] { return fore_rgb_color; };
  host.choose_colour = [](uint32_t rgb, uint32_t* out) { return choose_local_color(rgb, out); };
  host.write_clipboard_text = write_text_scrap;
  host.read_clipboard_text = read_text_scrap;
  // The document is likewise looked up on each call, since the main buffer can change after
  // installation.
  dispatcher_hooks().text_tool_caret = [] { text_loop(canvas::main_buffer); };
  dispatcher_hooks().check_font_menu = check_font_menu;
}

void install_text_copies() {
  // The cast is unchecked: callers may pass only layers that really are text layers.
  layer_copy_hooks().copy_text = [](cruiser* item) -> cruiser* {
    return copytext(static_cast<text_cruiser*>(item));
  };
  LayerControlHooks& controls = layer_control_hooks();
  controls.update_text_state = update_text_state;
  // A null layer or one without text counts as empty; both are tested before the text object is
  // asked.
  controls.text_is_empty = [](text_cruiser* item) {
    return !item || !item->text || text_object(item)->Empty();
  };
}

void install_text_controls() {
  // Each slider gets a pair under its control's name: the procedure that takes a change and the
  // stuffer.
  palettes::set_slider_procedures("Set Text Point Size", point_size_change_proc, point_size_stuffer);
  palettes::set_slider_procedures("Set Text Tracking", tracking_change_proc, tracking_stuffer);
  palettes::set_slider_procedures("Set Text Leading", leading_change_proc, leading_stuffer);
  palettes::set_slider_procedures("Set Text Opacity", text_opacity_change_proc, text_opacity_stuffer);
  palettes::set_slider_procedures("Set Text Blur", text_blur_change_proc, text_blur_stuffer);
  palettes::set_slider_procedures("Set Text Blur Direction", text_blur_direction_change_proc,
                                  text_blur_direction_stuffer);
  palettes::set_slider_procedures("Set Text Curve Centering", text_curve_centering_change_proc,
                                  text_curve_centering_stuffer);
  palettes::register_control_procedure<palettes::ProcSlot::pre_stuff_font_menu>(pre_stuff_font_menu);
  palettes::register_control_procedure<palettes::ProcSlot::compute_text_color>(compute_text_color);
  palettes::register_control_procedure<palettes::ProcSlot::text_color_hit>(text_color_hit);
  register_text_color_selector();
  // What the property bar's controls run through the palette dispatcher, by name.
  DispatcherFunctions& functions = DispatcherFunctions::instance();
// The included table expands this macro once for each slider row. Every row binds its set and
// respond functions under their own spelling, so renaming one also changes the name it is called
// by; the id, stuffer and change columns are not used here.
#define TEXT_SLIDER(id, stuffer, set, change, respond, ...) \
  functions.bind(#set, &set);                               \
  functions.bind(#respond, &respond);
#include "textui/TextSliders.def"
#undef TEXT_SLIDER
  // These have no binding in the macro above and are bound one by one, again under the function's
  // own name.
  functions.bind("set_text_composite_method", &set_text_composite_method);
  functions.bind("text_directional_blur_changeproc", &text_directional_blur_changeproc);
  functions.bind("set_text_shadow_state", &set_text_shadow_state);
  functions.bind("set_text_curve_style", &set_text_curve_style);
  // The plus sign turns the lambda into a plain function pointer for bind. The wrapper takes a
  // short and casts it to the unsigned type that set_text_align is given.
  functions.bind(
      "set_text_align", +[](short j) { set_text_align(static_cast<unsigned short>(j)); });
  functions.bind("set_font_index", &set_font_index);
  functions.bind("font_respond_proc", &font_respond_proc);
  functions.bind("set_text_settings_for", &set_text_settings_for);
}

}  // namespace app
