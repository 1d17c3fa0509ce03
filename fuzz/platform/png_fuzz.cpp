// PNG bytes through the platform's reader, as a resource picture is read: any input gives a
// surface or an empty one with a message, within the resource limit, and never throws.
//
// Random bytes almost never carry a right chunk checksum, and libpng stops at the first wrong
// one; nor do they inflate. So the mutations here keep the input a PNG: either the bytes are
// mutated as usual, or the image data is inflated, mutated and deflated again, and then every
// whole chunk gets its checksum made right, so libpng looks past the checksums into the chunks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/surfaces/Png.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::size_t kSignature = 8;
constexpr std::size_t kMaxInflated = 1 << 20;

std::uint32_t BigEndian(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
void PutBigEndian(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24), p[1] = std::uint8_t(v >> 16), p[2] = std::uint8_t(v >> 8),
  p[3] = std::uint8_t(v);
}

// Calls `visit(at, length)` for each whole chunk (its length field at `at`).
template <class Visit>
void EachChunk(const std::uint8_t* data, std::size_t size, Visit visit) {
  for (std::size_t at = kSignature; at + 12 <= size;) {
    const std::size_t length = BigEndian(data + at);
    if (length > size - at - 12) break;
    visit(at, length);
    at += length + 12;
  }
}

void FixChecksums(std::uint8_t* data, std::size_t size) {
  EachChunk(data, size, [&](std::size_t at, std::size_t length) {
    PutBigEndian(data + at + 8 + length, std::uint32_t(crc32(0, data + at + 4, uInt(length + 4))));
  });
}

// The image data inflated, mutated and deflated into one IDAT chunk in place of the old ones;
// false (nothing changed) when the data does not inflate or the result would not fit.
bool MutateImageData(std::uint8_t* data, std::size_t& size, std::size_t maxSize) {
  std::vector<std::uint8_t> compressed, before, after;
  std::size_t first = 0, end = 0;
  EachChunk(data, size, [&](std::size_t at, std::size_t length) {
    if (std::memcmp(data + at + 4, "IDAT", 4) != 0) return;
    if (!first) first = at;
    end = at + length + 12;
    compressed.insert(compressed.end(), data + at + 8, data + at + 8 + length);
  });
  if (!first) return false;
  std::vector<std::uint8_t> raw(kMaxInflated);
  uLongf rawSize = uLongf(raw.size());
  if (uncompress(raw.data(), &rawSize, compressed.data(), uLong(compressed.size())) != Z_OK) return false;
  rawSize = uLongf(LLVMFuzzerMutate(raw.data(), rawSize, raw.size()));
  std::vector<std::uint8_t> packed(compressBound(rawSize));
  uLongf packedSize = uLongf(packed.size());
  if (compress2(packed.data(), &packedSize, raw.data(), rawSize, Z_BEST_SPEED) != Z_OK) return false;
  const std::size_t grown = first + 12 + packedSize + (size - end);
  if (grown > maxSize) return false;
  std::vector<std::uint8_t> out(data, data + first);
  out.resize(first + 8);
  PutBigEndian(out.data() + first, std::uint32_t(packedSize));
  std::memcpy(out.data() + first + 4, "IDAT", 4);
  out.insert(out.end(), packed.begin(), packed.begin() + long(packedSize));
  out.resize(out.size() + 4);  // the checksum, made right below
  out.insert(out.end(), data + end, data + size);
  std::memcpy(data, out.data(), out.size());
  size = out.size();
  return true;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  if (!(seed % 3 == 0 && MutateImageData(data, size, maxSize))) size = LLVMFuzzerMutate(data, size, maxSize);
  FixChecksums(data, size);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const platform::Surface surface = platform::readPngData(data, size, "fuzz.png", error);
  if (surface.empty() == error.empty()) std::abort();  // an image, or a reason: never both, never neither
  if (!surface.empty()) {
    if (std::size_t(surface.width()) * std::size_t(surface.height()) > platform::kResourceImageMaxPixels)
      std::abort();
    volatile std::uint32_t sum = 0;  // every pixel is readable
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x) sum = sum + surface.row(y)[x];
  }
  return 0;
}
