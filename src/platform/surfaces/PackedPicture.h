#pragma once
// A picture's premultiplied pixels stored ready to use: runs of 32-bit pixels, with the length
// and hash of the file (PNG or JPEG) they were decoded from. The build packs the pictures shown
// while the program starts (the splash and its glory shots) beside their files: decoding costs
// milliseconds, copying the runs a fraction of one. The file stays the picture: a packed copy is
// used only when it was made from that very file, else the file is decoded as ever.
//
// Layout, every number little-endian:
//   "JotPix1\n" (runs) or "JotPix1r" (raw)   8 bytes
//   source length, source hash              64 bits each (packedSourceOf the file's bytes)
//   width, height                           32 bits each, 1 to 32767
//   runs: until width x height pixels are filled, row after row, then the end of the data:
//     16-bit n < 0x8000                     n + 1 pixels follow, 32 bits each (0xAARRGGBB)
//     16-bit 0x8000 | n                     one pixel follows, repeated n + 1 times
//   raw: zeros up to byte 64, then the width x height pixels, 32 bits each, and the end. Start-up
//     maps a raw copy's pages as the picture's own: nothing is decoded, copied or cleared, and
//     the pages go back when the picture does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surfaces/Surface.h"

namespace platform {

// What a packed picture was made from.
struct PackedSource {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const PackedSource&) const = default;
};

// The source of a file of these bytes.
PackedSource packedSourceOf(const std::uint8_t* data, std::size_t size);

enum class PackedLayout { Runs, Raw };

// The packed form of `picture` (premultiplied pixels, as readPng gives them).
std::vector<std::uint8_t> packPicture(const Surface& picture, const PackedSource& source,
                                      PackedLayout layout = PackedLayout::Runs);

// The picture packed in `data` when it was made from `expected`; else an empty surface and, in
// `error`, what is wrong ("<name>: ..."). Damaged data is refused before any pixel of it is kept.
Surface unpackPicture(const std::uint8_t* data, std::size_t size, const PackedSource& expected,
                      const std::string& name, std::string& error);

// The name of the packed copy of the PNG at `pngPath`.
std::string packedPicturePath(const std::string& pngPath);

// The picture packed beside the file at `path` (packedPicturePath) when it was packed from
// `bytes`, that file's contents, as a new image (the caller's reference); else null.
cairo_surface_t* readPackedCopy(const std::string& path, const std::uint8_t* bytes, std::size_t size);

// The PNG at `pngPath`, as readPng reads it, as a new image (the caller's reference): from its
// packed copy when one beside it was made from this very file, else decoded; null, with readPng's
// error, when it cannot be read.
cairo_surface_t* readPicture(const std::string& pngPath, std::string& error);

// The width and height the PNG at `pngPath` gives in its header, its pixels left unread; false
// when the file cannot be read or does not start as a PNG of a size readPicture could read.
bool pngSize(const std::string& pngPath, int& width, int& height);

}  // namespace platform
