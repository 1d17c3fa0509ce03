// Stored palette-object records built in tests: the 76-byte header of a plain object, then the
// class record written field by field, most significant byte first.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/ByteWriter.h"
#include "palettes/PaletteObj.h"

struct RecordBody {
  std::vector<std::uint8_t> bytes;
  RecordBody& s16(short v) {
    platform::ByteWriter(bytes).write(v);
    return *this;
  }
  RecordBody& u8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  RecordBody& u32(std::uint32_t v) {
    platform::ByteWriter(bytes).write(v);
    return *this;
  }
  // A 64-byte length-prefixed field.
  RecordBody& name(const char* text) {
    std::uint8_t field[64] = {};
    field[0] = std::uint8_t(std::strlen(text));
    std::memcpy(field + 1, text, field[0]);
    bytes.insert(bytes.end(), field, field + 64);
    return *this;
  }
};

// Header of an object of `type` numbered `id` at `r`, shown in state 1, then `body`.
inline std::vector<std::uint8_t> stored_record(short id, short type, const Rect& r, const RecordBody& body,
                                               short hilite = 0) {
  palette_obj header;
  header.id = id;
  header.type = type;
  header.flags = 0x08000A00;
  header.state_number = 1;
  header.hilite_id = hilite;
  header.rect = header.update_rect = r;
  std::vector<std::uint8_t> out;
  header.pack_header(out);
  out.insert(out.end(), body.bytes.begin(), body.bytes.end());
  return out;
}
