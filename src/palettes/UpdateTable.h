// The update categories: for each category number, the palette objects that show its value.
// Code that changes a value refreshes, enables, shows or retitles every control of the category
// by number, without knowing which palettes are open. The table lists objects; it owns none.
#pragma once

#include "palettes/PalettesState.h"
#include "raster/RasterTypes.h"

namespace palettes {

class palette_obj;
struct rb_group;

void init_update_table();
// -1 (or an unknown name) joins nothing; `add` false takes out the first occurrence.
void update_table_manager(bool add, short category, palette_obj* object);
void update_table_manager(bool add, const unsigned char* name, palette_obj* object);
// The first free slot takes it; with none free the list doubles. Duplicates are allowed.
void insert_into_update_array(short category, palette_obj* object);
void remove_from_update_array(short category, palette_obj* object);
// Clears every slot of every category that holds the object (it is being destroyed).
void leave_every_update_category(const palette_obj* object);
// The slots of a category, free ones included (tests, the Info palette).
short update_slot_count(short category);

// With `after` null the first listed object, else the first behind the first slot holding it.
palette_obj* get_next_obj_in_upd_cat(palette_obj* after, short category);
palette_obj* get_checkbox_object(short category);
palette_obj* get_popup_object(short category);
palette_obj* get_qdraw_rect_object(short category);
palette_obj* get_slider_object(short category);

// The dispatchers: each refreshes the custom palettes first (void skips it for 367, bool for 406)
// and then hands the value to every listed object in slot order.
void update_void_dispatcher(short category, bool redraw);
void update_bool_dispatcher(short category, bool value, bool redraw);
void update_short_dispatcher(short category, short value, bool redraw);
void update_fixed_dispatcher(short category, long value, bool redraw);  // 16.16
void update_pixel_dispatcher(short category, unsigned long pixel, bool redraw);
void update_text_dispatcher(short category, const unsigned char* text, bool redraw);

void enable_disable_palette_object(bool enable, palette_obj* object, bool redraw);
void enable_disable_objects_in_updt_cat(bool enable, short category, bool redraw);
// Hiding moves an object 10000 pixels to the right; showing moves it back.
void show_hide_objects_in_updt_cat(bool show, short category, bool redraw);

// The sliders (type 8) of the category take a new title (at most 31 characters), or a new
// tool-tip text (at most 63, nothing redrawn).
void set_slider_title_in_updt_cat(short category, const unsigned char* title);
void set_slider_tt_in_updt_cat(short category, const unsigned char* text);

void enable_disable_rake_controls(bool enable, bool redraw);
void enable_disable_wet_controls(bool enable, bool redraw);
// Category 0 (four-point tiling) is enabled only with four clone points.
void enable_disable_clone_controls(bool enable, bool redraw);
void enable_disable_bristle_controls(bool enable, bool redraw);

// Selects the button for `value` in its group; nothing when the group already shows it.
void update_rb_group(rb_group* group, short value, bool redraw);
void enable_disable_rb_group(bool enable, rb_group* group, bool redraw);

// Enables or disables the command buttons of the visible, open custom palettes.
void update_custom_palettes();

}  // namespace palettes
