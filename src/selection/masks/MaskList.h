// A document's mask list: the rows of its image (and selection), its current layer's layer mask
// and channels, and its own channels, always in that order; making, naming, finding, selecting,
// showing and hiding rows and channels, and the view flags that follow the visible masks. Rows
// do not own their masks: channels belong to their picture's queue, a layer mask to its layer.
// Every operation without a document works on canvas::main_buffer.
#pragma once

#include <cstdint>

#include "picture/records/CanvasRecords.h"
#include "platform/menus/Menu.h"

class canvas;
class layer;
class picture;

// A picture holds at most this many mask channels.
constexpr int kMaxMaskChannels = 32;
// The note alert shown when a picture already holds that many.
constexpr short kAlertTooManyMaskChannels = 569;
// The legacy update category of the mask list palette.
constexpr short kUpdateMaskList = 222;
// Entries of string list 400: a new channel's base name, the image row's name, the suffix of a
// layer channel's name and of the layer mask row's name.
constexpr short kMaskStringList = 400;
constexpr short kNewChannelString = 14;
constexpr short kImageRowString = 22;
constexpr short kLayerChannelString = 23;
constexpr short kLayerMaskRowString = 208;

// Rows and the list.
mask_entry* new_mask(canvas* doc, picture* owner, mask_type type, unsigned char const* name, void* mask);
void delete_mask(canvas* doc, mask_entry* row);
short num_masks(canvas* doc);
mask_entry* get_nth_mask(canvas* doc, int n);
mask_entry* get_indexed_mask(int index, bool skip_layer_rows);
int stuff_mask_menu(platform::MenuRef menu);
int get_mask_script_index(mask_entry* row);
mask_entry* get_scripted_mask(short type, short index);
void select_mask(canvas* doc, mask_entry* row);
void reselect_mask(canvas* doc, mask_entry const* remembered);
void remove_floater_mask_items();
void insert_floater_mask_items();
void remove_user_mask_items();
void insert_user_mask_items();
void mask_list_reset();
// The rows the masks palette's list shows at once; the palette tells it when it is sized.
void set_mask_list_rows_that_fit(int rows);
void synchronize_mask_list_items();
// A new name: the owner layer's name and string 23 (for_layer) or string 14, then " <counter>";
// the document's counter goes up by one. Cut to 63 bytes on a character boundary.
void generate_mask_name(canvas* doc, picture* owner, unsigned char* name, bool for_layer);

// Mask channels.
user_mask* new_user_mask(canvas* doc, picture* p, unsigned char const* name);
void init_user_mask(canvas* doc, picture* p, user_mask* m, unsigned char const* name);
void dispose_user_mask(user_mask* m);
void delete_user_mask(picture* p, user_mask* m);
void dispose_mask_params(picture* p);

// Visibility and the view flags.
bool mask_is_visible(mask_entry* row);
short set_mask_visibility(canvas* doc, mask_entry* row, bool show);
void set_floater_mask_visibility(layer* l);
short update_canvas_view_mask();
void temp_view_mask(bool on);

// Copies a length-prefixed name into a 64-byte field, cut to 63 bytes on a UTF-8 boundary (none:
// empty).
void copy_mask_name(unsigned char* to, unsigned char const* from);
