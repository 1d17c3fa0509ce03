// What undo and redo need of the subsystems above the picture model: the selection engine's mask
// and frisket calls, the text, mosaic, plug-in and grid hooks, and the document window's redraw.
// Each subsystem installs its entries at start-up; an entry not installed is simply not called
// (copying friskets then saves no selection paths).
#pragma once

#include <cstdint>
#include <vector>

#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class canvas;
class picture;
class cruiser;
struct user_mask;
struct undo_stack_entry;

struct UndoHooks {
  // Selection engine.
  queue* (*mask_channels)(canvas* doc) = nullptr;  // the document's mask channel list
  bool (*copy_frisket_queue)(queue const* from, queue* to) = nullptr;
  void (*free_frisket_queue)(queue* q) = nullptr;
  void (*rerender_friskets)(picture* p) = nullptr;  // into its frisket bounds
  void (*redo_fri_list)() = nullptr;
  void (*fri_reset)(bool) = nullptr;
  Rect* (*rubber_band_rect)() = nullptr;  // the last rubber-band rectangle
  // Text layers: a frame was opened (false) or is being reversed.
  void (*text_undo_hook)(undo_stack_entry* frame, bool redo) = nullptr;
  // Mosaics (a tile is the mosaic code's record), plug-in layers and grids.
  void (*rerender_mosaic_rect)(picture* p, Rect const& r) = nullptr;
  Rect (*mosaic_tile_bounds)(queue const* tile) = nullptr;
  void (*free_mosaic_tile)(queue* tile) = nullptr;
  void (*pf_render)(cruiser* plugin_layer, Rect const& r) = nullptr;
  void (*update_grid_controls)(bool) = nullptr;
  // A mosaic tile's colour attributes exchanged with a saved copy; the document's grout colour
  // changed (the whole mosaic renders again).
  void (*swap_mosaic_colours)(queue* tile, uint32_t* attributes) = nullptr;
  void (*rerender_mosaic)(picture* p) = nullptr;
  // The document's mosaic exchanged with a packed copy (a resize undone or redone).
  void (*swap_mosaic_chunk)(canvas* doc, std::vector<std::uint8_t>& packed) = nullptr;
  // Layer masks made from and applied to a layer's transparency.
  void (*apply_layer_mask)(cruiser* item) = nullptr;
  void (*new_layer_mask_from_trans)(cruiser* item) = nullptr;
  // Shapes: an attribute record exchanged with its shape (the shape library knows the words),
  // a fixed-point move of a shape's points or a text's placement, the bounds recomputed.
  void (*swap_shape_attributes)(struct undo_shape_attr* rec) = nullptr;
  void (*swap_shape_data)(struct undo_shape_data* rec) = nullptr;  // the point handle and words
  void (*shape_trans_fixed)(cruiser* shape, int32_t dh, int32_t dv) = nullptr;
  // A canvas size taken back or done again: the picture's stores and size are exchanged already;
  // moves what lives in its coordinates (paths, annotations; for the document its layers and
  // selection) by the margins left (dh) and top (dv).
  void (*canvas_size_picture_translate)(picture* p, short dh, short dv, bool document) = nullptr;
  // A reference layer redraws from its changed transform.
  void (*redo_reference)(cruiser* item) = nullptr;
  // A plug-in layer's pack data was exchanged by the record: the plug-in undoes (redo false) or
  // redoes its private state.
  void (*pf_private_undo)(struct undo_record* rec, bool redo) = nullptr;
  // Text records of an operations frame, applied by the text code (undoing: last to first).
  void (*text_record)(struct undo_record* rec, bool undoing) = nullptr;
  void (*draw_picture)(canvas* doc) = nullptr;
  void (*inval_marquee_bits)(canvas* doc) = nullptr;
  void (*clone_source_changed)(canvas* doc) = nullptr;
  void (*undo_paste_enables)() = nullptr;  // Edit menu texts
  void (*update_cut_copy_paste_state)() = nullptr;
  // Underpainting of the auto-painting code.
  void (*reset_underpainting)() = nullptr;
  void (*apply_underpainting)() = nullptr;
};

UndoHooks& undo_hooks();
