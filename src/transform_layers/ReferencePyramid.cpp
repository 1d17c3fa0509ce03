// The pyramid of a reference layer's source and the level a layer renders from.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "transform/ReferenceMapping.h"
#include "transform_layers/ReferenceLayers.h"

namespace {

constexpr int kLevelLimit = 121;  // levels are made while the last has this many rows or columns

// One output pixel: every byte the rounded mean of its 2 x 2 block.
uint32_t reduce_block(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Adding 2 before dividing by 4 rounds to nearest: bytes 1, 2, 2, 2 sum to 7, and 9 / 4 gives
    // 2. The largest result is 1022 / 4 = 255, so no byte spills into the next.
    uint32_t const sum =
        ((a >> shift) & 255) + ((b >> shift) & 255) + ((c >> shift) & 255) + ((d >> shift) & 255);
    out |= ((sum + 2) / 4) << shift;
  }
  return out;
}

// The level-0 area of a source: its bounds, or its whole store for a picture without bounds.
Rect source_area(picture const* source) {
  Rect const& b = source->bounds;
  if (b.right > b.left && b.bottom > b.top) return b;
  return Rect{short(source->origin_v), short(source->origin_h), short(source->origin_v + source->height),
              short(source->origin_h + source->width)};
}

// Reads `count` pixels of row `y` of a level (level 0 through its position, bounds first).
void read_level_row(picture* p, Rect const& area, bool level0, int y, int count, uint32_t* row) {
  // Level 0 keeps its place in the document, so area coordinates become store coordinates: with a
  // top of 30 and an origin of 20, row 0 is store row 10. The levels made here begin at row and
  // column 0.
  IPictureDatabase* db = p->plane(kColourPlane);
  if (level0) db->pb_get(area.top - p->origin_v + y, area.left - p->origin_h, count, row);
  else db->pb_get(y, 0, count, row);
}

}  // namespace

// Takes no reference on the source. The caller must add one if it keeps the pyramid, because
// dispose_pyramid releases level 0 along with the rest.
pyramid* multi_res_image(picture* source) {
  if (!source || !source->plane_valid(kColourPlane)) return nullptr;
  Rect const area = source_area(source);
  int const columns0 = area.right - area.left, rows0 = area.bottom - area.top;
  if (columns0 < 1 || rows0 < 1) return nullptr;
  // A false answer from Allow makes the step fail just as a lack of memory would, here and at the
  // other allocations.
  if (!transform_faults().Allow()) return nullptr;
  auto* levels = new (std::nothrow) pyramid;
  if (!levels) return nullptr;
  // Rounds an odd width up, 5 to 6, leaving room for the repeated last column. Later levels are
  // narrower, so the same buffers serve them all.
  size_t const even = size_t(columns0 + 1) & ~size_t(1);
  std::vector<uint32_t> upper, lower, out;
  try {
    if (!transform_faults().Allow()) throw std::bad_alloc();
    upper.resize(even);
    lower.resize(even);
    out.resize(even / 2);
  } catch (std::bad_alloc const&) {
    delete levels;
    return nullptr;
  }
  levels->level[0] = source;
  levels->rows[0] = short(rows0);
  levels->columns[0] = short(columns0);
  levels->levels = 1;
  unsigned char title[256] = {};
  GetIndexString(title, 1, kPyramidProgressEntry);
  std::string const name(reinterpret_cast<char const*>(title + 1), title[0]);
  host_progress_start(name.c_str());
  // Each level has about a quarter of the pixels of the one before, so its share of the progress
  // is a quarter too: 0.75, 0.1875 and so on, which together approach 1.
  double done = 0, share = 0.75;
  while (levels->levels < pyramid::kMaxLevels) {
    int const last = levels->levels - 1;
    int const rows = levels->rows[last], columns = levels->columns[last];
    // Both sides must be below the limit to stop. A source of 480 x 320 gives 240 x 160, then 120
    // x 80, and ends with three levels.
    if (rows < kLevelLimit && columns < kLevelLimit) break;
    // Rounded up, so the last row or column of an odd size keeps a pixel of its own: 5 becomes 3.
    int const next_rows = (rows + 1) / 2, next_columns = (columns + 1) / 2;
    layer* next = transform_faults().Allow()
                      ? make_picture_scrap(short(next_rows), short(next_columns), 0xFF000000)
                      : nullptr;
    // The levels finished so far still make a usable pyramid, level 0 alone included.
    if (!next) break;
    picture* from = levels->level[last];
    for (int r = 0; r < rows; r += 2) {
      read_level_row(from, area, last == 0, r, columns, upper.data());
      // With an odd number of rows the last one is paired with itself.
      read_level_row(from, area, last == 0, std::min(r + 1, rows - 1), columns, lower.data());
      if (columns & 1) {
        upper[size_t(columns)] = upper[size_t(columns) - 1];
        lower[size_t(columns)] = lower[size_t(columns) - 1];
      }
      for (int i = 0; i < next_columns; ++i)
        out[size_t(i)] = reduce_block(upper[size_t(2 * i)], upper[size_t(2 * i + 1)], lower[size_t(2 * i)],
                                      lower[size_t(2 * i + 1)]);
      next->plane(kColourPlane)->pb_put(r / 2, 0, next_columns, out.data());
      host_progress_report(float(done + share * double(r + 2) / rows));
    }
    done += share;
    share /= 4;
    levels->level[last + 1] = next;
    levels->rows[last + 1] = short(next_rows);
    levels->columns[last + 1] = short(next_columns);
    // Counted only once its pixels and size are in place, since the next round reads from the last
    // counted level.
    ++levels->levels;
  }
  host_progress_done();
  // This one reference belongs to the caller.
  levels->references = 1;
  return levels;
}

void dispose_pyramid(pyramid* levels) {
  if (!levels) return;
  if (--levels->references > 0) return;
  dispose_picture(levels->level[0]);
  for (int i = 1; i < levels->levels; ++i) dispose_picture(levels->level[i]);
  delete levels;
}

bool share_pyramid(pyramid* levels) {
  if (!levels) return false;
  ++levels->references;
  return true;
}

// Doubles the forward scale level by level, then goes back one, so the source is still drawn
// reduced. At scale 0.25 (16384) the lengths reach 65536 after two doublings; stepping back gives
// level 1, drawn at 0.5.
int choose_pyramid_level(pyramid const* levels, ref_trans* t) {
  if (!levels || levels->levels < 1) return 0;
  auto length = [](int32_t x, int32_t y) { return int32_t(std::lround(std::hypot(double(x), double(y)))); };
  // Lengths of the images of the x and y unit vectors, which measure the scale along each axis
  // even under rotation; 65536 is full size.
  int64_t l1 = length(t->forwards_xx, t->forwards_yx), l2 = length(t->forwards_xy, t->forwards_yy);
  int i = 0;
  // Both axes must be reduced: a layer squeezed in one direction only stays on level 0 and keeps
  // its detail in the other.
  while (i < levels->levels - 1 && l1 < 65536 && l2 < 65536) {
    t->forwards_xx *= 2;
    t->forwards_xy *= 2;
    t->forwards_yx *= 2;
    t->forwards_yy *= 2;
    // The backward matrix is the inverse of the forward one, so it is halved wherever that is
    // doubled.
    t->backwards_xx >>= 1;
    t->backwards_xy >>= 1;
    t->backwards_yx >>= 1;
    t->backwards_yy >>= 1;
    l1 *= 2;
    l2 *= 2;
    ++i;
  }
  if (i > 0) {
    t->forwards_xx /= 2;
    t->forwards_xy /= 2;
    t->forwards_yx /= 2;
    t->forwards_yy /= 2;
    t->backwards_xx *= 2;
    t->backwards_xy *= 2;
    t->backwards_yx *= 2;
    t->backwards_yy *= 2;
    --i;
  }
  return i;
}
