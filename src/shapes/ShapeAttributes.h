// The attributes of shapes as the property bar, the colour palette and the attributes dialog edit
// them: one working value per attribute, with a mark that all scanned shapes agree on it; the
// setters that give a working value to a shape (a group passes it to its members); the scan that
// loads the working values from the selected shapes; and the saving of attributes for undo.
#pragma once

#include <cstdint>

class canvas;
class cruiser;
class shape;
struct undo_shape_attr;

struct shape_working_values {
  std::uint32_t sn_fill = 0, sn_stroke = 0;  // colours 0x00RRGGBB
  std::uint8_t sn_has_fill = 0, sn_has_stroke = 0, sn_even_odd_fill = 0;
  std::uint16_t sn_cap = 0, sn_join = 0;
  std::uint16_t sn_fill_opacity = 0xFFFF, sn_stroke_opacity = 0xFFFF;
  std::int32_t sn_stroke_width = 0, sn_miter_limit = 0, sn_flatness = 0;  // 16.16
  unsigned char sn_name[256] = {};                                        // length-prefixed
  bool sn_is_single_fill = false, sn_is_single_has_fill = false, sn_is_single_stroke = false,
       sn_is_single_has_stroke = false, sn_is_single_cap = false, sn_is_single_join = false,
       sn_is_single_even_odd_fill = false, sn_is_single_fill_opacity = false,
       sn_is_single_stroke_opacity = false, sn_is_single_stroke_width = false,
       sn_is_single_miter_limit = false, sn_is_single_flatness = false, sn_is_single_name = false;
  bool shape_scan_first = true;
};

// The one set of working values of the process.
shape_working_values& shape_working();
// Starts a new scan: the next shape scanned loads every value.
void begin_shape_scan();

// The setters: a group gives the value to each member, a shape takes it, other items nothing.
void set_has_fill_proc(cruiser* item);
void set_has_stroke_proc(cruiser* item);
void set_even_odd_fill_proc(cruiser* item);
void set_cap_proc(cruiser* item);
void set_join_proc(cruiser* item);
void set_fill_proc(cruiser* item);
void set_stroke_proc(cruiser* item);
void set_fill_opacity_proc(cruiser* item);
void set_stroke_opacity_proc(cruiser* item);
void set_stroke_width_proc(cruiser* item);
void set_miter_limit_proc(cruiser* item);
void set_flatness_proc(cruiser* item);
void set_name_proc(cruiser* item);
// Redraws the shape's area; recomputes its bounds first; saves its attributes in the open undo
// frame of the current document.
void shape_inval_proc(cruiser* item);
void shape_inval_bounds_proc(cruiser* item);
void shape_attr_undo_proc(cruiser* item);
// Keeps `s`'s attributes in `doc`'s top undo frame, so undoing the frame puts them back.
void save_shape_attr_undo(canvas* doc, shape* s);

// The undo text of an attribute change (the bar's, the dialog's and the colour palette's steps).
constexpr short kUndoTextShapeAttributes = 214;

// Loads the working values from the first shape scanned and clears each single mark a later
// shape disagrees with; a group passes it to its members.
void shape_common_features_scan(cruiser* item);
// Calls `proc` for every selected item of the document (a selected group once, as a whole); the
// number of shapes among them and in the selected groups.
int for_each_selected_shape_item(canvas* doc, void (*proc)(cruiser* item));

// The undo record's side: the shape's attributes into the record, and the record exchanged with
// the shape's.
void save_shape_attributes(undo_shape_attr* record);
void swap_shape_attributes(undo_shape_attr* record);
