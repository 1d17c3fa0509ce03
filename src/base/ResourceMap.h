#pragma once
// The on-disk layout of a resource file, parsed into and written from plain
// values. Every multi-byte field on disk is big-endian.
//
//   0    header: data offset, map offset, data length, map length (4 bytes each),
//        then zeros up to byte 256
//   256  data area: per resource a 4-byte length, then its bytes
//   ...  map: a copy of the header, 4 reserved bytes, file ref (2), map
//        attributes (2), type-list offset (2), name-list offset (2), the type
//        list (count - 1, then type / count - 1 / reference-list offset per type),
//        the reference lists (id, name offset or -1, attributes and 24-bit data
//        offset, 4 reserved bytes), the name list (length-prefixed names)
//
// Part of the platform base, which needs no other library, so that the
// resource compiler links it too.

#include "base/BigEndian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using ResType = std::uint32_t;

// A type code from its four characters: MakeResType("STR#").
constexpr ResType MakeResType(const char (&code)[5]) { return fourCharCode(code); }
std::string ResTypeToString(ResType type);

// Result codes in the system's numbering, so callers can map them like any
// other file error.
enum ResourceError : short {
  kResOK = 0,
  kResParamErr = -50,
  kResIOErr = -36,
  kResEOFErr = -39,
  kResFileNotFound = -43,
  kResDuplicateFile = -48,
  kResPermissionErr = -54,
  kResWritePermissionErr = -61,
  kResMemFull = -108,
  kResNotFound = -192,     // no such resource
  kResFileNotOpen = -193,  // no such open resource file
  kResAddFailed = -194,
  kResRemoveFailed = -196,
  kResAttrErr = -198,     // the operation is not allowed on this resource
  kResMapReadErr = -199,  // the file is not a well-formed resource file
};

// Attribute bits of one resource (the top byte of its data-offset word).
enum ResourceAttribute : std::uint8_t {
  kResAttrChanged = 0x02,
  kResAttrPreload = 0x04,
  kResAttrProtected = 0x08,
  kResAttrLocked = 0x10,
  kResAttrPurgeable = 0x20,
  kResAttrSysHeap = 0x40,
};

struct ResourceEntry {
  ResType type = 0;
  std::int16_t id = 0;
  std::uint8_t attributes = 0;
  std::optional<std::string> name;  // none: the resource has no name
  std::vector<std::uint8_t> data;   // the bytes as they stand on disk
  std::size_t dataAt = 0;           // where they stand in the bytes parsed, and how many
  std::size_t dataSize = 0;
};

struct ResourceFileImage {
  std::uint16_t mapAttributes = 0;
  std::vector<ResourceEntry> entries;  // in the order of the map
};

constexpr std::size_t kResourceHeaderSize = 256;
// The most pixels a picture or icon resource may have (4096 x 4096), both when
// the resource compiler builds it and when the program reads it.
inline constexpr std::size_t kResourceImageMaxPixels = std::size_t{4096} * 4096;

constexpr std::size_t kResourceMapHeaderSize = 28;  // header copy, reserved, ref, attributes, two offsets
constexpr std::uint32_t kMaxResourceDataOffset = 0xFFFFFF;

// Parses a whole resource file. Every offset and length is checked against the
// bytes given; a damaged file gives kResMapReadErr and leaves `out` empty.
ResourceError ParseResourceFile(const std::uint8_t* bytes, std::size_t size, ResourceFileImage& out);
// The same without copying any resource's bytes, for a caller that keeps them: each entry's data
// stays empty, its bytes are dataSize bytes at dataAt.
ResourceError ParseResourceFileInPlace(const std::uint8_t* bytes, std::size_t size, ResourceFileImage& out);

// Lays the resources out as a file image. Types appear in the order of their
// first entry, references in entry order. Fails with kResAddFailed when the
// data area, a name or the map exceeds what the layout can address.
ResourceError SerializeResourceFile(const ResourceFileImage& image, std::vector<std::uint8_t>& out);

}  // namespace platform
