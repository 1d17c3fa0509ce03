// The mask records of a document: the kinds of its mask list rows, and the mask channel with its
// packed 8-bit store (four mask bytes to a 32-bit store pixel). A picture keeps its channels in a
// queue; the layer mask (LayerMask.h) derives from the channel.
#pragma once

#include <cstdint>

#include "raster/tiles/PictureDatabase.h"
#include "raster/Queue.h"

// The kind of a mask list row; the same numbers are the mask kind of every mask script token.
enum mask_type : uint8_t {
  kMaskCanvas = 0,       // the document's image and its selection
  kMaskFloater = 1,      // a layer's own transparency shown as a mask
  kMaskUser = 2,         // a mask channel of the document
  kMaskFloaterUser = 3,  // a mask channel of the current layer
  kMaskLayer = 4,        // the current layer's layer mask
};
constexpr int kMaskTypeCount = 5;

// Rows of these kinds stand for a mask with a store of its own, which strokes can paint into.
constexpr bool mask_type_has_store(int type) { return type >= kMaskUser && type <= kMaskLayer; }

// A name field: a length byte and up to 63 bytes.
constexpr int kMaskNameMax = 63;

struct user_mask : queue {
  user_mask() { next = prev = nullptr; }
  // 0: each byte is the amount of selection (255 fully selected); 1: its complement, the sense of
  // the document's own mask byte.
  uint8_t viewMasked = 0;
  uint8_t visible = 0;
  uint16_t opacity = 32768;                   // of the display colour, 65535 opaque
  unsigned char name[kMaskNameMax + 1] = {};  // length-prefixed
  uint32_t color = 0xFFFF0000;                // display colour 0xAARRGGBB
  picture_database database;                  // packed: width (w + 3) / 4 store pixels
};

// The width in store pixels of a packed mask store for a width in mask values.
constexpr short packed_mask_width(short width) { return short((width + 3) / 4); }
