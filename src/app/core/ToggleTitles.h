// The titles of menu items and palette buttons that toggle a state: each says what choosing the
// item will do ("Hide Grid" while the grid shows). A member overwrites `title` when it has one to
// give and leaves it alone when the state it reads is missing (no document, no current layer).
#pragma once

#include <string>

class cruiser;
namespace palettes {
class palette_obj;
}

void reset_show_hide_impasto(std::wstring& title);
void reset_show_hide_tracing_paper(std::wstring& title);
void reset_show_hide_sel_marquee(std::wstring& title);
void reset_lock_unlock_floater(std::wstring& title);
void reset_default_shape_attr(std::wstring& title);
void reset_show_hide_shape_marquee(std::wstring& title);
void reset_record_stop_script(std::wstring& title);
void reset_show_hide_tools(std::wstring& title);
void reset_show_hide_brushes(std::wstring& title);
void reset_show_hide_controls(std::wstring& title);
void reset_show_hide_layers(std::wstring& title);
void reset_show_hide_scrivelle(std::wstring& title);
void reset_show_hide_cset(std::wstring& title);
void reset_show_hide_palettes(std::wstring& title);
void reset_show_hide_rulers(std::wstring& title);
void reset_show_hide_guides(std::wstring& title);
void reset_show_hide_grid(std::wstring& title);
void reset_show_hide_perspective_grid(std::wstring& title);
void reset_show_hide_annotations(std::wstring& title);
void reset_display_hsv_rgb(std::wstring& title);
void reset_show_hide_score_card(short category, std::wstring& title);
void reset_color_info_hsv(std::wstring& title);
// Empties `title` first; `layer` null means the current document's current layer.
void reset_enable_disable_layer_mask(std::wstring& title, cruiser* layer);

// The title of a category's member; false for a category without one.
bool toggle_title(short category, std::wstring& title);

// A palette button's titles: at most 63 characters as its title, 31 as its short title.
void set_palette_object_titles(palettes::palette_obj* object, const std::wstring& title);

// The shared states the titles and the update categories read.
bool tracing_paper_usable();
bool tracing_paper_on();
// There is no hiding of the selection marquee yet: it always shows.
bool selection_marquee_shown();
bool grid_shown();
