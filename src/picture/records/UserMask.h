// A mask entry as the picture model stores it: a document's mask channel, a floater mask or a
// layer mask's entry, each with its packed 8-bit plane (four mask bytes to a word). The selection
// engine keeps the lists of them; undo frames point at them and own removed ones.
#pragma once

#include <cstdint>

#include "raster/PictureDatabase.h"
#include "raster/Queue.h"

class cruiser;
class layer_mask;

enum UserMaskType : uint8_t { kMaskChannel = 2, kFloaterMask = 3, kLayerMaskEntry = 4 };

struct user_mask : queue {
  user_mask() { next = prev = nullptr; }
  uint8_t type = kMaskChannel;
  picture_database mask;       // packed: width (w + 3) / 4 words
  cruiser* owner = nullptr;    // the layer of a floater mask or layer mask
  ::layer_mask* lm = nullptr;  // the layer mask behind a layer-mask entry
  uint8_t attr_flag = 0;       // inverted
  uint16_t attr_word = 0;
  uint32_t attr_long = 0;
  unsigned char attr_name[64] = {};  // length-prefixed
  // How the display shows a mask channel: shown at all, and the overlay's colour and opacity
  // (0x8000 one half).
  uint8_t visible = 0;
  uint32_t overlay_colour = 0x00FF0000;
  uint16_t overlay_opacity = 0x8000;
};

// The width in words of a packed mask plane for a width in mask pixels.
constexpr short packed_mask_width(short width) { return short((width + 3) / 4); }
