/*
 * Works out where the rows of a pixel rectangle lie, for a whole bucket or a view on part of one.
 * BuildCore stores the layout and has BuildCache derive the row steps, so the copy constructor and
 * BuildSubSlice both end in BuildCore. The results point at the same pixels; none are copied.
 */
#include "raster/PixelBucket.h"

#include <cstdlib>

#include "raster/math/Geometry.h"

TKVPixelBucket::TKVPixelBucket(const TKVPixelBucket* other) {
  if (!other || !other->IsValid()) return;
  extra_ = other->extra_;
  BuildCore(other->base_, other->rowBytes_, other->width_, other->height_, other->depth_, other->stride_,
            other->planes_, other->RightSideUp(), other->type_);
}

void TKVPixelBucket::BuildCore(unsigned char* base, long rowBytes, long width, long height, long depth,
                               long stride, long planes, bool rightSideUp, PixelBucketType type) {
  base_ = base;
  rowBytes_ = int32_t(rowBytes);
  width_ = int32_t(width);
  height_ = int32_t(std::labs(height));
  depth_ = int32_t(depth);
  stride_ = int32_t(stride);
  planes_ = int32_t(planes);
  rightSideUp_ = rightSideUp ? 1 : 0;
  type_ = type;
  valid_ = true;
  BuildCache();
}

void TKVPixelBucket::BuildCache() {
  if (!valid_) return;
  rowExtent_ = planes_ * width_;
  rowTail_ = rowBytes_ - rowExtent_;
  if (stride_ == 0) {
    rowInc_ = 0;
    rowSkip_ = 0;
  } else if (rightSideUp_) {
    rowInc_ = rowBytes_;
    rowSkip_ = rowBytes_ - rowExtent_;
  } else {
    rowInc_ = -rowBytes_;
    // With 10 pixels of 4 bytes and 48 row bytes, a pointer just past a row's 40 bytes moves by
    // -88 to reach the next row, against 8 when right side up.
    rowSkip_ = -rowBytes_ - rowExtent_;
  }
}

void TKVPixelBucket::BuildSubSlice(const CRect* frame, const CRect* sub, TKVPixelBucket* out) const {
  out->valid_ = false;
  CRect r = *sub;
  r.Translate(CVector{-frame->left, -frame->top});
  long w = r.Width(), h = r.Height();
  long first_row = 0, first_col = 0;
  if (w > 0 && h > 0) {  // a null or empty part has no pixels to point at
    // Upside down, the bottom row lies at the base: of 10 rows, the part from 2 to 5 starts at
    // memory row 10 - 5 = 5.
    first_row = rightSideUp_ ? r.top : height_ - r.bottom;
    first_col = r.left;
  }
  unsigned char* base = base_ + first_row * long(rowBytes_) + long(planes_) * first_col;
  out->BuildCore(base, rowBytes_, w, h, depth_, planes_, RightSideUp(), kPixelBucketPlain);
}
