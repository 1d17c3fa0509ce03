/*
 * Builds reduced copies of a picture's cells and reads samples from them. Create measures the
 * levels and allocates one picture for level 1 upward, levels stacked top to bottom and cells side
 * by side; level 0 is the source itself, held by plain pointer, so it has to stay alive while the
 * pyramid is in use. Update then fills a cell level by level, four pixels averaged into one.
 * MipSample picks the nearest level and reads the source when there is no pyramid.
 */
#include "picture/pixels/Mip.h"

#include <algorithm>
#include <new>

#include "picture/model/Picture.h"
#include "picture/model/PictureWrap.h"
#include "picture/records/RectOps.h"
#include "picture/model/Sampling.h"

// Rounds up to a multiple of mask + 1, which holds only when `mask` is one less than a power of
// two: (5 + 1) & ~1 is 6, and 6 stays 6.
int BinaryRoundUp(int value, int mask) { return (value + mask) & ~mask; }

namespace {

constexpr int kPictureSizeLimit = 32767;  // picture sides are 16-bit

// floor(sum / 4) of each 8-bit channel of four pixels.
uint32_t truncated_average(const uint32_t* px) {
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = 0;
    for (int i = 0; i < 4; ++i) sum += (px[i] >> shift) & 0xFF;
    result |= (sum >> 2) << shift;
  }
  return result;
}

// Colours averaged by how opaque each pixel is; the opacity itself averaged.
uint32_t weighted_average(const uint32_t* px, bool alphaIsOpacity) {
  // With two opaque pixels of red 200 and two invisible ones, the invisible colours weigh nothing,
  // so red stays 200 instead of being dragged towards whatever the invisible pixels hold.
  uint32_t weight[4], total = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t alpha = px[i] >> 24;
    weight[i] = alphaIsOpacity ? alpha : 255 - alpha;
    total += weight[i];
  }
  // Four invisible pixels would divide by zero below; the result is black, invisible in whichever
  // meaning the top byte has.
  if (total == 0) return alphaIsOpacity ? 0u : 0xFF000000u;
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t sum = 0;
    for (int i = 0; i < 4; ++i) sum += weight[i] * ((px[i] >> shift) & 0xFF);
    result |= (sum / total) << shift;
  }
  const uint32_t alpha = alphaIsOpacity ? total >> 2 : 255 - (total >> 2);
  return result | (alpha << 24);
}

}  // namespace

void Mip::Destroy() {
  if (pyramid_) {
    // The wrap settings are registered under the picture's pointer, so they are dropped while that
    // pointer is still valid.
    forget_wrap(pyramid_);
    dispose_picture_scrap(pyramid_);
    pyramid_ = nullptr;
  }
  origins_.clear();
  origins_.shrink_to_fit();
  levels_ = 0;
}

void Mip::Create(picture* source, bool weighted, int columns, int rows) {
  Destroy();
  source_ = source;
  weighted_ = weighted;
  columns_ = columns;
  rows_ = rows;
  if (!source || source->width < 1 || source->height < 1) {
    source_ = nullptr;
    return;
  }
  // Integer division leaves a remainder outside every cell: a width of 100 in 3 columns gives
  // cells of 33, and column 99 belongs to none.
  if (columns_ < 1 || rows_ < 1 || source->width / columns_ < 1 || source->height / rows_ < 1)
    columns_ = rows_ = 1;

  int w = source->width / columns_, h = source->height / rows_;
  start_row_[0] = 0;
  cell_width_[0] = w;
  cell_height_[0] = h;
  exact_size_[0] = {w << 16, h << 16};
  levels_ = 1;
  // Rows are counted inside the pyramid picture, where level 1 comes first; level 0 takes no space
  // there.
  int nextRow = 0;
  while (levels_ < kMaxLevels && !(w == 1 && h == 1)) {
    // Odd sizes round up, so a side of 5 goes 3, 2, 1. With the extra pixel the stored cell sides
    // are 4, 3 and 2.
    w = BinaryRoundUp(w, 1) / 2;
    h = BinaryRoundUp(h, 1) / 2;
    const int i = levels_++;
    start_row_[i] = nextRow;
    cell_width_[i] = w + 1;
    cell_height_[i] = h + 1;
    // The unrounded size, shifted from level 0 rather than taken from the rounded one: a side of 5
    // is 2.5 at level 1. It bounds the reads when the next level is made.
    exact_size_[i] = {(cell_width_[0] << 16) >> i, (cell_height_[0] << 16) >> i};
    nextRow += h + 1;
  }
  if (levels_ < 2) return;

  const int cells = columns_ * rows_;
  const long pyramidWidth = long(cell_width_[1]) * cells;
  if (pyramidWidth > kPictureSizeLimit || nextRow > kPictureSizeLimit) {
    // With no levels and no pyramid, MipSample clamps to level 0 and goes on reading the source.
    levels_ = 0;  // a pyramid picture this size cannot be made
    return;
  }
  try {
    origins_.resize(static_cast<size_t>(cells));
  } catch (const std::bad_alloc&) {
    Destroy();
    return;
  }
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c)
      origins_[static_cast<size_t>(r * columns_ + c)] = {static_cast<int16_t>(r * cell_height_[0]),
                                                         static_cast<int16_t>(c * cell_width_[0])};
  pyramid_ = make_picture_scrap(static_cast<short>(nextRow), static_cast<short>(pyramidWidth), 0xFFFFFFFF);
  if (!pyramid_) {
    Destroy();
    return;
  }
  set_wrap(pyramid_, wrap_of(source));
}

// The list is empty when a cell is a single pixel or the pyramid could not be made; cell origins
// then read as (0, 0).
Mip::CellOrigin Mip::origin_of(int cell) const {
  if (cell < 0 || static_cast<size_t>(cell) >= origins_.size()) return {0, 0};
  return origins_[static_cast<size_t>(cell)];
}

bool Mip::alpha_is_opacity() const {
  // The pyramid keeps the source's meaning of alpha at every level, so the source decides it.
  if (!weighted_ || dynamic_cast<const canvas*>(source_)) return false;
  const auto* asLayer = dynamic_cast<const layer*>(source_);
  return asLayer && asLayer->mask_inverted;
}

// `changed` is in source coordinates and only decides whether the cell is touched; one changed
// pixel still recomputes the whole cell. Levels go upward because each reads the one below it.
void Mip::Update(const Rect* changed, int cell) {
  if (!pyramid_ || cell < 0 || cell >= columns_ * rows_) return;
  const CellOrigin origin = origin_of(cell);
  const Rect cellRect{origin.top, origin.left, static_cast<short>(origin.top + cell_height_[0]),
                      static_cast<short>(origin.left + cell_width_[0])};
  if (changed && !sect_rect(cellRect, *changed, nullptr)) return;
  std::vector<uint32_t> row;
  for (int level = 1; level < levels_; ++level) compute_mip_level(cell, level, row);
}

void Mip::UpdateAll(const Rect* changed) {
  for (int cell = 0; cell < columns_ * rows_; ++cell) Update(changed, cell);
}

void Mip::compute_mip_level(int cell, int level, std::vector<uint32_t>& row) {
  const int from = level - 1;
  // Level 1 is reduced from the source, where cells lie in a grid; later levels come from the
  // pyramid, where they lie in one row, hence the two ways to find the corner.
  picture* src = from == 0 ? source_ : pyramid_;
  const CellOrigin origin = origin_of(cell);
  const int srcTop = from == 0 ? origin.top : start_row_[from];
  const int srcLeft = from == 0 ? origin.left : cell * cell_width_[from];
  const int dstTop = start_row_[level], dstLeft = cell * cell_width_[level];
  const int width = cell_width_[level], height = cell_height_[level];

  // The wrap shift is given in level-0 pixels, so it halves with every level along with the
  // picture.
  const long shift = (long(wrap_of(src).shift) * 65536) >> from;
  // Limits the four reads to this cell at its exact size, which keeps neighbouring cells out of
  // the average.
  const FixRect bounds{srcLeft << 16, srcTop << 16, (srcLeft << 16) + exact_size_[from].h,
                       (srcTop << 16) + exact_size_[from].v};
  const bool opacity = alpha_is_opacity();
  row.assign(static_cast<size_t>(width), 0);
  for (int j = 0; j < height; ++j) {
    // One step here is two pixels on the level below, and the width includes the extra column.
    for (int k = 0; k < width; ++k) {
      uint32_t px[4];
      pb_get_tmap_neighborhood(src, kColourPlane, (long(srcLeft + 2 * k) << 16) + 0x8000,
                               (long(srcTop + 2 * j) << 16) + 0x8000, px, px + 2, nullptr, nullptr, &bounds,
                               shift);
      row[static_cast<size_t>(k)] = weighted_ ? weighted_average(px, opacity) : truncated_average(px);
    }
    RIP_pb_put(pyramid_->plane(kColourPlane), dstTop + j, dstLeft, width, row.data());
  }
}

uint32_t Mip::MipSample(long x, long y, long level, int cell) {
  if (!source_ || cell < 0 || cell >= columns_ * rows_) return 0;
  // Without levels this would be -1, an invalid upper end for the clamp.
  const int last = std::max(levels_ - 1, 0);
  // Adding a half rounds to the nearest level: 1.5 (0x18000) becomes 2, and 1.25 (0x14000) becomes
  // 1.
  const int n = static_cast<int>(std::clamp<long>((level + 0x8000) >> 16, 0, last));
  clip_pixel_coords(source_, x, y, nullptr, 0);
  if (n == 0 || !pyramid_) {
    const CellOrigin origin = origin_of(cell);
    return pb_get_tmap_alpha(source_, x + 0x8000 + (long(origin.left) << 16),
                             y + 0x8000 + (long(origin.top) << 16));
  }
  return pb_get_tmap_alpha(pyramid_, (x >> n) + 0x8000 + (long(cell * cell_width_[n]) << 16),
                           (y >> n) + 0x8000 + (long(start_row_[n]) << 16));
}
