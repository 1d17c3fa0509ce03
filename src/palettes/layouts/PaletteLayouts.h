// The arrangement of the palettes between runs: read at start-up from 'PLOC' 2 of the settings
// file, written there at quit, restored from it; the user's named layouts ('PLYT' 10000 and up)
// and their menu; the screen edges that a palette keeps when the screen changes.
#pragma once

#include <optional>
#include <string>

#include "base/ResourceMap.h"
#include "palettes/layouts/PaletteLayoutData.h"

namespace palettes {

struct PaletteLayoutState {
  std::optional<PaletteLayout> interface_data;  // the layout read at start-up
  bool bCallCleanupPalettes = false;            // no usable layout: the workspace cleans up
  bool relocate_palettes = false;
  short first_pal_layout_menu_id = 1;
  short num_palette_layouts = 0;
  short palette_layout_mode = 0;
  std::optional<Rect> frame_stack_place;  // where the frame stack window stood when it closed
};
extern PaletteLayoutState palette_layout_state;

constexpr short kInterfaceDataId = 2;
constexpr short kFirstNamedLayout = 10000;
constexpr short kFirstLayoutCompanion = 11000;
constexpr short kMaxNamedLayouts = 16;

// Reads 'PLOC' 2: a valid one becomes interface_data; an invalid one is removed from the file and
// the user told once; without one bCallCleanupPalettes is set and the program's own first-run
// arrangement (its 'PLOC' 2) is read instead, when there is one. Always true.
bool load_interface_data();
// A layout read from bytes in host order is valid (see decode_layout); no data at all is too.
bool verify_PLOC(const std::optional<std::vector<std::uint8_t>>& data);
// The saved entry of that palette number: false without data or output; `entry` untouched when
// no entry has that number.
bool get_interface_palette_data(short number, PaletteLayoutEntry* entry);
void get_color_set_rect(Rect& rect, bool& visible);
void get_frame_stack_rect(Rect& rect);
// The frame stack window closed with its content there (global); the layout keeps it.
void remember_frame_stack_rect(const Rect& rect);
// The arrangement now, as the layout data keeps it.
PaletteLayout pack_interface_data();
// Writes the arrangement as resource (type, id) named `name` of the settings file; false when
// nothing could be written.
bool save_interface_data(short id, const std::string& name, ResType type);
// Restores interface_data's arrangement; with data, that layout (invalid data is refused and
// false answered); from the settings file, its resource (false when missing or invalid).
void restore_palette_layout();
bool restore_palette_layout(const PaletteLayout& data);
bool restore_palette_layout(ResType type, short id);

// Named layouts.
// Their names in menu order.
std::vector<std::string> palette_layout_names();
void rebuild_palette_layout_menu();
bool save_palette_layout(std::string name);
void remove_palette_layout(const std::string& name);
void remove_palette_layout();
// Puts the palettes as layout `layout` of the menu says: 0 the program's standard arrangement,
// 1 and up the named layouts in menu order; the menu's check mark moves to it. False (nothing
// changed) for a layout that is not there.
bool choose_palette_layout(short layout);
short get_palette_layout();
void set_palette_layout(short mode);

// Screen edges (global rectangles).
short find_snap_borders(const Rect& rect);
void edge_snap(short bits, Rect& rect);
void verify_onscreen(Rect& rect, short bits);

// The settings file's quit step: 'PLOC' 2.
bool save_palette_arrangement();

}  // namespace palettes
