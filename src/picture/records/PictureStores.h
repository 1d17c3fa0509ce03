// Where the picture factories get their stores. Every colour store of a new picture, layer or
// document, and the store of a document's new size, comes through here, so that a store refused
// for want of memory can be produced on purpose (tests install a refusing maker with ScopedHook).
#pragma once

#include "raster/tiles/PictureDatabase.h"

struct PictureStoreMaker {
  // A new store of w x h filled with `fill`; false (the handle empty) when none can be had.
  bool (*fresh)(picture_database& d, picture* owner, short w, short h, uint32_t fill, tile_data_type type,
                bool flag) = nullptr;
  // A new store of w x h modelled on `model` (fill, type and range).
  bool (*like)(picture_database& d, picture* owner, short w, short h, picture_database& model) = nullptr;
};

// The one table of the process; its makers start as the raster engine's.
PictureStoreMaker& picture_store_maker();

bool new_picture_store(picture_database& d, picture* owner, short w, short h, uint32_t fill,
                       tile_data_type type, bool flag);
bool new_picture_store_like(picture_database& d, picture* owner, short w, short h, picture_database& model);
