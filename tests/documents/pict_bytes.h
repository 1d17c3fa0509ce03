// Builds picture bytes by hand for the picture reader's tests: big-endian numbers, rectangles, and
// version 2 opcodes that start on even offsets.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

struct PictBytes {
  std::vector<uint8_t> b;

  PictBytes& u8(unsigned v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  PictBytes& u16(unsigned v) { return u8(v >> 8).u8(v); }
  PictBytes& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
  PictBytes& rect(int top, int left, int bottom, int right) {
    return u16(static_cast<uint16_t>(top))
        .u16(static_cast<uint16_t>(left))
        .u16(static_cast<uint16_t>(bottom))
        .u16(static_cast<uint16_t>(right));
  }
  PictBytes& bytes(std::initializer_list<unsigned> list) {
    for (unsigned v : list) u8(v);
    return *this;
  }
  PictBytes& bytes(std::vector<uint8_t> const& list) {
    b.insert(b.end(), list.begin(), list.end());
    return *this;
  }
  // A version 2 opcode: padded to an even offset first.
  PictBytes& op(unsigned code) {
    if (b.size() % 2) u8(0);
    return u16(code);
  }
  // Size word, frame, the version 2 opcode and the extended header.
  static PictBytes v2(int top, int left, int bottom, int right) {
    PictBytes p;
    p.u16(0).rect(top, left, bottom, right).op(0x0011).u16(0x02FF);
    p.op(0x0C00).u16(0xFFFE).u16(0).u32(0x00480000).u32(0x00480000).rect(top, left, bottom, right).u32(0);
    return p;
  }
  static PictBytes v1(int top, int left, int bottom, int right) {
    PictBytes p;
    p.u16(0).rect(top, left, bottom, right).bytes({0x11, 0x01});
    return p;
  }
  // Pixel map fields after the row bytes and bounds.
  PictBytes& pixmap(unsigned pack_type, unsigned pixel_type, unsigned pixel_size, unsigned components,
                    unsigned component_size) {
    u16(0).u16(pack_type).u32(0).u32(0x00480000).u32(0x00480000);
    u16(pixel_type).u16(pixel_size).u16(components).u16(component_size);
    return u32(0).u32(0).u32(0);
  }
};
