#include "platform/surfaces/PackedPicture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "base/RegularFile.h"
#include "platform/surfaces/Pixel.h"
#include "platform/surfaces/Png.h"

namespace platform {
namespace {

constexpr char kMagic[8] = {'J', 'o', 't', 'P', 'i', 'x', '1', '\n'};
constexpr std::size_t kHeaderBytes = 8 + 8 + 8 + 4 + 4;
constexpr std::uint32_t kMaxSide = 32767;
constexpr std::uint16_t kRepeat = 0x8000;
constexpr std::size_t kMaxRun = 0x8000;
// A picture shown at start-up is small; a larger file is not worth a packed copy.
constexpr std::size_t kMaxSourceBytes = std::size_t(16) << 20;

std::uint64_t load(const std::uint8_t* at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | at[i];
  return v;
}

void store(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t loadPixel(const std::uint8_t* at) {
  std::uint32_t v;
  std::memcpy(&v, at, 4);
  return std::endian::native == std::endian::little ? v : __builtin_bswap32(v);
}

// Premultiplied: no colour above its alpha. Anything else would be drawn as nonsense.
bool premultiplied(std::uint32_t p) {
  const std::uint32_t a = alphaOf(p);
  return redOf(p) <= a && greenOf(p) <= a && blueOf(p) <= a;
}

// A file's bytes, read into memory that is not cleared first.
struct Bytes {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
};

bool readWhole(int fd, std::size_t limit, Bytes& out) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size < 0 || std::size_t(info.st_size) > limit) return false;
  out.size = std::size_t(info.st_size);
  out.data.reset(new (std::nothrow) std::uint8_t[std::max<std::size_t>(out.size, 1)]);
  if (!out.data) return false;
  std::size_t got = 0;
  while (got < out.size) {
    const ssize_t n = ::read(fd, out.data.get() + got, out.size - got);
    if (n <= 0) return false;
    got += std::size_t(n);
  }
  // One byte more would say the file grew while it was read.
  std::uint8_t extra;
  return ::read(fd, &extra, 1) == 0;
}

bool readWholeFile(const std::string& path, std::size_t limit, Bytes& out) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  const bool read = readWhole(fd, limit, out);
  ::close(fd);
  return read;
}

}  // namespace

PackedSource packedSourceOf(const std::uint8_t* data, std::size_t size) {
  // Eight bytes a step, each step mixed into all the bits: any changed byte changes the hash.
  std::uint64_t h = 0x6A09E667F3BCC908ull ^ size;
  const auto mix = [&h](std::uint64_t word) {
    h ^= word;
    h = std::rotl(h, 29) * 0x9E3779B97F4A7C15ull;
  };
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) mix(load(data + at, 8));
  if (at < size) mix(load(data + at, int(size - at)) | std::uint64_t(size - at) << 56);
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return {size, h};
}

std::vector<std::uint8_t> packPicture(const Surface& picture, const PackedSource& source) {
  std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
  store(out, source.size, 8);
  store(out, source.hash, 8);
  store(out, std::uint64_t(picture.width()), 4);
  store(out, std::uint64_t(picture.height()), 4);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(std::size_t(picture.width()) * std::size_t(std::max(picture.height(), 0)));
  for (int y = 0; y < picture.height(); ++y)
    pixels.insert(pixels.end(), picture.row(y), picture.row(y) + picture.width());
  std::size_t at = 0;
  while (at < pixels.size()) {
    std::size_t same = 1;
    while (at + same < pixels.size() && same < kMaxRun && pixels[at + same] == pixels[at]) ++same;
    if (same >= 2) {
      store(out, kRepeat | (same - 1), 2);
      store(out, pixels[at], 4);
      at += same;
      continue;
    }
    // Pixels that differ from their next go out as they are, up to the next pair.
    std::size_t count = 1;
    while (at + count < pixels.size() && count < kMaxRun &&
           !(at + count + 1 < pixels.size() && pixels[at + count] == pixels[at + count + 1]))
      ++count;
    store(out, count - 1, 2);
    for (std::size_t i = 0; i < count; ++i) store(out, pixels[at + i], 4);
    at += count;
  }
  return out;
}

Surface unpackPicture(const std::uint8_t* data, std::size_t size, const PackedSource& expected,
                      const std::string& name, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = name + ": " + why;
    return Surface();
  };
  if (!data || size < kHeaderBytes || std::memcmp(data, kMagic, sizeof kMagic) != 0)
    return fail("not a packed picture");
  const PackedSource source{load(data + 8, 8), load(data + 16, 8)};
  if (!(source == expected)) return fail("packed from another picture");
  const std::uint64_t width = load(data + 24, 4), height = load(data + 28, 4);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    return fail("a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
  if (width * height > kResourceImageMaxPixels) return fail("more pixels than a picture may have");
  Surface picture;
  try {
    picture = Surface(int(width), int(height));
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const std::uint8_t* at = data + kHeaderBytes;
  const std::uint8_t* const end = data + size;
  int x = 0, y = 0;
  std::uint64_t left = width * height;
  // Each run lands on the rows it covers: a repeat is a fill, a literal a copy.
  const auto put = [&](std::size_t count, auto fillRow) {
    std::size_t done = 0;
    while (done < count) {
      const std::size_t n = std::min<std::size_t>(count - done, std::size_t(width) - std::size_t(x));
      fillRow(picture.row(y) + x, done, n);
      done += n;
      x += int(n);
      if (x == int(width)) x = 0, ++y;
    }
  };
  while (left > 0) {
    if (end - at < 2) return fail("ends before its last pixel");
    const std::uint16_t token = std::uint16_t(load(at, 2));
    at += 2;
    const std::size_t count = std::size_t(token & (kRepeat - 1)) + 1;
    if (count > left) return fail("a run goes past its last pixel");
    if (token & kRepeat) {
      if (end - at < 4) return fail("ends before its last pixel");
      const std::uint32_t pixel = loadPixel(at);
      at += 4;
      if (!premultiplied(pixel)) return fail("a pixel's colour is above its alpha");
      put(count, [pixel](std::uint32_t* out, std::size_t, std::size_t n) { std::fill_n(out, n, pixel); });
    } else {
      if (std::size_t(end - at) / 4 < count) return fail("ends before its last pixel");
      for (std::size_t i = 0; i < count; ++i)
        if (!premultiplied(loadPixel(at + 4 * i))) return fail("a pixel's colour is above its alpha");
      const std::uint8_t* from = at;
      put(count, [from](std::uint32_t* out, std::size_t first, std::size_t n) {
        if constexpr (std::endian::native == std::endian::little) {
          std::memcpy(out, from + 4 * first, 4 * n);
        } else {
          for (std::size_t i = 0; i < n; ++i) out[i] = loadPixel(from + 4 * (first + i));
        }
      });
      at += 4 * count;
    }
    left -= count;
  }
  if (at != end) return fail("bytes after its last pixel");
  picture.markDirty();
  return picture;
}

std::string packedPicturePath(const std::string& pngPath) { return pngPath + ".pixels"; }

Surface readPackedCopy(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  Bytes packed;
  if (!bytes || !readWholeFile(packedPicturePath(path),
                               kHeaderBytes + std::size_t(kResourceImageMaxPixels) * 6, packed))
    return {};
  std::string unused;
  return unpackPicture(packed.data.get(), packed.size, packedSourceOf(bytes, size), packedPicturePath(path),
                       unused);
}

Surface readPicture(const std::string& pngPath, std::string& error) {
  Bytes png;
  if (readWholeFile(pngPath, kMaxSourceBytes, png)) {
    Surface picture = readPackedCopy(pngPath, png.data.get(), png.size);
    if (!picture.empty()) return picture;
  }
  return readPng(pngPath, error);
}

}  // namespace platform
