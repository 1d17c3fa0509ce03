#include "raster/tiles/RowBand.h"

#include <algorithm>
#include <new>

#include "raster/tiles/PictureDatabase.h"
#include "raster/RasterTypes.h"

RowBand::RowBand(IPictureDatabase* db, int top, int left, int width)
    : db_(db), left_(left), width_(std::max(0, width)), top_(top) {
  try {
    spare_.assign(std::size_t(width_), 0);
    if (width_ > 0) band_ = std::make_unique_for_overwrite<std::uint32_t[]>(std::size_t(width_) * kTileSide);
  } catch (std::bad_alloc const&) {
    band_.reset();  // rows are put one by one
  }
}

RowBand::~RowBand() { Flush(); }

std::uint32_t* RowBand::Buffer(int v) {
  if (band_ && v == top_ + rows_) return band_.get() + std::size_t(rows_) * std::size_t(width_);
  return spare_.size() == std::size_t(width_) ? spare_.data() : nullptr;
}

bool RowBand::Put(int v, std::uint32_t const* pixels) {
  if (!db_) return false;
  if (!band_ || v != top_ + rows_) {
    bool const put = Flush();
    top_ = v + 1;
    return db_->pb_put(v, left_, width_, pixels) && put;
  }
  std::uint32_t* const slot = band_.get() + std::size_t(rows_) * std::size_t(width_);
  if (pixels != slot) std::copy_n(pixels, width_, slot);
  ++rows_;
  // A band ends on the plane's tile rows, so that it can cover its tiles whole.
  int const next = top_ + rows_;
  if (next % kTileSide == 0 || rows_ == kTileSide) return Flush();
  return true;
}

bool RowBand::Flush() {
  if (rows_ == 0) return true;
  Rect const r{short(top_), short(left_), short(top_ + rows_), short(left_ + width_)};
  top_ += rows_;
  rows_ = 0;
  return db_ && db_->pb_put_rect(&r, band_.get());
}
