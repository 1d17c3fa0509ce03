// The image hose's row work: item pixels mixed towards the background colour or turned into mask
// values, mask rows combined, pixels blended into a layer's transparency.
#pragma once

#include <cstdint>

class IPictureDatabase;

namespace hose_rows {

struct Compositing {
  bool by_opacity = false;    // else by maximum
  bool grain_varies = false;  // item colours are first mixed towards the background colour
};

// Each item colour mixed from the brush state's background colour by its grain; alpha kept.
void mix_towards_background(uint32_t* item, int count);
// Each item pixel's low byte becomes its luminance, stretched about the background's when grain
// varies.
void to_luminance(uint32_t* item, int count, const Compositing& how);
// Combines item values (low bytes) into mask bytes by the item pixels' opacity.
void combine_mask(uint8_t* mask, const uint32_t* item, int count, const Compositing& how);
// Paints an item pixel into a layer pixel whose top byte is its transparency; `selection` is the
// pixel's selection value, `mode` the brush state's selection mode.
void blend_into_layer(uint32_t& pixel, uint32_t item, int selection, int mode);
// An item pixel's colour into a picture pixel through the selection (modes 2 and 3), the picture
// pixel's top byte kept.
void blend_through_selection(uint32_t& pixel, uint32_t item, int selection, int mode);

// A row of mask bytes of a packed mask store, read into a word buffer and written back whole.
class MaskRow {
 public:
  MaskRow(IPictureDatabase* store, short row, short first, short count, uint32_t* words);
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(words_) + offset_; }
  void put();

 private:
  IPictureDatabase* store_;
  short row_, first_word_, words_count_;
  int offset_;
  uint32_t* words_;
};

}  // namespace hose_rows
