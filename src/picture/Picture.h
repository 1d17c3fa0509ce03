// The picture model's records that the layer tree and its compositors work on: a picture with its
// five planes, the floating layer with its composite settings, and the document (canvas).
#pragma once

#include <cstdint>

#include "picture/Cruiser.h"
#include "raster/PictureDatabase.h"

class DigitalWet;
class CEmap;
struct undo_stack_entry;

// Plane numbers of the point readers and writers. Number 2 is the document's selected mask
// channel, which is not a plane of the picture.
enum PictureLayerType : short {
  kColourPlane = 0,
  kMaskPlane = 1,
  kSelectedMaskChannel = 2,
  kWetPlane = 3,
  kDepthPlane = 4,
};

class picture : public cruiser_group {
 public:
  picture();
  // Planes and frisket lists are owned; a picture is duplicated by the layer commands, not copied.
  picture(picture const&) = delete;
  picture& operator=(picture const&) = delete;
  ~picture() override;
  void Dispose() override;

  // The plane of a plane number; none for the selected mask channel and unknown numbers.
  picture_database* plane_handle(PictureLayerType t);
  picture_database const* plane_handle(PictureLayerType t) const;
  bool plane_valid(PictureLayerType t) const {
    auto const* h = plane_handle(t);
    return h && h->valid();
  }
  IPictureDatabase* plane(PictureLayerType t) const {
    auto const* h = plane_handle(t);
    return h ? static_cast<IPictureDatabase*>(*h) : nullptr;
  }

  short height = 0;
  short width = 0;
  picture_database color_db;
  picture_database mask_db;
  picture_database wet_db;
  picture_database depth_db;
  picture_database marker_wet_db;     // wet paint of marker brushes; no plane number
  DigitalWet* digital_wet = nullptr;  // none when the picture has no wet paint
  bool floating_picture = false;
  short content_h = 0;
  short content_v = 0;
  queue friskets;  // the frisket list
  Rect frisket_rect{0, 0, 0, 0};
  bool feather = false;
  int32_t feather_amount = 0;
  short resolution = 72;
  bool changed = false;
};

class layer : public picture {
 public:
  layer() = default;

  uint16_t opacity = 65535;
  short layer_composite_method = 0;
  short depth_method = 0;
  uint8_t use_mask = 0;
  uint8_t mask_inverted = 0;
  uint8_t background_mask = 0;
  uint8_t background_inverted = 0;
  bool painted_mask = false;
};

class canvas : public picture {
 public:
  canvas();
  ~canvas() override;

  void InvalidateEmbeddedCloneSource() { embedded_clone_source_valid = false; }

  cruiser* current_layer = nullptr;  // none when the document itself is active
  bool layers_changed = false;
  bool doc_changed = false;
  Rect selection_rect{0, 0, 0, 0};
  bool layer_drag = false;
  bool layer_drag_copy = false;
  bool impasto_shown = false;
  CEmap* lighting = nullptr;  // the impasto lighting, none when absent
  bool embedded_clone_source_valid = true;
  queue undo_list;              // undo frames, newest first
  queue redo_list;              // redo frames, the most recently undone first
  uint8_t undo_suspended = 0;   // no frame may be opened while set
  int32_t meta_undo_group = 0;  // the step frames opened now join; 0 = none
  int32_t getMetaUndoGroup() const { return meta_undo_group; }
  void setMetaUndoGroup(int32_t g) { meta_undo_group = g; }
  short flo_list_scroll = 0;

  // The current document.
  static canvas* main_buffer;
};

// Makes `l` a picture of the given size with a colour plane filled with `fill`; none (and `l`
// disposed of) for a size below 1 or when the plane cannot be made.
layer* make_picture_scrap(layer* l, short height, short width, uint32_t fill);
layer* make_picture_scrap(short height, short width, uint32_t fill);
// Gives a picture a plane of its own size (depth and wet planes of tests and media layers).
bool make_picture_plane(picture* p, PictureLayerType t, uint32_t fill, tile_data_type type);
void dispose_picture(picture* p);
void dispose_picture_scrap(picture* p);
