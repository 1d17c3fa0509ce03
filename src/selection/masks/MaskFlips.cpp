/*
 * Mirrors a channel in place by reading and writing whole lines through the mask store, at the
 * size of canvas::main_buffer. Without a channel, a document or a valid store nothing happens.
 */
#include "selection/masks/MaskFlips.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "picture/model/Picture.h"
#include "selection/masks/MaskStore.h"

namespace {
constexpr short kTopByte = 3;
}

void user_mask_flip_horizontal(user_mask* m) {
  canvas* doc = canvas::main_buffer;
  if (!m || !doc || !m->database.valid()) return;
  // Holds at least one value, so data() has storage even at width 0; only doc->width values are
  // reversed.
  std::vector<uint32_t> row(size_t(std::max<short>(doc->width, 1)));
  for (short y = 0; y < doc->height; ++y) {
    get_mask_span(m, y, 0, doc->width, row.data(), kTopByte);
    std::reverse(row.begin(), row.begin() + doc->width);
    put_mask_span(m, y, 0, doc->width, row.data(), kTopByte);
  }
}

void user_mask_flip_vertical(user_mask* m) {
  canvas* doc = canvas::main_buffer;
  if (!m || !doc || !m->database.valid()) return;
  std::vector<uint32_t> upper(size_t(std::max<short>(doc->width, 1))), lower(upper.size());
  for (short top = 0, bottom = short(doc->height - 1); top < bottom; ++top, --bottom) {
    get_mask_span(m, top, 0, doc->width, upper.data(), kTopByte);
    get_mask_span(m, bottom, 0, doc->width, lower.data(), kTopByte);
    put_mask_span(m, top, 0, doc->width, lower.data(), kTopByte);
    put_mask_span(m, bottom, 0, doc->width, upper.data(), kTopByte);
  }
}
