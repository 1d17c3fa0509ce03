#include "picture/model/LayerMask.h"

#include <algorithm>
#include <new>
#include <vector>

#include "picture/model/Cruiser.h"

bool layer_mask::Create(Rect const& full, uint8_t fill_byte) {
  full_rect = full;
  fill = fill_byte;
  int w = full.right - full.left, h = full.bottom - full.top;
  if (w < 1 || h < 1) return false;
  uint32_t word = uint32_t(fill_byte) * 0x01010101u;
  picture_database::new_database(mask, nullptr, short((w + 3) / 4), short(h), word, kTileDataColour, false, 0,
                                 0);
  return mask.valid();
}

void dispose_layer_mask(cruiser* item) {
  if (!item || !item->layer_mask) return;
  item->layer_mask->mask.dispose();
  delete item->layer_mask;
  item->layer_mask = nullptr;
}

bool copy_layer_mask(cruiser* from, cruiser* to, Rect r) {
  if (!to) return false;
  dispose_layer_mask(to);
  if (!from || !from->layer_mask) return false;
  layer_mask const& src = *from->layer_mask;
  auto* copy = new (std::nothrow) layer_mask;
  if (!copy) return false;
  if (!copy->Create(r, src.fill)) {
    delete copy;
    return false;
  }
  copy->enabled = src.enabled;
  copy->inverted = src.inverted;
  copy->type = src.type;
  // Copy the bytes that both rectangles share, row by row.
  Rect s = src.full_rect;
  int top = std::max(s.top, r.top), bottom = std::min(s.bottom, r.bottom);
  int left = std::max(s.left, r.left), right = std::min(s.right, r.right);
  if (left < right && src.mask.valid()) {
    std::vector<uint8_t> row(size_t(right - left));
    for (int v = top; v < bottom; ++v) {
      src.mask->pb_get_mask_packed(v - s.top, left - s.left, right - left, row.data(), false);
      copy->mask->pb_put_mask_packed(v - r.top, left - r.left, right - left, row.data());
    }
  }
  to->layer_mask = copy;
  return true;
}
