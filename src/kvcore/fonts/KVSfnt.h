#pragma once
// Readers of an sfnt font file's bytes (TrueType and OpenType): its table directory and the
// strings of its 'name' table. Every number in the file is big-endian; every offset is checked
// against the bytes given.

#include <cstdint>
#include <span>

struct FontTableInfo {
  std::uint32_t offset = 0;  // from the start of the file
  std::uint32_t length = 0;
  std::uint32_t checksum = 0;
};

// Name codes of the 'name' table.
enum : short {
  kSfntFamilyName = 1,
  kSfntStyleName = 2,
  kSfntFullName = 4,
  kSfntPostScriptName = 6,
};
inline constexpr short kSfntAnyPlatform = -1;  // 0xFFFF
inline constexpr short kSfntAnyEncoding = -1;  // 0xFFFF
inline constexpr short kSfntAnyLanguage = -1;

inline constexpr std::uint32_t SfntTag(char const (&tag)[5]) {
  return (std::uint32_t(std::uint8_t(tag[0])) << 24) | (std::uint32_t(std::uint8_t(tag[1])) << 16) |
         (std::uint32_t(std::uint8_t(tag[2])) << 8) | std::uint32_t(std::uint8_t(tag[3]));
}

// The first name record that matches; its byte length goes to length and, when dst is given,
// at most maxLength of its bytes to dst. 0 found, -1 no 'name' table, -2 no such name, -3 the
// bytes end before the table or record they announce.
short GetIndexedFontName(std::span<std::uint8_t const> sfnt, short nameID, short platformID, short encodingID,
                         short languageID, short maxLength, char* dst, short* length);

// 0 and the table's place, or -1 when the file has no such table (or a damaged directory).
short GetSfntTableInfo(std::span<std::uint8_t const> sfnt, std::uint32_t tag, FontTableInfo* info);

// The table inside the bytes, or null when it is missing or does not fit in them.
std::span<std::uint8_t const> GetSfntTablePtr(std::span<std::uint8_t const> sfnt, std::uint32_t tag);
