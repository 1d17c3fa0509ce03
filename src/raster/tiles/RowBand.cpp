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
  if (band_ && v == top_ + rows_) return Slot(rows_);
  return spare_.size() == std::size_t(width_) ? spare_.data() : nullptr;
}

bool RowBand::Put(int v, std::uint32_t const* pixels) {
  if (!db_) return false;
  if (!band_ || v != top_ + rows_) {
    bool const put = Flush();
    top_ = v + 1;
    last_ = pixels;
    return db_->pb_put(v, left_, width_, pixels) && put;
  }
  if (copies_) {
    // A row of its own after copies of the first: the copies are written now.
    for (int i = 1; i < rows_; ++i) std::copy_n(Slot(0), width_, Slot(i));
    copies_ = false;
  }
  std::uint32_t* const slot = Slot(rows_);
  if (pixels != slot) std::copy_n(pixels, width_, slot);
  last_ = slot;
  return Gathered();
}

bool RowBand::PutAgain(int v) {
  if (!db_ || !last_) return false;
  if (!band_ || v != top_ + rows_) {
    bool const put = Flush();  // the band's rows stay where they are: last_ still holds the row
    top_ = v + 1;
    return db_->pb_put(v, left_, width_, last_) && put;
  }
  if (rows_ == 0 || (rows_ >= 2 && !copies_)) {
    std::uint32_t* const slot = Slot(rows_);
    if (last_ != slot) std::copy_n(last_, width_, slot);
    last_ = slot;
  } else {
    copies_ = true;  // the band so far is its first row, which last_ is
  }
  return Gathered();
}

bool RowBand::Gathered() {
  ++rows_;
  // A band ends on the plane's tile rows, so that it can cover its tiles whole.
  int const next = top_ + rows_;
  if (next % kTileSide == 0 || rows_ == kTileSide) return Flush();
  return true;
}

bool RowBand::Flush() {
  if (rows_ == 0) return true;
  Rect const r{short(top_), short(left_), short(top_ + rows_), short(left_ + width_)};
  bool const oneRow = copies_;
  top_ += rows_;
  rows_ = 0;
  copies_ = false;
  if (!db_) return false;
  return oneRow ? db_->pb_put_rect_of_row(&r, Slot(0)) : db_->pb_put_rect(&r, band_.get());
}
