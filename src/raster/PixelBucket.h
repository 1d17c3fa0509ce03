// A description of a rectangle of pixels lying in memory: base address, row
// bytes, size, depth, bytes per pixel and row order. A bucket never owns memory;
// the types built on it (CPicture, CMask8) do.
#pragma once

#include <cstdint>

class CRect;

enum PixelBucketType : int32_t {
  kPixelBucketPlain = 0,
};

class TKVPixelBucket {
 public:
  TKVPixelBucket() = default;
  // A copy of a built bucket; null or never built gives an invalid bucket.
  explicit TKVPixelBucket(const TKVPixelBucket* other);

  void BuildCore(unsigned char* base, long rowBytes, long width, long height, long depth, long stride,
                 long planes, bool rightSideUp, PixelBucketType type);
  void BuildCore(unsigned char* base, long rowBytes, long width, long height, long depth, long planes,
                 bool rightSideUp, PixelBucketType type) {
    BuildCore(base, rowBytes, width, height, depth, depth, planes, rightSideUp, type);
  }
  void BuildCache();

  bool IsValid() const { return valid_; }
  unsigned char* BaseAddress() const { return base_; }
  uint32_t* BaseAddress32() const { return reinterpret_cast<uint32_t*>(base_); }
  long RowBytes() const { return rowBytes_; }
  long Width() const { return width_; }
  long Height() const { return height_; }
  long Depth() const { return depth_; }
  long Stride() const { return stride_; }
  long Planes() const { return planes_; }
  bool RightSideUp() const { return rightSideUp_ != 0; }
  PixelBucketType Type() const { return type_; }
  long RowTail() const { return rowTail_; }
  long RowExtent() const { return rowExtent_; }
  long RowSkip() const { return rowSkip_; }
  uint32_t ExtraWord() const { return extra_; }
  void SetExtraWord(uint32_t w) { extra_ = w; }

  long RowInc() const { return rowInc_; }
  long RowInc32() const { return rowInc_ >> 2; }
  unsigned char* RowPtr(long y) const { return base_ + RowIndex(y) * rowInc_; }
  uint32_t* RowPtr32(long y) const { return BaseAddress32() + RowIndex(y) * RowInc32(); }

 protected:
  // Builds out as a view on the part sub of this bucket, frame being the
  // rectangle this bucket covers in the caller's coordinates.
  void BuildSubSlice(const CRect* frame, const CRect* sub, TKVPixelBucket* out) const;
  void Invalidate() { valid_ = false; }

 private:
  long RowIndex(long y) const { return rightSideUp_ ? y : y - height_ + 1; }

  unsigned char* base_ = nullptr;
  int32_t rowBytes_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t depth_ = 0;
  int32_t stride_ = 0;
  int32_t planes_ = 0;
  int32_t rightSideUp_ = 1;
  int32_t rowTail_ = 0;
  int32_t rowExtent_ = 0;
  int32_t rowInc_ = 0;
  int32_t rowSkip_ = 0;
  PixelBucketType type_ = kPixelBucketPlain;
  bool valid_ = false;
  uint32_t extra_ = 0;
};
