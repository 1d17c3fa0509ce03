/*
 * Connects the brush library's functions to the names that the palettes and the dispatcher know
 * them by. One function binds callbacks by name in the dispatcher it is given, one attaches change
 * and stuffing procedures to slider commands and registers readouts, and one joins the library's
 * script handlers into a single list. Controls listed in the library's tables are bound by loops
 * over those tables; the others are written out by hand. The names are plain strings, so renaming
 * a C++ function does not change the name it is bound under.
 */
#include "app/brushes/BrushControlBindings.h"

#include <cstring>
#include <vector>

#include "strokes/CloneFlags.h"
#include "strokes/CloneType.h"
#include "app/brushes/AlignToPathToggle.h"
#include "app/brushes/BrushPropBar.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "brushlibrary/settings/AllDirections.h"
#include "brushlibrary/settings/BrushBuildTest.h"
#include "brushlibrary/settings/BrushDabTypeSettings.h"
#include "brushlibrary/settings/BrushExpressionSettings.h"
#include "brushlibrary/settings/BrushImpastoSettings.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/settings/BrushSettings.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/settings/BrushWaterSettings.h"
#include "brushlibrary/settings/SliderReadouts.h"
#include "brushlibrary/variants/VariantTokens.h"
#include "docwindow/brushtool/BrushTool.h"
#include "palettes/sliders/SliderProcedures.h"

namespace {

// The command row whose procedures have these names; null when the palettes name them otherwise.
const char* command_of(const char* change_name) {
  std::size_t count = 0;
  // The search is needed because set_slider_procedures takes a command name, while the brush
  // library knows its sliders by the name of their change procedure. The first row that matches
  // wins.
  const palettes::SliderProcedureRow* rows = palettes::slider_procedure_rows(&count);
  for (std::size_t i = 0; i < count; ++i)
    if (std::strcmp(rows[i].change_name, change_name) == 0) return rows[i].name;
  return nullptr;
}

// A change name that no palette row uses is skipped, so the callers can go through every brush
// slider without checking first which ones the palettes have.
void set_slider(const char* change_name, palettes::slider_change_proc change,
                palettes::slider_stuffing_proc stuffer) {
  if (const char* command = command_of(change_name))
    palettes::set_slider_procedures(command, change, stuffer);
}

// The size, opacity, grain and colour variability procedures, which are not table members.
struct NamedSlider {
  // The key that command_of compares with the palette rows, not a label for display.
  const char* change_name;
  palettes::slider_change_proc change;
  palettes::slider_stuffing_proc stuffer;
};
// The three cvar respond functions serve twice: as change procedures here, and under the same
// names in the dispatcher bindings below.
constexpr NamedSlider kOwnSliders[] = {
    {"size_changeproc", size_changeproc, size_stuffer},
    {"plus_minus_size_changeproc", plus_minus_size_changeproc, plus_minus_size_stuffer},
    {"size_delta_changeproc", size_delta_changeproc, size_delta_stuffer},
    {"opacity_changeproc", opacity_changeproc, opacity_stuffer},
    {"grain_changeproc", grain_changeproc, grain_stuffer},
    {"cvar_h_respond", cvar_h_respond, pp_cvar_h_stuffer},
    {"cvar_s_respond", cvar_s_respond, pp_cvar_s_stuffer},
    {"cvar_v_respond", cvar_v_respond, pp_cvar_v_stuffer},
    {"wet_fringe_changeproc", wet_fringe_changeproc, fringe_stuffer},
    {"post_diffuse_changeproc", post_diffuse_changeproc, post_diffuse_stuffer},
    {"resat_taper_changeproc", resat_taper_changeproc, resat_taper_stuffer},
};

// The readouts the brush library owns, by the report numbers the palettes' records give. The angle
// readout (1) waits: registering it gives the text bar's blur direction its readout, which the
// program's whole-screen references do not show yet.
struct NamedReport {
  // The palettes' report number, not a position in the table: number 8 is the third entry.
  short number;
  palettes::slider_report_proc report;
};
constexpr NamedReport kReports[] = {
    {1, angle_report_proc}, {2, exp_report_proc},         {8, resat_taper_report_proc},
    {9, exp_report_proc_2}, {10, radius_log_report_proc},
};

}  // namespace

// Most functions are bound by address. Where a control's argument does not fit the function, a
// captureless lambda adapts it, and its leading + turns it into a plain function pointer. The
// clone type, for instance, arrives as a short, is narrowed to a byte and is passed on with two
// fixed flags.
void bind_brush_control_functions(DispatcherFunctions& functions) {
  const auto sliders = brush_slider_members();
  for (std::size_t i = 0; i < sliders.size(); ++i) {
    // Names and functions come from two sources joined by index, so entry i of
    // brush_slider_members() must describe the same slider as brush_slider_procedures(i). The
    // check boxes and expression pop-ups below rely on the same pairing.
    const BrushSliderProcedures p = brush_slider_procedures(i);
    functions.bind(sliders[i].setter_name, p.setter);
    functions.bind(sliders[i].respond_name, p.respond);
  }
  const auto checks = brush_check_members();
  for (std::size_t i = 0; i < checks.size(); ++i)
    functions.bind(checks[i].change_name, brush_check_procedures(i).change);
  // From here on the names are written out, since these functions are not taken from the member
  // tables.
  functions.bind("set_brush_grain", &set_brush_grain);
  // The brush tool's draw-style buttons send their position: 0 straight lines, 1 freehand.
  functions.bind(
      "external_set_draw_style_brush", +[](short position) { external_set_draw_style_brush(position == 0); });
  functions.bind("grain_respond_proc", &grain_respond_proc);
  functions.bind("set_brush_opacity", &set_brush_opacity);
  functions.bind("opacity_respond_proc", &opacity_respond_proc);
  functions.bind("set_max_radius_log", &set_max_radius_log);
  functions.bind("size_respond_proc", &size_respond_proc);
  functions.bind("set_min_radius_fraction", &set_min_radius_fraction);
  functions.bind("plus_minus_size_respond_proc", &plus_minus_size_respond_proc);
  functions.bind("set_radius_log", &set_radius_log);
  functions.bind("size_delta_respond_proc", &size_delta_respond_proc);
  functions.bind("set_cvar_h", &set_cvar_h);
  functions.bind("set_cvar_s", &set_cvar_s);
  functions.bind("set_cvar_v", &set_cvar_v);
  functions.bind("cvar_h_respond", &cvar_h_respond);
  functions.bind("cvar_s_respond", &cvar_s_respond);
  functions.bind("cvar_v_respond", &cvar_v_respond);
  functions.bind("set_color_variability_type", &set_color_variability_type);
  functions.bind("set_dab_type", &set_dab_type);
  functions.bind("set_stroke_type", &set_stroke_type);
  functions.bind("set_brush_source", &set_brush_source);
  functions.bind("external_set_profile", &external_set_profile);
  functions.bind("external_set_oil_profile", &external_set_oil_profile);
  functions.bind("deformable_brush_changeproc", &deformable_brush_changeproc);
  functions.bind("set_fringe", &set_fringe);
  functions.bind("fringe_respond_proc", &fringe_respond_proc);
  functions.bind("set_post_diffuse", &set_post_diffuse);
  functions.bind("post_diffuse_respond_proc", &post_diffuse_respond_proc);
  functions.bind("set_resat_taper", &set_resat_taper);
  functions.bind("resat_taper_respond_proc", &resat_taper_respond_proc);
  functions.bind("draw_to_changeproc", &draw_to_changeproc);
  functions.bind("depth_method_changeproc", &depth_method_changeproc);
  functions.bind("impasto_invert_changeproc", &impasto_invert_changeproc);
  functions.bind("impasto_negative_depth_changeproc", &impasto_negative_depth_changeproc);
  functions.bind("set_liquid_ink_type", &set_liquid_ink_type);
  functions.bind("set_brush_method", &set_brush_method);
  functions.bind("set_brush_submethod", &set_brush_submethod);
  functions.bind("methods_respond_proc", &methods_respond_proc);
  functions.bind("methods_respond_proc_2", &methods_respond_proc_2);
  functions.bind("set_all_directions", &set_all_directions);
  functions.bind("all_directions_respond_proc", &all_directions_respond_proc);
  functions.bind("UpdateBrushPropBar", &UpdateBrushPropBar);
  functions.bind("toggle_align_to_path", &toggle_align_to_path);
  // The Cloning card's pop-up and check boxes.
  functions.bind(
      "set_clone_type", +[](short type) { set_clone_type(std::uint8_t(type), false, true); });
  functions.bind("toggle_obey_source_selection", &toggle_obey_source_selection);
  functions.bind("toggle_copy_source_selection", &toggle_copy_source_selection);
  functions.bind("toggle_4_pt_tiling", &toggle_4_pt_tiling);
  // Only the change function of each pop-up is bound here.
  const auto popups = brush_expression_popups();
  for (std::size_t i = 0; i < popups.size(); ++i)
    functions.bind(popups[i].change_name, brush_expression_procedures(i).change);
}

void bind_brush_slider_procedures() {
  const auto sliders = brush_slider_members();
  for (std::size_t i = 0; i < sliders.size(); ++i) {
    const BrushSliderProcedures p = brush_slider_procedures(i);
    // The same table entry is used under a third name here: change_name finds the palette's
    // command, while the dispatcher bindings use setter_name and respond_name.
    set_slider(sliders[i].change_name, p.change, p.stuffer);
  }
  for (const NamedSlider& s : kOwnSliders) set_slider(s.change_name, s.change, s.stuffer);
  // Readouts are registered straight by number, without the name lookup the sliders go through.
  for (const NamedReport& r : kReports) palettes::set_slider_report_proc(r.number, r.report);
  // The command name is given directly here, so this slider does not depend on command_of finding
  // a row.
  palettes::set_program_slider_procedures("Set All Directions", all_directions_changeproc,
                                          all_directions_stuffer);
}

std::span<const script_handler> brush_control_script_handlers() {
  // Built on the first call and not changed afterwards, so the returned span stays valid for the
  // rest of the run. A vector that grew later could move its elements and leave earlier spans
  // dangling.
  static const std::vector<script_handler> handlers = [] {
    std::vector<script_handler> all;
    // The handlers are copied in the order of this list. A further list must have the same return
    // type as the others, because auto is deduced from the braces.
    for (auto list :
         {brush_setting_script_handlers(), brush_size_script_handlers(), brush_dab_type_script_handlers(),
          brush_expression_script_handlers(), brush_method_script_handlers(), variant_token_script_handlers(),
          brush_water_script_handlers(), brush_impasto_script_handlers()})
      all.insert(all.end(), list.begin(), list.end());
    // A single handler rather than a list, so it is appended by itself and comes last.
    all.push_back(proc_build);
    return all;
  }();
  return handlers;
}
