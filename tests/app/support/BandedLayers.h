#pragma once
// Image layers of colour bands for the program tests that move, copy and transform layers: opaque
// over a rectangle in 20-pixel bands of two colours darkening downwards, transparent elsewhere, and
// the pixels of a layer's bounds read back for comparison.

#include <cstdint>
#include <vector>

#include "picture/commands/LayerBounds.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerCreate.h"

namespace bandedlayers {

// A new layer the size of the document, painted over `area`; null when none could be made.
inline layer* Add(canvas* doc, Rect const& area) {
  layer* l = create_floater(doc, 0, 0, doc->width, doc->height, false, false, kNewLayerFill, true);
  if (!l) return nullptr;
  for (int y = area.top; y < area.bottom; ++y) {
    std::vector<uint32_t> row;
    for (int x = area.left; x < area.right; ++x)
      row.push_back(((x - area.left) / 20 % 2 ? 0x00D04020u : 0x002050C0u) | uint32_t((y - area.top) * 2)
                                                                                 << 8);
    l->color_db->pb_put(y - l->origin_v, area.left - l->origin_h, area.right - area.left, row.data());
  }
  recompute_mask_bounds(l, false);
  return l;
}

// The layer's pixels over its bounds, row by row.
inline std::vector<uint32_t> Pixels(picture* l) {
  std::vector<uint32_t> out;
  for (int y = l->bounds.top; y < l->bounds.bottom; ++y)
    for (int x = l->bounds.left; x < l->bounds.right; ++x)
      out.push_back(l->color_db->GetPixel(y - l->origin_v, x - l->origin_h));
  return out;
}

}  // namespace bandedlayers
