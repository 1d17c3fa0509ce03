#include "transform/PaperResize.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"
#include "transform/CubicTables.h"

namespace {

int16_t ReadShort(char const* block, int at) {
  int16_t v;
  std::memcpy(&v, block + at, 2);
  return v;
}

int32_t ReadLong(char const* block, int at) {
  int32_t v;
  std::memcpy(&v, block + at, 4);
  return v;
}

// The source row with its last sample before it and its first two after it, wrapping a row
// narrower than that around as often as needed.
void FillWrappedRow(uint8_t const* row, int width, uint8_t* buffer) {
  for (int k = 0; k < width + 3; ++k) buffer[k] = row[((k - 1) % width + width) % width];
}

}  // namespace

void cubic_inter_horizontal(uint8_t const* source, int32_t step, int16_t* intermediate, short count) {
  int32_t x = 0;
  for (short i = 0; i < count; ++i, x += step) {
    const CubicPhase& w = cubic_table[(x >> 8) & 255];
    uint8_t const* p = source + (x >> 16);
    intermediate[i] = int16_t((w[0] * p[0] + w[1] * p[1] + w[2] * p[2] + w[3] * p[3]) >> 8);
  }
}

void cubic_inter_vertical(int16_t const* row0, int16_t const* row1, int16_t const* row2, int16_t const* row3,
                          int32_t position, uint8_t* destination, short count) {
  const CubicPhase& w = cubic_table[(position >> 8) & 255];
  for (short i = 0; i < count; ++i) {
    const int32_t v = (w[0] * row0[i] + w[1] * row1[i] + w[2] * row2[i] + w[3] * row3[i] + 0x20000) >> 18;
    destination[i] = uint8_t(std::clamp(v, 0, 255));
  }
}

char** resize_paper_texture(char** texture, int32_t scale) {
  if (!texture || !*texture || !cubic_table || scale <= 0) return nullptr;
  const long size = GetHandleSize(texture);
  if (size < kPaperHeaderSize) return nullptr;
  char const* block = *texture;
  const int width = ReadShort(block, 2);
  const int height = ReadShort(block, 4);
  const long offset = ReadLong(block, 18);
  // Only a sound block is resampled: its samples must lie inside it.
  if (width <= 0 || height <= 0 || offset < kPaperHeaderSize || offset > size ||
      long(width) * height > size - offset)
    return nullptr;

  const int64_t scaledWidth = (int64_t(width) * scale + 0x8000) >> 16;
  const int64_t scaledHeight = (int64_t(height) * scale + 0x8000) >> 16;
  if (scaledWidth == width && scaledHeight == height) return nullptr;
  if (scaledWidth < 1 || scaledHeight < 1 || scaledWidth > 32767 || scaledHeight > 32767) return nullptr;
  const int w2 = int(scaledWidth);
  const int h2 = int(scaledHeight);

  // Room for the result and for the grain the loader then makes of it.
  const unsigned long long need =
      (unsigned long long)h2 * w2 + 32022ULL + (unsigned long long)h2 * std::max(300, w2 + 100);
  if (!RIP_memory_prep(need)) {
    host_stop_alert(kAlertOutOfMemory);
    return nullptr;
  }

  std::vector<int16_t> ringStore;
  std::vector<uint8_t> rowBuffer;
  try {
    ringStore.resize(4 * size_t(w2 + 1));
    rowBuffer.resize(size_t(width) + 3);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  char** result = FullNewHandle(long(h2) * w2 + kPaperHeaderSize);
  if (!result) return nullptr;
  char* out = *result;
  std::memset(out, 0, kPaperHeaderSize);
  const int16_t w16 = int16_t(w2), h16 = int16_t(h2);
  const int32_t sampleOffset = kPaperHeaderSize;
  std::memcpy(out + 2, &w16, 2);
  std::memcpy(out + 4, &h16, 2);
  std::memcpy(out + 18, &sampleOffset, 4);

  // A period maps onto a period: output column i samples i * sx, row r samples r * sy.
  const int32_t sx = int32_t((int64_t(width) << 16) / w2);
  const int32_t sy = int32_t((int64_t(height) << 16) / h2);
  auto* samples = reinterpret_cast<uint8_t const*>(*texture + offset);
  int16_t* ring[4];
  for (int k = 0; k < 4; ++k) ring[k] = ringStore.data() + size_t(k) * (w2 + 1);
  // Source row k lives in slot (k + 1) mod 4: the last row stands first, as row -1.
  auto interpolateRow = [&](int k) {
    const int sourceRow = ((k % height) + height) % height;
    FillWrappedRow(samples + size_t(sourceRow) * width, width, rowBuffer.data());
    cubic_inter_horizontal(rowBuffer.data(), sx, ring[(k + 1) & 3], short(w2));
  };
  interpolateRow(-1);
  int taken = 0;
  int32_t y = 0;
  auto* destination = reinterpret_cast<uint8_t*>(out + kPaperHeaderSize);
  for (int r = 0; r < h2; ++r, y += sy) {
    const int top = y >> 16;
    while (taken <= top + 2) interpolateRow(taken++);
    // Rows top - 1 .. top + 2, oldest first.
    cubic_inter_vertical(ring[(top)&3], ring[(top + 1) & 3], ring[(top + 2) & 3], ring[(top + 3) & 3], y,
                         destination + size_t(r) * w2, short(w2));
  }
  return result;
}
