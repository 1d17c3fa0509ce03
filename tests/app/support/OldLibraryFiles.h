// Old one-file brush libraries built by the tests: resource files of variant records, pen
// pictures and category icons, plain or as the resource fork of an AppleDouble file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ResourceForkFile.h"
#include "base/ResourceMap.h"
#include "brushlibrary/files/LegacyVariantRecord.h"
#include "brushlibrary/files/LibraryImport.h"

namespace oldlibraryfiles {

using platform::MakeResType;
using platform::ResourceEntry;

// An old variant record (revision 10, big-endian as filed) with its radius, name and flags.
inline std::vector<std::uint8_t> Record(float radius, std::string const& name, bool current = false) {
  std::vector<std::uint8_t> r(kLegacyRecordName + 1, 0);
  auto put16 = [&](std::size_t at, std::uint16_t v) {
    r[at] = std::uint8_t(v >> 8), r[at + 1] = std::uint8_t(v);
  };
  auto put_real = [&](std::size_t at, float v) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    put16(at, std::uint16_t(bits >> 16)), put16(at + 2, std::uint16_t(bits));
  };
  put16(114, 10);
  put_real(6, radius);
  put_real(82, 0.3f);
  put_real(162, 1.0f), put_real(166, 1.0f), put_real(426, 1.0f);
  r[188] = 1, r[198] = 1;
  r[kLegacyRecordFlags] = current ? 1 : 0;
  r[kLegacyRecordName] = std::uint8_t(name.size());
  r.insert(r.end(), name.begin(), name.end());
  return r;
}

// A pen picture of 2 × 3 grey values (header big-endian, as filed).
inline std::vector<std::uint8_t> PenPicture() {
  std::vector<std::uint8_t> p(20 + 6, 0x80);
  std::fill(p.begin(), p.begin() + 20, 0);
  p[1] = 2, p[3] = 3;
  return p;
}

// A category icon of 2 × 2 pixels.
inline std::vector<std::uint8_t> Icon() {
  std::vector<std::uint8_t> p(8 + 16, 0x40);
  std::fill(p.begin(), p.begin() + 8, 0);
  p[5] = 2, p[7] = 2;
  return p;
}

inline ResourceEntry Entry(const char (&type)[5], std::int16_t id, std::vector<std::uint8_t> data,
                           std::optional<std::string> name = std::nullopt) {
  ResourceEntry e;
  e.type = MakeResType(type);
  e.id = id;
  e.name = std::move(name);
  e.data = std::move(data);
  return e;
}

inline std::vector<std::uint8_t> FileBytes(std::vector<ResourceEntry> entries) {
  platform::ResourceFileImage image;
  image.entries = std::move(entries);
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(platform::SerializeResourceFile(image, bytes), platform::kResOK);
  return bytes;
}

// An AppleDouble file holding `fork` as its resource fork, after a finder-info entry.
inline std::vector<std::uint8_t> AppleDouble(std::vector<std::uint8_t> const& fork) {
  std::vector<std::uint8_t> b(26 + 2 * 12 + 32, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (24 - 8 * i));
  };
  put32(0, 0x00051607), put32(4, 0x00020000);
  b[25] = 2;
  put32(26, 9), put32(30, 50), put32(34, 32);  // finder info
  put32(38, 2), put32(42, std::uint32_t(b.size())), put32(46, std::uint32_t(fork.size()));
  b.insert(b.end(), fork.begin(), fork.end());
  return b;
}

}  // namespace oldlibraryfiles
