/*
 * Stores fields into caller-supplied record buffers at byte offsets, and converts the pattern
 * settings to and from their fixed record. The stores check no bounds, so offset plus width must
 * fit the buffer.
 */
#include "documents/riff/NativeLayout.h"

#include <cstring>

// Copying bytes lets the offset be unaligned for the value's type.
void put_u16(std::uint8_t* record, std::size_t at, std::uint16_t value) {
  std::memcpy(record + at, &value, 2);
}
void put_u32(std::uint8_t* record, std::size_t at, std::uint32_t value) {
  std::memcpy(record + at, &value, 4);
}

void put_le16(std::uint8_t* record, std::size_t at, std::uint16_t value) {
  record[at] = static_cast<std::uint8_t>(value);
  record[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_le32(std::uint8_t* record, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) record[at + std::size_t(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A room of 64 holds the length byte and at most 63 text bytes; null text stores length 0, and
// bytes after the text keep their old contents.
void put_pstring(std::uint8_t* record, std::size_t at, std::size_t room, unsigned char const* text) {
  if (room == 0) return;
  std::size_t length = text ? text[0] : 0;
  if (length > room - 1) length = room - 1;
  record[at] = static_cast<std::uint8_t>(length);
  if (length) std::memcpy(record + at + 1, text + 1, length);
}

void pack_wrap(WrapSettings const& s, std::uint8_t out[wrap_record::kSize]) {
  std::memset(out, 0, wrap_record::kSize);
  put_le16(out, 0, s.enabled ? 1 : 0);
  put_le16(out, 2, static_cast<std::uint16_t>(s.type));
  put_le16(out, 4, static_cast<std::uint16_t>(s.offset));
  put_le16(out, 6, static_cast<std::uint16_t>(s.extra[0]));
  put_le16(out, 8, static_cast<std::uint16_t>(s.extra[1]));
}

WrapSettings unpack_wrap(std::uint8_t const* r, std::size_t size) {
  WrapSettings s;
  if (!r || size < 10) return s;
  // The cast restores the sign: bytes FE FF join to 0xFFFE, which becomes -2.
  auto le = [&](std::size_t at) { return static_cast<short>(r[at] | (r[at + 1] << 8)); };
  s.enabled = (r[0] & 0xFF) == 1;
  s.type = le(2);
  s.offset = le(4);
  s.extra[0] = le(6);
  s.extra[1] = le(8);
  return s;
}
