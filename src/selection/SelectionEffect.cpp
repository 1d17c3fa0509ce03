#include "selection/SelectionEffect.h"

#include <algorithm>

#include "picture/model/Canvas.h"
#include "selection/FloaterSelection.h"

namespace {
void set(bool* flag, bool value) {
  if (flag) *flag = value;
}
}  // namespace

// Not built yet: a current layer's own area (effects on the layer alone).
void is_selection_effect(canvas* doc, bool* any, bool* on_layer, bool* rectangular, bool* whole, bool) {
  set(any, false);
  set(on_layer, false);
  set(rectangular, false);
  set(whole, false);
  if (!doc || doc->height < 1 || doc->width < 1) return;
  set(on_layer, is_floating(doc));
  bool is_rect = false;
  Rect area{0, 0, doc->height, doc->width};
  if (is_selection(doc, &is_rect)) {
    Rect const& s = doc->selection_bounds;
    area = Rect{std::max<short>(s.top, 0), std::max<short>(s.left, 0), std::min(s.bottom, doc->height),
                std::min(s.right, doc->width)};
    set(rectangular, is_rect);
  } else {
    set(whole, true);
  }
  doc->effect_rect = area;
  set(any, area.bottom > area.top && area.right > area.left);
}
