// Palette windows: the floating window that shows a palette, the compiled-interface window
// object's methods that connect it to the event dispatcher, and showing, hiding and toggling.
#pragma once

#include "base/Event.h"
#include "base/Geometry.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"

namespace palettes {

// A floating window with a close box and a title bar on top (down the left side with
// `side_title`), in front of every window; null without a screen. `flag` and `title` play no part.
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
// The same without telling the visibility service: the palette's window shows or hides for a
// reason of its own (the property bar with no settings to show) while the user's choice stays.
void ShowHidePaletteWindowUntold(palette* p, bool show);
void toggle_palette(palette* p);
bool is_palette_visible(const palette* p);

// The palettes whose showing a Window menu category tracks: the Toolbox, the brush selector bar
// and the property bar; each follows the visibility service's source of its main palette id, which
// the Window menu's item toggles.
struct PaletteMenuCategory {
  short palette;
  short category;
  short visibility;  // the main palette id of its source
};
inline constexpr PaletteMenuCategory kPaletteMenuCategories[] = {{1, 59, 131}, {2, 60, 132}, {3, 61, 0}};
// The Window menu's item that hides or shows every palette.
constexpr short kShowHidePalettesCategory = 69;
// The menu category of a palette number; -1 for a palette that none tracks.
short palette_menu_category(short index);
// The main palette id whose source the palette of that number follows; -1 for none.
short palette_visibility_id(short index);
// Keeps the visibility service in step with the palette of that number, which showed or hid by
// itself (or took its number while showing).
void tell_visibility_service(short index, bool visible);

// Hide or show every palette through the palette visibility service (suspend and resume); the
// argument plays no part.
void hide_palettes(bool flag);
void show_palettes(bool flag);
// The user's command: every palette hides (or shows again) and the menus follow.
void hide_all_palettes();
void show_all_palettes();
// Whether some palette shows: a main palette the visibility service counts, or a palette no menu
// category tracks (a palette of cards).
bool any_palette_visible();
// Hides every palette when any shows, else shows them again.
void toggle_all_palettes();
// A single palette opened from the Window menu ends the state in which the user hid them all:
// the palettes that were open come back, and the frame-stack window with them.
void end_palettes_hidden();
// The palettes count as hidden unless a palette window shows.
void update_show_hide();
// Where docked palettes would be laid out and palettes moved back onto the screen.
void adjust_docking_windows();
void cleanup_palettes(short mode, const platform::Rect* rect);

}  // namespace palettes
