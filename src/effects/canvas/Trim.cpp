/*
 * Cuts an image layer down to its visible pixels. trim_proc walks groups down to single layers,
 * and trim_item uses a Coverage to count the empty rows and columns on each side. The counts go to
 * the canvas-size routine as negative amounts.
 */
#include "effects/canvas/Trim.h"

#include "effects/canvas/CanvasSize.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"

namespace {

// A layer pixel whose mask byte is 255 shows nothing.
constexpr uint32_t kEmptyMask = 0xFFu;

struct Extent {
  short height, width;
};

class Coverage {
 public:
  explicit Coverage(layer* l)
      : l_(l),
        top_(short(l->bounds.top - l->origin_v)),
        left_(short(l->bounds.left - l->origin_h)),
        size_{short(l->bounds.bottom - l->bounds.top), short(l->bounds.right - l->bounds.left)} {}
  Extent size() const { return size_; }
  bool Covered(short x, short y) const {
    return (l_->color_db->GetPixel(top_ + y, left_ + x) >> 24) != kEmptyMask;
  }
  bool RowCovered(short y) const {
    for (short x = 0; x < size_.width; ++x)
      if (Covered(x, y)) return true;
    return false;
  }
  bool ColumnCovered(short x) const {
    for (short y = 0; y < size_.height; ++y)
      if (Covered(x, y)) return true;
    return false;
  }

 private:
  layer* l_;
  // Offset of the bounds inside the pixel store: bounds.top 30 with origin_v 20 starts reading at
  // store row 10.
  short top_, left_;
  Extent size_;
};

}  // namespace

void trim_item(layer* item) {
  if (!item || !kind_of(item).real_picture || item->floating || !item->color_db.valid()) return;
  Coverage const c(item);
  Extent const e = c.size();
  short t = 0;
  while (t < e.height && !c.RowCovered(t)) ++t;
  // A layer with no covered pixel leaves here, so the three unbounded scans below are sure to
  // stop.
  if (t == e.height) return;
  short b = 0, l = 0, r = 0;
  while (!c.RowCovered(short(e.height - 1 - b))) ++b;
  while (!c.ColumnCovered(l)) ++l;
  while (!c.ColumnCovered(short(e.width - 1 - r))) ++r;
  if (t == 0 && b == 0 && l == 0 && r == 0) return;
  // With height 10 and covered rows 2 to 6, t is 2 and b is 3, so 5 rows remain.
  do_canvas_size_on_floater(item, short(-t), short(-l), short(-b), short(-r));
}

void trim_proc(cruiser* item) {
  if (!item) return;
  if (!kind_of(item).group) {
    if (kind_of(item).real_picture) trim_item(static_cast<layer*>(item));
    return;
  }
  cruiser_group* group = as_group(item);
  for (queue* q = group->members.next; q != &group->members; q = q->next) trim_proc(static_cast<cruiser*>(q));
  // Comes after the loop because the group's rectangle follows from its members' trimmed ones.
  compute_group_rect(group);
}
