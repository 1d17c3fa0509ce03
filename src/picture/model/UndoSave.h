// Saving state for undo: the openers that put a new frame on a document's undo stack, the pixel
// savers that share tiles with the live picture until a tile is first written, the selection,
// mask-channel and flip savers, and the small records that layer, shape and text operations add.
#pragma once

#include "picture/model/UndoFrame.h"

class picture;
class cruiser;
class cruiser_group;
class layer;
struct user_mask;

// Tile saves that failed during the current operation; reset by done_with_undo.
extern int32_t undo_errors_in_operation;

// Openers. Each ends the tile sharing of the previous operation, refuses while the document's
// undo is suspended, empties the redo stack and pushes a new frame (whose meta group is the
// document's). False when the frame's copies cannot be made: the frame is then gone again.
bool init_undo(canvas* doc, bool use_mask, short menu_text_id, mask_entry* row);
bool init_floating_undo(canvas* doc, picture* layer, bool use_mask, short menu_text_id, mask_entry* row);
bool init_other_undo(canvas* doc, short kind, short menu_text_id, bool save_wet);
bool init_operations_undo(short menu_text_id);
bool init_layer_mask_undo(canvas* doc, picture* p, short menu_text_id);
// The frame of a layer mask made from the layer's transparency (kind 39): the layer and a copy of
// its pixels, which undo puts back exactly (applying the mask again would round them).
bool init_layer_mask_from_trans_undo(canvas* doc, picture* p, short menu_text_id);

// Savers over a rectangle (document coordinates for the document, layer coordinates for a layer;
// none means the whole picture).
bool save_for_undo(canvas* doc, Rect const* r, short menu_text_id);
bool save_for_undo_inner(canvas* doc, Rect const* r, bool use_mask, short menu_text_id);
bool save_floating_for_undo(canvas* doc, cruiser* item, Rect const* r, short menu_text_id);
bool save_floating_for_undo(canvas* doc, Rect const* r, short menu_text_id);
bool save_floating_for_undo_inner(canvas* doc, cruiser* item, Rect const* r, bool use_mask,
                                  short menu_text_id);
void background_undo_save(canvas* doc, Rect const* r, bool use_mask);
// Saves a rectangle of a picture's planes into the top frame (clipped to the picture).
bool save_pixels_for_undo(canvas* doc, picture* p, Rect const* r, bool use_mask);
bool undo_save_tile_loop(undo_stack_entry* frame, IPictureDatabase* live, IPictureDatabase* saved,
                         int first_row, int first_col, int last_row, int last_col);

// Called before tile (tx, ty) of `db` is written. True when the tile could not be saved (counted
// in undo_errors_in_operation).
bool touch_tile(IPictureDatabase* db, short tx, short ty, bool alias, IPictureDatabase* saved);
// Ends the tile sharing of the current document's top frame: from now on it owns its tiles.
void done_with_undo();

// Selection state.
void save_frisket_undo(canvas* doc);
bool save_frisket_only_undo(canvas* doc, short menu_text_id);
bool save_selection_undo(canvas* doc, Rect const* r, short menu_text_id);
// The top frame also keeps the selection's flags (active, paths drawn, mask, rectangle, marquee
// shown, drawing mode) and bounds, so that undo brings back a selection taken away whole.
void save_selection_state_undo(canvas* doc);
// Whole-document copies before a rotation or flip. False (and nothing queued) on failure.
bool save_user_masks_for_undo(canvas* doc);
bool save_flip_undo(canvas* doc);

// Records of the current document's top frame; a record that cannot be allocated is not added.
void add_undo_insert(cruiser* item, picture* pict);
void add_undo_delete(cruiser* item, picture* pict);
void add_undo_move(cruiser* item);
void add_undo_trans(cruiser* item, short dh, short dv);
void add_undo_trans_fixed(cruiser* item, int32_t dh, int32_t dv);
void add_undo_group_bounds(cruiser_group* group);
// Keeps a reference layer's transform, retain-mask flag and interpolation; undo and redo exchange
// them with the layer's and render it again.
void add_ref_trans_swap(layer* l);
struct text_parameters;
void add_undo_text_insert(cruiser* text, short pos, char const* chars);
void add_undo_text_delete(cruiser* text, short pos, short len, char const* chars);
// Keeps a text layer's settings (as the text code saved them) in the open frame.
void add_undo_text_parameters(cruiser* text, text_parameters const& saved);
struct text_curve_parameters;
// Keeps a text layer's path (as the text code saved it) in the open frame, which takes the block.
void add_undo_text_curve_parameters(cruiser* text, text_curve_parameters& saved);
// A membership record on a frame: `item` and the list position before it.
bool add_undo_membership(undo_stack_entry* frame, cruiser* item, queue* predecessor);

// True when the current document's top frame has this kind and menu text.
bool check_last_undo(short kind, short menu_text_id);

// The alerts of the savers.
constexpr short kAlertUndoOutOfMemory = 11;
constexpr short kAlertUndoPlaneCopy = 249;
