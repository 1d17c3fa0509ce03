// Palette windows: the floating window that shows a palette, the compiled-interface window
// object's methods that connect it to the event dispatcher, and showing, hiding and toggling.
#pragma once

#include "base/Event.h"
#include "base/Geometry.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"

namespace palettes {

// A floating window with a title bar on top and a close box, in front of every window; null
// without a screen. `flag` and `title` play no part; every palette's title bar is on top.
platform::Window* create_floating_palette(platform::Rect bounds, bool visible, long flag,
                                          const unsigned char* title, bool side_title);
// The bounds-changing callback of a palette's window drag: snaps the structure bounds.
bool palette_bounds_changing(platform::Rect& structure);

// The window object whose window is the palette's; null when none.
compiled_interface_object* FindPaletteWindowObj(const palette* p);
// Fills a compiled-interface object's slots with the palette methods below.
void blessCompiledInterfaceObj(compiled_interface_object* obj);
// The global position of the top left of the palette's content.
platform::Point get_palette_location(const palette* p);

void CPI__update_event(window_obj* obj, const platform::Event* event);
void CPI__mouse_down_event(window_obj* obj, const platform::Event& event);
void CPI__track_cursor(window_obj* obj, const platform::Event& event);
void CPI__go_away(window_obj* obj);
void CPI__drag(window_obj* obj, const platform::Event& event);
void CPI__zoom(window_obj* obj, bool zoom_out);

// Tells every object of the base state; nothing for a null palette.
void OnPaletteVisibilityChange(palette* p, bool visible);
// Shows or hides the window unless it already is (or `force`); `update_object` keeps the window
// object's open and shown in step.
void ShowHidePaletteWindow(palette* p, bool show, bool update_object, bool force);
void toggle_palette(palette* p);
bool is_palette_visible(const palette* p);
void end_palettes_hidden();
void update_show_hide();
// Where docked palettes would be laid out and palettes moved back onto the screen.
void adjust_docking_windows();
void cleanup_palettes(short mode, const platform::Rect* rect);

}  // namespace palettes
