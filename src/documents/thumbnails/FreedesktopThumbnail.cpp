/*
 * Builds the PNG thumbnail of a saved file, stores it in the user's cache folder and reads it back
 * as a thumbnail block. Saving and reading both derive the location through file_uri and
 * freedesktop_thumbnail_path, so they meet at the same name only when given the same path
 * spelling. The save checks the block's size against its rectangle before any pixel is touched,
 * then encodes the whole PNG in memory and writes it in one call. The helpers append to byte
 * vectors, so the order of calls is the order of bytes in the PNG.
 */
#include "documents/thumbnails/FreedesktopThumbnail.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <md5.h>
#include <sys/stat.h>
#include <zlib.h>

#include "base/ResourceStore.h"
#include "documents/thumbnails/DocumentPreviews.h"
#include "platform/surfaces/Png.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, the order PNG requires for lengths, sizes and checksums whatever
// the host's own order is.
void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// The checksum covers the four type letters and the data but not the length, hence `start` is
// taken after the length is written. Only four bytes of `type` go out; its terminating zero stays
// behind.
void Chunk(Bytes& out, char const type[5], Bytes const& data) {
  Put32(out, std::uint32_t(data.size()));
  std::size_t const start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong const crc = crc32(0, out.data() + start, uInt(out.size() - start));
  Put32(out, std::uint32_t(crc));
}

// A tEXt body is the keyword, one zero byte and the text; the text itself has no terminator, as
// the chunk's length ends it.
Bytes Text(std::string const& key, std::string const& value) {
  Bytes b(key.begin(), key.end());
  b.push_back(0);
  b.insert(b.end(), value.begin(), value.end());
  return b;
}

// An 8-bit RGBA PNG of the block's pixels, opaque, with the two text chunks.
bool EncodePng(int height, int width, std::uint32_t const* pixels, std::string const& uri, long mtime,
               Bytes& png) {
  // Each row takes one filter byte and four bytes a pixel, so 80 rows of 120 pixels reserve 80 *
  // 481 = 38480 bytes.
  Bytes raw;
  raw.reserve(std::size_t(height) * (std::size_t(width) * 4 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      std::uint32_t const p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      raw.insert(raw.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 0xFF});
    }
  }
  // packedSize goes in as the room available and comes back as the bytes used, so the vector must
  // be cut to it before it becomes the IDAT chunk.
  uLongf packedSize = compressBound(uLong(raw.size()));
  Bytes packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  packed.resize(packedSize);
  static std::uint8_t const signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.assign(signature, signature + 8);
  Bytes header;
  Put32(header, std::uint32_t(width));
  Put32(header, std::uint32_t(height));
  // 8 bits a channel, colour type 6 (RGBA), then the standard compression, filtering and no
  // interlacing.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "tEXt", Text("Thumb::URI", uri));
  Chunk(png, "tEXt", Text("Thumb::MTime", std::to_string(mtime)));
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", {});
  return true;
}

// Only absolute folders count: an unset, empty or relative XDG_CACHE_HOME falls back to HOME, and
// an empty result tells the callers that there is no cache.
std::string CacheFolder() {
  char const* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return cache;
  char const* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache";
  return {};
}

}  // namespace

std::string file_uri(std::string const& path) {
  static char const hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // The unsigned type keeps bytes from 0x80 up positive, so `c >> 4` stays within the 16 digits. A
  // space becomes %20, and the two UTF-8 bytes C3 A9 become %C3%A9.
  for (unsigned char c : path) {
    bool const plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      uri += char(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

// The digest is taken over the escaped address, not the raw path, so a change to the escaping in
// file_uri changes the name of every thumbnail whose path it affects.
std::string freedesktop_thumbnail_path(std::string const& path) {
  std::string const folder = CacheFolder();
  if (folder.empty() || path.empty() || path[0] != '/') return {};
  std::string const uri = file_uri(path);
  char digest[MD5_DIGEST_STRING_LENGTH];
  MD5Data(reinterpret_cast<std::uint8_t const*>(uri.data()), uri.size(), digest);
  return folder + "/thumbnails/normal/" + digest + ".png";
}

// Call this after the document itself has been written: the modification time stored in the PNG is
// the one stat reports at this moment.
bool save_freedesktop_thumbnail(std::string const& path, char** block) {
  if (!block || GetHandleSize(block) < kThumbnailHeader) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  std::string const target = freedesktop_thumbnail_path(path);
  if (target.empty()) return false;
  Rect bounds;
  std::memcpy(&bounds, *block, sizeof bounds);
  int const height = bounds.bottom - bounds.top, width = bounds.right - bounds.left;
  // The pixels must really be there before they are read: a 120 x 80 block needs 8 + 120 * 80 * 4
  // = 38408 bytes. A larger handle is accepted and its tail ignored.
  if (height <= 0 || width <= 0 || GetHandleSize(block) < kThumbnailHeader + long(height) * width * 4)
    return false;
  Bytes png;
  if (!EncodePng(height, width, reinterpret_cast<std::uint32_t const*>(*block + kThumbnailHeader),
                 file_uri(path), long(st.st_mtime), png))
    return false;
  std::error_code ec;
  std::filesystem::path const folder = std::filesystem::path(target).parent_path();
  // An error here is not examined on its own; without a folder the write below fails and gives the
  // result.
  std::filesystem::create_directories(folder, ec);
  ::chmod(folder.c_str(), 0700);
  return platform::WriteFileAtomically(target, png) == 0;
}

// On success the caller owns the returned handle. The rectangle is rebuilt at (0, 0) from the
// PNG's size, and the alpha byte is masked off so that pixels have a zero top byte.
char** read_preview(std::string const& path) {
  std::string const kept = freedesktop_thumbnail_path(path);
  if (kept.empty()) return nullptr;
  std::string error;
  platform::Surface surface = platform::readPng(kept, error, std::size_t(kThumbnailLongest) * 256);
  if (surface.empty()) return nullptr;
  int const height = surface.height(), width = surface.width();
  char** block = FullNewHandle(kThumbnailHeader + long(height) * width * 4);
  if (!block) return nullptr;
  Rect const bounds{0, 0, short(height), short(width)};
  std::memcpy(*block, &bounds, sizeof bounds);
  auto* out = reinterpret_cast<std::uint32_t*>(*block + kThumbnailHeader);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = surface.pixel(x, y) & 0x00FFFFFF;
  return block;
}
