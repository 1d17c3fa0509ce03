/*
 * Finds tables through an sfnt directory and strings through its name table, reading the caller's
 * bytes in place and keeping no state between calls. GetSfntTableInfo reports a table's place
 * exactly as the directory states it, without testing it. The other two readers start from that
 * place and check it against the span before they touch the table.
 */
#include "kvcore/fonts/KVSfnt.h"

#include <algorithm>
#include <cstring>

#include "base/BigEndian.h"

using platform::loadBE16;
using platform::loadBE32;

namespace {

constexpr std::size_t kDirectoryStart = 12;
constexpr std::size_t kTableRecordSize = 16;
constexpr std::size_t kNameHeaderSize = 6;
constexpr std::size_t kNameRecordSize = 12;

// Subtracting rather than adding offset and length keeps huge values from wrapping around. With
// 100 bytes, offset 90 and length 20 fail because 20 exceeds the 10 left.
bool Fits(std::span<std::uint8_t const> bytes, std::size_t offset, std::size_t length) {
  return offset <= bytes.size() && length <= bytes.size() - offset;
}

}  // namespace

// Scans in file order, so the directory need not be sorted and the first of duplicate tags wins.
short GetSfntTableInfo(std::span<std::uint8_t const> sfnt, std::uint32_t tag, FontTableInfo* info) {
  if (!Fits(sfnt, 0, kDirectoryStart)) return -1;
  const std::size_t tables = loadBE16(sfnt.data() + 4);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t at = kDirectoryStart + i * kTableRecordSize;
    if (!Fits(sfnt, at, kTableRecordSize)) return -1;
    std::uint8_t const* record = sfnt.data() + at;
    if (loadBE32(record) != tag) continue;
    if (info) {
      info->checksum = loadBE32(record + 4);
      info->offset = loadBE32(record + 8);
      info->length = loadBE32(record + 12);
    }
    return 0;
  }
  return -1;
}

// A table of length 0 also gives an empty span; GetSfntTableInfo tells it from a missing one.
std::span<std::uint8_t const> GetSfntTablePtr(std::span<std::uint8_t const> sfnt, std::uint32_t tag) {
  FontTableInfo info;
  if (GetSfntTableInfo(sfnt, tag, &info) != 0 || !Fits(sfnt, info.offset, info.length)) return {};
  return sfnt.subspan(info.offset, info.length);
}

short GetIndexedFontName(std::span<std::uint8_t const> sfnt, short nameID, short platformID, short encodingID,
                         short languageID, short maxLength, char* dst, short* length) {
  FontTableInfo info;
  if (GetSfntTableInfo(sfnt, SfntTag("name"), &info) != 0) return -1;
  if (!Fits(sfnt, info.offset, info.length) || info.length < kNameHeaderSize) return -3;
  std::span<std::uint8_t const> table = sfnt.subspan(info.offset, info.length);
  const std::size_t records = loadBE16(table.data() + 2);
  const std::size_t storage = loadBE16(table.data() + 4);
  for (std::size_t i = 0; i < records; ++i) {
    const std::size_t at = kNameHeaderSize + i * kNameRecordSize;
    if (!Fits(table, at, kNameRecordSize)) return -3;
    std::uint8_t const* record = table.data() + at;
    const auto platform = short(loadBE16(record));
    const auto encoding = short(loadBE16(record + 2));
    const auto language = short(loadBE16(record + 4));
    const auto id = short(loadBE16(record + 6));
    if (id != nameID) continue;
    if (platformID != kSfntAnyPlatform && platform != platformID) continue;
    if (encodingID != kSfntAnyEncoding && encoding != encodingID) continue;
    if (languageID != kSfntAnyLanguage && language != languageID) continue;
    const std::size_t bytes = loadBE16(record + 8);
    // String offsets count from the storage area: storage 30 and record offset 8 give byte 38 of
    // the table.
    const std::size_t offset = storage + loadBE16(record + 10);
    if (!Fits(table, offset, bytes)) return -3;
    // Reports the full length even when the copy is cut: a 24-byte name with maxLength 10 copies
    // 10 and reports 24. No terminator is added.
    if (length) *length = short(bytes);
    if (dst)
      std::memcpy(dst, table.data() + offset, std::min<std::size_t>(bytes, std::max<short>(maxLength, 0)));
    return 0;
  }
  return -2;
}
