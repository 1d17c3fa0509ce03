// Memory running out while a PNG is read gives the promised empty image and a
// message; no exception leaves the reader. This program's operator new can be
// told to refuse large blocks, which is how memory pressure looks to the reader.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/surfaces/Png.h"

namespace {
bool g_refuseLargeBlocks = false;
constexpr std::size_t kLargeBlock = 64 * 1024;
}  // namespace

void* operator new(std::size_t n) {
  if (g_refuseLargeBlocks && n > kLargeBlock) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace platform {
namespace {

// A sound PNG of `width` × 1 opaque grey pixels.
std::vector<std::uint8_t> widePng(png_uint_32 width) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  const std::vector<std::uint8_t> pixels(std::size_t{width} * 4, 0x80);
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  bytes.resize(size);
  return bytes;
}

TEST(PngMemory, RunningOutOfMemoryGivesAnEmptyImageAndAMessage) {
  const std::vector<std::uint8_t> bytes = widePng(20000);  // one row of 80,000 bytes
  ASSERT_FALSE(bytes.empty());
  std::string error;
  Surface s;
  g_refuseLargeBlocks = true;
  EXPECT_NO_THROW(s = readPngData(bytes.data(), bytes.size(), "wide.png", error));
  g_refuseLargeBlocks = false;
  EXPECT_TRUE(s.empty());
  EXPECT_NE(error.find("too large for memory"), std::string::npos) << error;

  // With memory to spare the same bytes read.
  error.clear();
  s = readPngData(bytes.data(), bytes.size(), "wide.png", error);
  EXPECT_EQ(s.width(), 20000) << error;
}

}  // namespace
}  // namespace platform
