#include "effects/focus/BlurModes.h"

#include <algorithm>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"

namespace effects {

BlurModes blur_modes(picture* pic) {
  BlurModes m;
  canvas* doc = canvas::main_buffer;
  if (doc && in_mask_mode(doc) && doc->selected_mask) {
    m.mask_editing = true;
    m.mask = doc->selected_mask->mask;
    return m;
  }
  const bool preserve = effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
  auto* l = dynamic_cast<layer*>(pic);
  m.coverage = l && !pic->is_document && l->floating && !preserve && l->use_mask;
  m.inverted = m.coverage && l->mask_inverted;
  return m;
}

void read_bounded_row(picture* pic, const Rect& bounds, short y, short left, short count, uint32_t* row) {
  if (count <= 0) return;
  const bool outside_rows = y < bounds.top || y >= bounds.bottom;
  const short ry = std::clamp<short>(y, bounds.top, short(bounds.bottom - 1));
  const short from = std::max(left, bounds.left), to = std::min<short>(short(left + count), bounds.right);
  if (to <= from) {
    uint32_t edge = 0;
    pic->color_db->pb_get(ry, left < bounds.left ? bounds.left : short(bounds.right - 1), 1, &edge);
    std::fill_n(row, count, edge | 0xFF000000u);
    return;
  }
  pic->color_db->pb_get(ry, from, short(to - from), row + (from - left));
  if (outside_rows)
    for (short i = short(from - left); i < to - left; ++i) row[i] |= 0xFF000000u;
  std::fill(row, row + (from - left), row[from - left] | 0xFF000000u);
  std::fill(row + (to - left), row + count, row[to - left - 1] | 0xFF000000u);
}

}  // namespace effects
