/*
 * Converts cursors between their resource bytes and structs, and turns the structs into 16 x 16
 * ARGB pictures. A colour cursor starts with a complete black-and-white one, so its decoder and
 * encoder both run the plain version first and then handle the table and the pixels. The decoders
 * check lengths before reading, since the byte helper does not, and give null rather than a partly
 * filled cursor.
 */
#include "base/CursorData.h"

namespace platform {
namespace {

std::uint16_t Read16(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint16_t>(d[at] << 8 | d[at + 1]);
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// x counts from the left and must be 0 to 15: x = 0 tests 0x8000, x = 15 tests 0x0001.
bool Bit(std::uint16_t row, int x) { return (row & (0x8000 >> x)) != 0; }

std::uint32_t Argb(const RGBColor& c) {
  // Only the high byte of each 16-bit channel is kept, so 0x12FF becomes 0x12; alpha is always
  // opaque.
  return 0xFF000000u | std::uint32_t(c.red >> 8) << 16 | std::uint32_t(c.green >> 8) << 8 | (c.blue >> 8);
}

}  // namespace

std::optional<BitCursor> DecodeBitCursor(std::span<const std::uint8_t> data) {
  if (data.size() < kBitCursorBytes) return std::nullopt;
  BitCursor c;
  for (std::size_t i = 0; i < 16; ++i) {
    c.data[i] = Read16(data, 2 * i);
    c.mask[i] = Read16(data, 32 + 2 * i);
  }
  c.hotV = static_cast<std::int16_t>(Read16(data, 64));
  c.hotH = static_cast<std::int16_t>(Read16(data, 66));
  return c;
}

std::optional<ColourCursor> DecodeColourCursor(std::span<const std::uint8_t> data) {
  std::optional<BitCursor> bits = DecodeBitCursor(data);
  // The two count bytes must be present before they are read on the next line.
  if (!bits || data.size() < kBitCursorBytes + 2) return std::nullopt;
  const std::size_t count = Read16(data, kBitCursorBytes);
  const std::size_t tableAt = kBitCursorBytes + 2;
  // For 2 colours the table starts at 70 and the pixels at 86, so the data needs at least 342
  // bytes.
  const std::size_t pixelsAt = tableAt + 8 * count;
  if (count == 0 || count > 256 || data.size() < pixelsAt + 256) return std::nullopt;
  ColourCursor c;
  c.bits = *bits;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = tableAt + 8 * i;
    c.table.push_back({static_cast<std::int16_t>(Read16(data, at)),
                       {Read16(data, at + 2), Read16(data, at + 4), Read16(data, at + 6)}});
  }
  for (std::size_t i = 0; i < 256; ++i) {
    c.pixels[i] = data[pixelsAt + i];
    // A single bad index rejects the whole cursor, even at a pixel the mask leaves clear.
    if (c.pixels[i] >= count) return std::nullopt;
  }
  return c;
}

std::vector<std::uint8_t> EncodeBitCursor(const BitCursor& cursor) {
  std::vector<std::uint8_t> out;
  for (std::uint16_t row : cursor.data) Put16(out, row);
  for (std::uint16_t row : cursor.mask) Put16(out, row);
  Put16(out, static_cast<std::uint16_t>(cursor.hotV));
  Put16(out, static_cast<std::uint16_t>(cursor.hotH));
  return out;
}

std::vector<std::uint8_t> EncodeColourCursor(const ColourCursor& cursor) {
  std::vector<std::uint8_t> out = EncodeBitCursor(cursor.bits);
  // The caller keeps the table to 1 to 256 entries, the range DecodeColourCursor accepts; nothing
  // is checked here.
  Put16(out, static_cast<std::uint16_t>(cursor.table.size()));
  for (const ColorSpec& spec : cursor.table) {
    Put16(out, static_cast<std::uint16_t>(spec.value));
    Put16(out, spec.rgb.red);
    Put16(out, spec.rgb.green);
    Put16(out, spec.rgb.blue);
  }
  out.insert(out.end(), cursor.pixels.begin(), cursor.pixels.end());
  return out;
}

// Image row 1 is 0x4000, a single pixel at x = 1, which is the tip that the hot spot 1, 1 marks.
const BitCursor& StandardArrow() {
  // A filled black arrow with a white rim, pointing up and left.
  static const BitCursor arrow = {{0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80,
                                   0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000},
                                  {0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80, 0xFFC0,
                                   0xFFC0, 0xFE00, 0xEF00, 0xCF00, 0x0780, 0x0780, 0x0380},
                                  1,
                                  1};
  return arrow;
}

SystemCursor SystemCursorFor(int id) {
  switch (id) {
    case -1:
      return SystemCursor::Arrow;
    case 4:
      return SystemCursor::Wait;
    case 2:
      return SystemCursor::Crosshair;
    default:
      return SystemCursor::None;
  }
}

CursorPicture PictureOf(int id, const BitCursor& cursor) {
  CursorPicture p;
  p.id = id;
  p.hotX = cursor.hotH;
  p.hotY = cursor.hotV;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool ink = Bit(cursor.data[y], x);
      const bool inside = Bit(cursor.mask[y], x);
      p.argb[std::size_t(y * 16 + x)] = ink ? 0xFF000000u : inside ? 0xFFFFFFFFu : 0u;
    }
  return p;
}

CursorPicture PictureOf(int id, const ColourCursor& cursor) {
  CursorPicture p;
  p.id = id;
  p.hotX = cursor.bits.hotH;
  p.hotY = cursor.bits.hotV;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const std::size_t i = std::size_t(y * 16 + x);
      const std::uint8_t index = cursor.pixels[i];
      const bool inside = Bit(cursor.bits.mask[y], x);
      // The index is tested again because a cursor built in code has not passed the decoder's
      // check.
      p.argb[i] = inside && index < cursor.table.size() ? Argb(cursor.table[index].rgb) : 0u;
    }
  return p;
}

}  // namespace platform
