/*
 * Packs a picture's pixels as runs or raw words behind a header that ties them to the source
 * file's bytes, and turns such data back into an image. Reading a picture hashes the source file,
 * opens the copy beside it, tries to map a raw copy, then tries to unpack it in memory, and at
 * last decodes the PNG itself. Both ways in share one header check and one premultiplied check, so
 * a stale or damaged copy costs time but does not change the picture. The byte order is fixed in
 * the data, and big-endian machines swap each pixel as it is loaded.
 */
#include "platform/surfaces/PackedPicture.h"

#include <sys/mman.h>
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
constexpr char kRawMagic[8] = {'J', 'o', 't', 'P', 'i', 'x', '1', 'r'};
constexpr std::size_t kHeaderBytes = 8 + 8 + 8 + 4 + 4;
// Past the 32 header bytes and a multiple of four, so the pixels of a page-aligned mapping are
// aligned words.
constexpr std::size_t kRawPixelsAt = 64;
constexpr std::uint32_t kMaxSide = 32767;
constexpr std::uint16_t kRepeat = 0x8000;
// Lengths are stored less one in the 15 bits below the repeat flag: 0x8000 pixels are written as
// 0x7FFF.
constexpr std::size_t kMaxRun = 0x8000;
// A picture shown at start-up is small; a larger file is not worth a packed copy.
constexpr std::size_t kMaxSourceBytes = std::size_t(16) << 20;

// Goes from the last byte down so that the first ends up lowest: 34 12 gives 0x1234. `bytes` may
// be 1 to 8, which the hash's short tail relies on.
std::uint64_t load(const std::uint8_t* at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | at[i];
  return v;
}

void store(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Copied rather than read through a word pointer: in the runs layout a pixel follows a 16-bit
// token and may not be aligned to four bytes.
std::uint32_t loadPixel(const std::uint8_t* at) {
  std::uint32_t v;
  std::memcpy(&v, at, 4);
  return std::endian::native == std::endian::little ? v : __builtin_bswap32(v);
}

// Premultiplied: no colour above its alpha. Anything else would be drawn as nonsense.
bool premultiplied(std::uint32_t p) {
  // For example 0x80900000 fails, its red 0x90 being above its alpha 0x80.
  const std::uint32_t a = alphaOf(p);
  return redOf(p) <= a && greenOf(p) <= a && blueOf(p) <= a;
}

// `premultiplied` for `count` pixels in a row, a block of words at a time: loops the compiler
// makes wide.
bool allPremultiplied(const std::uint8_t* at, std::size_t count) {
  constexpr std::size_t kBlock = 256;
  std::uint32_t words[kBlock];
  std::int32_t above = 0;
  for (std::size_t done = 0; done < count; done += kBlock) {
    const std::size_t n = std::min(kBlock, count - done);
    std::memcpy(words, at + 4 * done, 4 * n);
    if constexpr (std::endian::native != std::endian::little)
      for (std::size_t i = 0; i < n; ++i) words[i] = __builtin_bswap32(words[i]);
    // Channels as signed numbers: SSE2 compares those.
    for (std::size_t i = 0; i < n; ++i) {
      const std::int32_t a = std::int32_t(words[i] >> 24), r = std::int32_t(words[i] >> 16 & 0xFF),
                         g = std::int32_t(words[i] >> 8 & 0xFF), b = std::int32_t(words[i] & 0xFF);
      // Plain `|` instead of `||` keeps branches out of the loop; one bad pixel leaves the bit set
      // for the rest of the block.
      above |= (r > a) | (g > a) | (b > a);
    }
    // Tested once a block, so a bad picture stops within 256 pixels of its first bad one.
    if (above) return false;
  }
  return true;
}

// What a packed picture's header says, once it is found sound and made from `expected`.
struct Header {
  bool raw = false;
  std::uint64_t width = 0, height = 0;
};

// Fills `header` for use only when it answers true; on false `why` holds the reason. For runs the
// data's length is not judged here, as only walking the runs tells where they end.
bool readHeader(const std::uint8_t* data, std::size_t size, const PackedSource& expected, Header& header,
                std::string& why) {
  header = {};
  if (!data || size < kHeaderBytes) return why = "not a packed picture", false;
  if (std::memcmp(data, kRawMagic, sizeof kRawMagic) == 0) header.raw = true;
  else if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return why = "not a packed picture", false;
  const PackedSource source{load(data + 8, 8), load(data + 16, 8)};
  // Compared before the size is looked at: a copy of an older source file is refused whatever else
  // it holds.
  if (!(source == expected)) return why = "packed from another picture", false;
  header.width = load(data + 24, 4);
  header.height = load(data + 28, 4);
  if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide)
    return why = "a picture of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                 " pixels",
           false;
  // Both sides are at most 32767 by now, so the 64-bit product cannot overflow.
  if (header.width * header.height > kResourceImageMaxPixels)
    return why = "more pixels than a picture may have", false;
  if (header.raw) {
    // The size must match exactly: a 2x3 raw picture takes 64 + 24 = 88 bytes. Callers then read
    // the pixels without further bounds checks.
    const std::uint64_t whole = kRawPixelsAt + header.width * header.height * 4;
    if (size < whole) return why = "ends before its last pixel", false;
    if (size > whole) return why = "bytes after its last pixel", false;
  }
  return true;
}

// A file's bytes, read into memory that is not cleared first.
struct Bytes {
  std::unique_ptr<std::uint8_t[]> data;
  std::size_t size = 0;
};

// Reads from the descriptor's current position, which must be the start of the file, and leaves
// closing it to the caller.
bool readWhole(int fd, std::size_t limit, Bytes& out) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size < 0 || std::size_t(info.st_size) > limit) return false;
  out.size = std::size_t(info.st_size);
  // At least one byte is allocated, so an empty file still gives non-null data with size 0.
  out.data.reset(new (std::nothrow) std::uint8_t[std::max<std::size_t>(out.size, 1)]);
  if (!out.data) return false;
  std::size_t got = 0;
  while (got < out.size) {
    const ssize_t n = ::read(fd, out.data.get() + got, out.size - got);
    // An early end counts as failure too: the file shrank after its size was taken.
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

// Packed files store this hash, so changing a constant or a step here makes every existing copy
// stale, and pictures are decoded until they are packed again.
PackedSource packedSourceOf(const std::uint8_t* data, std::size_t size) {
  // Eight bytes a step, each step mixed into all the bits: any changed byte changes the hash.
  std::uint64_t h = 0x6A09E667F3BCC908ull ^ size;
  const auto mix = [&h](std::uint64_t word) {
    h ^= word;
    h = std::rotl(h, 29) * 0x9E3779B97F4A7C15ull;
  };
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) mix(load(data + at, 8));
  // The 1 to 7 bytes left over fill the low end and their count the top byte: of 11 bytes, 8 go in
  // whole, then 3 with 3 << 56.
  if (at < size) mix(load(data + at, int(size - at)) | std::uint64_t(size - at) << 56);
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return {size, h};
}

// Pixels A A B C C become 0x8001 A, 0x0000 B, 0x8001 C, which is 18 bytes after the header.
std::vector<std::uint8_t> packPicture(const Surface& picture, const PackedSource& source,
                                      PackedLayout layout) {
  const bool raw = layout == PackedLayout::Raw;
  std::vector<std::uint8_t> out(raw ? kRawMagic : kMagic, (raw ? kRawMagic : kMagic) + sizeof kMagic);
  store(out, source.size, 8);
  store(out, source.hash, 8);
  store(out, std::uint64_t(picture.width()), 4);
  store(out, std::uint64_t(picture.height()), 4);
  if (raw) {
    out.resize(kRawPixelsAt, 0);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) store(out, picture.row(y)[x], 4);
    return out;
  }
  // Rows are joined end to end, so a run may cross from one row into the next; the unpacker splits
  // it again.
  std::vector<std::uint32_t> pixels;
  pixels.reserve(std::size_t(picture.width()) * std::size_t(std::max(picture.height(), 0)));
  for (int y = 0; y < picture.height(); ++y)
    pixels.insert(pixels.end(), picture.row(y), picture.row(y) + picture.width());
  std::size_t at = 0;
  while (at < pixels.size()) {
    std::size_t same = 1;
    while (at + same < pixels.size() && same < kMaxRun && pixels[at + same] == pixels[at]) ++same;
    // Two equal pixels already pay: 6 bytes as a repeat, against 8 for the pixels alone.
    if (same >= 2) {
      store(out, kRepeat | (same - 1), 2);
      store(out, pixels[at], 4);
      at += same;
      continue;
    }
    // Pixels that differ from their next go out as they are, up to the next pair.
    std::size_t count = 1;
    // Stops before a pixel that equals its next, leaving the pair to a repeat. The last pixel has
    // no next and is taken in.
    while (at + count < pixels.size() && count < kMaxRun &&
           !(at + count + 1 < pixels.size() && pixels[at + count] == pixels[at + count + 1]))
      ++count;
    store(out, count - 1, 2);
    for (std::size_t i = 0; i < count; ++i) store(out, pixels[at + i], 4);
    at += count;
  }
  return out;
}

// Pixels go into a local surface that is handed out only at the very end, so each failure on the
// way answers an empty one.
Surface unpackPicture(const std::uint8_t* data, std::size_t size, const PackedSource& expected,
                      const std::string& name, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = name + ": " + why;
    return Surface();
  };
  Header header;
  std::string why;
  if (!readHeader(data, size, expected, header, why)) return fail(why);
  const std::uint64_t width = header.width, height = header.height;
  Surface picture;
  try {
    picture = Surface(int(width), int(height));
  } catch (const std::exception& e) {
    // A surface that cannot be made becomes an ordinary error, not an exception to the caller.
    return fail(e.what());
  }
  if (header.raw) {
    // All pixels are checked before the first is stored; the header check has already matched the
    // data's length to width and height.
    if (!allPremultiplied(data + kRawPixelsAt, std::size_t(width * height)))
      return fail("a pixel's colour is above its alpha");
    for (int y = 0; y < int(height); ++y)
      for (int x = 0; x < int(width); ++x)
        picture.row(y)[x] = loadPixel(data + kRawPixelsAt + 4 * (std::size_t(y) * width + std::size_t(x)));
    picture.markDirty();
    return picture;
  }
  const std::uint8_t* at = data + kHeaderBytes;
  const std::uint8_t* const end = data + size;
  int x = 0, y = 0;
  std::uint64_t left = width * height;
  // Each run lands on the rows it covers: a repeat is a fill, a literal a copy.
  const auto put = [&](std::size_t count, auto fillRow) {
    // `x` and `y` carry on from run to run. At width 4 and x = 3, a run of 6 fills 1, 4 and 1
    // pixels and leaves x = 1 two rows down.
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
    // This bound keeps `put` inside the picture, as it does not check `y` itself.
    if (count > left) return fail("a run goes past its last pixel");
    if (token & kRepeat) {
      if (end - at < 4) return fail("ends before its last pixel");
      const std::uint32_t pixel = loadPixel(at);
      at += 4;
      if (!premultiplied(pixel)) return fail("a pixel's colour is above its alpha");
      put(count, [pixel](std::uint32_t* out, std::size_t, std::size_t n) { std::fill_n(out, n, pixel); });
    } else {
      // Divides what is left instead of multiplying the count: 7 bytes hold one whole pixel, so a
      // run of 2 is refused.
      if (std::size_t(end - at) / 4 < count) return fail("ends before its last pixel");
      if (!allPremultiplied(at, count)) return fail("a pixel's colour is above its alpha");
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
  // The pixels are complete here, but trailing bytes mean the data is not what the packer wrote.
  if (at != end) return fail("bytes after its last pixel");
  picture.markDirty();
  return picture;
}

std::string packedPicturePath(const std::string& pngPath) { return pngPath + ".pixels"; }

namespace {

// Only its address matters: cairo tells user data apart by the key's address.
const cairo_user_data_key_t kMappingKey{};

// Unmapping needs the start and length of the whole mapping, while the image only knows its
// pixels, 64 bytes in.
struct Mapping {
  void* at;
  std::size_t size;
};

// A raw copy's pages, mapped as the picture's own (private: a write would copy its page, never
// reach the file); null when the copy is not raw or not sound.
cairo_surface_t* mapRawCopy(int fd, const PackedSource& expected) {
  // The mapped words are used as they lie, which only works where the machine's byte order is the
  // file's.
  if constexpr (std::endian::native != std::endian::little) return nullptr;
  struct stat info {};
  std::uint8_t head[kHeaderBytes];
  // `pread` leaves the file position at 0, so the caller can still read the file from its start
  // when this answers null.
  if (::fstat(fd, &info) != 0 || info.st_size < 0 ||
      ::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head) ||
      std::memcmp(head, kRawMagic, sizeof kRawMagic) != 0)
    return nullptr;
  const std::size_t size = std::size_t(info.st_size);
  Header header;
  std::string why;
  // The header alone says whether the size is right: it is read again from the mapped pages.
  if (size < kRawPixelsAt) return nullptr;
  void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
  if (at == MAP_FAILED) return nullptr;
  const auto* bytes = static_cast<const std::uint8_t*>(at);
  if (!readHeader(bytes, size, expected, header, why) || !header.raw ||
      !allPremultiplied(bytes + kRawPixelsAt, std::size_t(header.width * header.height))) {
    ::munmap(at, size);
    return nullptr;
  }
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(at) + kRawPixelsAt, CAIRO_FORMAT_ARGB32,
                                          int(header.width), int(header.height), int(header.width * 4));
  auto* mapping = new (std::nothrow) Mapping{at, size};
  // Until the user data is attached nothing owns the pages, so the failure branch drops the image
  // first, then frees the record and unmaps by hand.
  if (!mapping || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(image, &kMappingKey, mapping, [](void* m) {
        // Runs when the image's last reference goes, so the pages live as long as cairo may draw
        // from them.
        auto* mapped = static_cast<Mapping*>(m);
        ::munmap(mapped->at, mapped->size);
        delete mapped;
      }) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    delete mapping;
    ::munmap(at, size);
    return nullptr;
  }
  return image;
}

}  // namespace

// `bytes` must be the file's present contents, since their hash decides whether the copy still
// belongs to it. Any failure is just null, and the reason is dropped because the caller can decode
// instead.
cairo_surface_t* readPackedCopy(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  if (!bytes) return nullptr;
  const PackedSource source = packedSourceOf(bytes, size);
  const int fd = OpenRegularFile(packedPicturePath(path));
  if (fd < 0) return nullptr;
  if (cairo_surface_t* mapped = mapRawCopy(fd, source)) {
    ::close(fd);
    // The mapping outlives the closed descriptor.
    return mapped;
  }
  Bytes packed;
  // No run costs more than 6 bytes a pixel, a token and one pixel, so a longer file cannot be a
  // sound copy.
  const bool read = readWhole(fd, kHeaderBytes + std::size_t(kResourceImageMaxPixels) * 6, packed);
  ::close(fd);
  if (!read) return nullptr;
  std::string unused;
  const Surface picture =
      unpackPicture(packed.data.get(), packed.size, source, packedPicturePath(path), unused);
  // The added reference keeps the image alive after the local surface lets go of its own.
  return picture.empty() ? nullptr : cairo_surface_reference(picture.cairoSurface());
}

// A source over the limit, or one that cannot be read whole, skips the packed copy and goes
// straight to the decoder; `error` is only ever set there.
cairo_surface_t* readPicture(const std::string& pngPath, std::string& error) {
  Bytes png;
  if (readWholeFile(pngPath, kMaxSourceBytes, png))
    if (cairo_surface_t* picture = readPackedCopy(pngPath, png.data.get(), png.size)) return picture;
  const Surface decoded = readPng(pngPath, error);
  return decoded.empty() ? nullptr : cairo_surface_reference(decoded.cairoSurface());
}

bool pngSize(const std::string& pngPath, int& width, int& height) {
  // The signature, then the first chunk, which must be the header: its length, "IHDR", the size.
  constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Eight bytes of signature, then four each for chunk length, chunk type, width and height.
  std::uint8_t head[24];
  const int fd = OpenRegularFile(pngPath);
  if (fd < 0) return false;
  const bool read = ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head);
  ::close(fd);
  if (!read || std::memcmp(head, kSignature, sizeof kSignature) != 0 ||
      std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  // PNG numbers are big-endian, unlike the packed format's: 00 00 02 80 is 640.
  const auto big = [&](int at) {
    return std::uint64_t(head[at]) << 24 | std::uint64_t(head[at + 1]) << 16 |
           std::uint64_t(head[at + 2]) << 8 | std::uint64_t(head[at + 3]);
  };
  const std::uint64_t w = big(16), h = big(20);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || w * h > kResourceImageMaxPixels) return false;
  // Written only once everything has passed; on false the caller's values are untouched.
  width = int(w);
  height = int(h);
  return true;
}

}  // namespace platform
