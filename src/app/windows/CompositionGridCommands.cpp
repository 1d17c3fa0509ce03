/*
 * Connects the golden-ratio and layout grids to the menu and to the function dispatcher. The two
 * toggle commands do nothing without a current document, and the title functions read the active
 * grid's state to choose between a Show and a Hide text. Separately, the binding function
 * registers the setters and preset functions of the golden, layout and perspective grids, so that
 * controls can run them by name. The grids' state itself is kept elsewhere.
 */
#include "app/windows/CompositionGridCommands.h"

#include "app/core/FunctionDispatcherFunctions.h"
#include "docwindow/grids/CompositionGuards.h"
#include "docwindow/grids/CompositionPresets.h"
#include "docwindow/grids/GoldenGridPalette.h"
#include "docwindow/grids/LayoutGridPalette.h"
#include "docwindow/grids/PerspectiveGridPalette.h"
#include "framework/StringTable.h"
#include "picture/model/Canvas.h"

namespace {

// The key is itself the wording, looked up in the General section on each call, so a changed key
// also needs its entry in that table.
std::wstring General(const wchar_t* key) {
  return Vonti::Tessary::Framework::String::Table::instance().getString(L"General", key);
}

// Without a document a grid counts as hidden, whatever its flag says. The argument is evaluated
// before this test, so the callers' get_active_… functions run with no document open as well.
bool Shown(bool on) { return canvas::main_buffer && on; }

}  // namespace

void CMDToggleGoldenSection(const CMDParams&) {
  if (canvas::main_buffer) toggle_enable_golden_grid();
}
void CMDToggleLayoutGrid(const CMDParams&) {
  if (canvas::main_buffer) toggle_enable_layout_grid();
}

void golden_section_title(std::wstring& title) {
  // With a document open and the grid on, this gives the text for Hide Divine Proportion; with the
  // grid off, or no document, the one for Show.
  title = General(Shown(get_active_golden_grid().enabled) ? L"Hide Divine Proportion"
                                                          : L"Show Divine Proportion");
}
void layout_grid_title(std::wstring& title) {
  title = General(Shown(get_active_layout_grid().enabled) ? L"Hide Layout Grid" : L"Show Layout Grid");
}

// The strings are the names by which the functions are called, so renaming a C++ function must
// leave its string as it is, or the callers that use the old name no longer find it. The two
// toggle commands above are not bound here.
void bind_composition_grid_functions(DispatcherFunctions& f) {
  f.bind("set_enable_golden_grid", &set_enable_golden_grid);
  f.bind("set_golden_grid_orientation", &set_golden_grid_orientation);
  f.bind("set_golden_grid_size", &set_golden_grid_size);
  f.bind("set_golden_grid_angle", &set_golden_grid_angle);
  f.bind("set_golden_grid_opacity", &set_golden_grid_opacity);
  f.bind("set_golden_grid_levels", &set_golden_grid_levels);
  f.bind("set_enable_golden_grid_color", &set_enable_golden_grid_color);
  f.bind("set_enable_golden_spiral_color", &set_enable_golden_spiral_color);
  f.bind("set_enable_golden_axis_color", &set_enable_golden_axis_color);
  f.bind("set_golden_grid_color", &set_golden_grid_color);
  f.bind("set_golden_spiral_color", &set_golden_spiral_color);
  f.bind("set_golden_axis_color", &set_golden_axis_color);
  f.bind("set_enable_layout_grid", &set_enable_layout_grid);
  f.bind("set_layout_grid_vertdiv", &set_layout_grid_vertdiv);
  f.bind("set_layout_grid_horzdiv", &set_layout_grid_horzdiv);
  f.bind("set_layout_grid_opacity", &set_layout_grid_opacity);
  f.bind("set_layout_grid_angle", &set_layout_grid_angle);
  f.bind("set_layout_grid_vert_size", &set_layout_grid_vert_size);
  f.bind("set_layout_grid_horz_size", &set_layout_grid_horz_size);
  f.bind("set_enable_layout_vert_color", &set_enable_layout_vert_color);
  f.bind("set_enable_layout_horz_color", &set_enable_layout_horz_color);
  f.bind("set_enable_layout_div_sync", &set_enable_layout_div_sync);
  f.bind("set_enable_layout_size_sync", &set_enable_layout_size_sync);
  f.bind("golden_grid_preset_add", &golden_grid_preset_add);
  f.bind("golden_grid_preset_del", &golden_grid_preset_del);
  f.bind("golden_grid_preset_select", &golden_grid_preset_select);
  f.bind("layout_grid_preset_add", &layout_grid_preset_add);
  f.bind("layout_grid_preset_del", &layout_grid_preset_del);
  f.bind("layout_grid_preset_select", &layout_grid_preset_select);
  // The perspective grid tool's bar.
  f.bind("PB_add_grid_preset", &PB_add_grid_preset);
  f.bind("PB_delete_grid_preset", &PB_delete_grid_preset);
  f.bind("PB_select_grid_preset", &PB_select_grid_preset);
  f.bind("reset_grid_position", &reset_grid_position);
  f.bind("toggle_show_vertical_grid", &toggle_show_vertical_grid);
  f.bind("toggle_show_horizontal_grid", &toggle_show_horizontal_grid);
  f.bind("reset_perspective_grid", &reset_perspective_grid);
}
