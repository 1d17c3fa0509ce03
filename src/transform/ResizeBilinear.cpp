// Bilinear interpolation of the packed kinds (colour pixels, masks, dyes) in two passes with the
// results of the four-pixel blend: each source row is interpolated across once, into one row of
// values per field, and each destination row blends the two such rows around it. An enlargement
// reads every source row for several destination rows, so the work across is done once per
// source row instead of once per destination row.
#include <algorithm>
#include <new>
#include <vector>

#include "raster/combine/CombineTargets.h"
#include "transform/ResizePic.h"
#include "transform/ResizeRows.h"

namespace {

struct PackedFields {
  int count;
  int shifts[4];
  uint32_t mask;
};

constexpr PackedFields kPixelFields{4, {0, 8, 16, 24}, 255};
constexpr PackedFields kMaskFields{1, {24}, 255};
constexpr PackedFields kDyeFields{3, {0, 10, 20}, 1023};

// The destination columns' source pixels and fractions.
struct Columns {
  std::vector<int> left, right;
  std::vector<int32_t> fx;
  Columns(int srcWidth, int dstWidth)
      : left(size_t(dstWidth)), right(size_t(dstWidth)), fx(size_t(dstWidth)) {
    const std::vector<int64_t> xs = fixed_positions(srcWidth, dstWidth);
    for (size_t i = 0; i < xs.size(); ++i) {
      left[i] = std::min(int(xs[i] >> 16), srcWidth - 1);
      right[i] = std::min(left[i] + 1, srcWidth - 1);
      fx[i] = int32_t(xs[i] & 0xFFFF);
    }
  }
};

// One source row across every destination column: field f's values at out + f * count.
template <PackedFields const& F>
void Across(uint32_t const* src, Columns const& c, int count, int32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint32_t a = src[c.left[size_t(i)]], b = src[c.right[size_t(i)]];
    for (int f = 0; f < F.count; ++f) {
      const auto field = [f](uint32_t w) { return int32_t((w >> F.shifts[f]) & F.mask); };
      out[size_t(f) * size_t(count) + size_t(i)] = lerp16(field(a), field(b), c.fx[size_t(i)]);
    }
  }
}

// One field of a destination row, between the rows across above and below it.
JOT_FC_CLONES void Between(int32_t const* top, int32_t const* bottom, int32_t fy, int count, int shift,
                           uint32_t mask, uint32_t* words) {
  for (int i = 0; i < count; ++i)
    words[i] |= uint32_t(lerp16(top[i], bottom[i], fy) & int32_t(mask)) << shift;
}

template <PackedFields const& F>
short BilinearPacked(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                     void* getContext, resize_put put, void* putContext, bool abortable) {
  try {
    const Columns columns(srcWidth, dstWidth);
    const std::vector<int64_t> ys = fixed_positions(srcHeight, dstHeight);
    const size_t plane = size_t(F.count) * size_t(dstWidth);
    std::vector<uint32_t> src(static_cast<size_t>(srcWidth)), dst(static_cast<size_t>(dstWidth));
    // Source row k across, in slot k & 1: the two rows in use are always the last two read.
    std::vector<int32_t> across[2] = {std::vector<int32_t>(plane), std::vector<int32_t>(plane)};
    int read = 0;
    for (int r = 0; r < dstHeight; ++r) {
      const int top = std::min(int(ys[size_t(r)] >> 16), srcHeight - 1);
      const int bottom = std::min(top + 1, srcHeight - 1);
      for (; read <= bottom; ++read) {
        get(getContext, src.data());
        Across<F>(src.data(), columns, dstWidth, across[read & 1].data());
      }
      const auto fy = int32_t(ys[size_t(r)] & 0xFFFF);
      std::fill(dst.begin(), dst.end(), 0u);
      for (int f = 0; f < F.count; ++f) {
        const size_t at = size_t(f) * size_t(dstWidth);
        Between(across[top & 1].data() + at, across[bottom & 1].data() + at, fy, dstWidth, F.shifts[f],
                F.mask, dst.data());
      }
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}

}  // namespace

short uppic_bilinearpixel(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                          void* getContext, resize_put put, void* putContext, bool abortable) {
  return BilinearPacked<kPixelFields>(srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put,
                                      putContext, abortable);
}

short uppic_bilinearmask(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                         void* getContext, resize_put put, void* putContext, bool abortable) {
  return BilinearPacked<kMaskFields>(srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put,
                                     putContext, abortable);
}

short uppic_bilineardyes(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                         void* getContext, resize_put put, void* putContext, bool abortable) {
  return BilinearPacked<kDyeFields>(srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put,
                                    putContext, abortable);
}
