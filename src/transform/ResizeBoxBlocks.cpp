// Box filtering of whole words of four 8-bit fields when each side of the source is a whole
// number of times the destination's: every output averages its own block, no share of a pixel
// carries over, and the results are those of the general pass (each row's block sum scaled by the
// rounded 16-bit ratio, then the block's row results summed and scaled the same way in height).
#include <algorithm>
#include <new>
#include <vector>

#include "transform/ResizeRows.h"

namespace {

// Sums of up to 255 bytes, or of up to 255 scaled row results (each at most 256), fit the 16-bit
// lanes below.
constexpr int kLargestBlock = 255;

// The four bytes of a word in the 16-bit lanes of one number: 0, 2, 1, 3 from the bottom.
uint64_t Lanes16(uint32_t w) { return (w & 0x00FF00FFu) | (uint64_t(w & 0xFF00FF00u) << 24); }

constexpr uint64_t kEvenLanes = 0x0000FFFF0000FFFFu;
constexpr uint64_t kHalf = 0x0000800000008000u;

// (sum * scale + 0x8000) >> 16 in each lane: two lanes at a time in 32-bit room, where a sum
// below 2^16 times a scale below 2^16, plus the half, cannot carry into the next.
uint64_t ScaleLanes(uint64_t sums, uint64_t scale) {
  const uint64_t even = (((sums & kEvenLanes) * scale + kHalf) >> 16) & kEvenLanes;
  const uint64_t odd = ((((sums >> 16) & kEvenLanes) * scale + kHalf) >> 16) & kEvenLanes;
  return even | (odd << 16);
}

// Back to a word, each lane limited to 255 as the general pass limits its results.
uint32_t WordOfLanes(uint64_t v) {
  if (v & 0xFF00FF00FF00FF00u) {
    for (int lane = 0; lane < 4; ++lane) {
      const int shift = 16 * lane;
      if (((v >> shift) & 0xFFFF) > 255) v = (v & ~(uint64_t(0xFFFF) << shift)) | (uint64_t(255) << shift);
    }
  }
  return uint32_t(v & 0x00FF00FFu) | uint32_t((v >> 24) & 0xFF00FF00u);
}

// Adds one source row's scaled block sums (or, blocks of one word, the words) to the output sums.
template <int K>
void AddBlocks(uint32_t const* words, int blocks, int k, uint64_t scale, uint64_t* sums) {
  const int width = K > 0 ? K : k;
  for (int i = 0; i < blocks; ++i, words += width) {
    uint64_t t = 0;
    for (int j = 0; j < width; ++j) t += Lanes16(words[j]);
    sums[i] += ScaleLanes(t, scale);
  }
}

void AddRow(uint32_t const* words, int blocks, int k, uint64_t scale, uint64_t* sums) {
  switch (k) {
    case 1:
      for (int i = 0; i < blocks; ++i) sums[i] += Lanes16(words[i]);
      return;
    case 2:
      return AddBlocks<2>(words, blocks, k, scale, sums);
    case 3:
      return AddBlocks<3>(words, blocks, k, scale, sums);
    case 4:
      return AddBlocks<4>(words, blocks, k, scale, sums);
    default:
      return AddBlocks<0>(words, blocks, k, scale, sums);
  }
}

}  // namespace

bool whole_block_reduction(int srcHeight, int srcWidth, int dstHeight, int dstWidth) {
  if (srcHeight % dstHeight != 0 || srcWidth % dstWidth != 0) return false;
  const int kr = srcHeight / dstHeight, kc = srcWidth / dstWidth;
  return kr >= 2 && kr <= kLargestBlock && kc >= 1 && kc <= kLargestBlock;
}

short downpic_blocks(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                     void* getContext, resize_put put, void* putContext, bool abortable, uint32_t keep) {
  try {
    const int kr = srcHeight / dstHeight, kc = srcWidth / dstWidth;
    // The general pass's ratios: 1/k rounded to 16 bits.
    const auto sx = uint64_t(FixRatio(dstWidth, srcWidth) & 0xFFFF);
    const auto sy = uint64_t(FixRatio(dstHeight, srcHeight) & 0xFFFF);
    std::vector<uint32_t> src(static_cast<size_t>(srcWidth)), dst(static_cast<size_t>(dstWidth));
    std::vector<uint64_t> sums(static_cast<size_t>(dstWidth));
    for (int r = 0; r < dstHeight; ++r) {
      std::fill(sums.begin(), sums.end(), 0u);
      for (int j = 0; j < kr; ++j) {
        get(getContext, src.data());
        AddRow(src.data(), dstWidth, kc, sx, sums.data());
      }
      for (int i = 0; i < dstWidth; ++i) dst[size_t(i)] = WordOfLanes(ScaleLanes(sums[size_t(i)], sy)) & keep;
      if (short stop = deliver_row(put, putContext, dst.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}
