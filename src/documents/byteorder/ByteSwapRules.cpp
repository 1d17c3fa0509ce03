// The byte-order rules whose fields depend on the record: whole-record rules,
// pixel records and counted or repeated records.
#include "documents/byteorder/ByteSwapRules.h"

#include <algorithm>
#include <cstring>

#include "documents/byteorder/ByteSwap.h"
#include "documents/byteorder/ByteSwapFields.h"

namespace {

// Subtracting from size instead of adding to `at` avoids overflow, and `bytes <= size` keeps that
// difference from going negative. With size 10 a word fits at 8 but not at 9.
bool Fits(long size, long at, long bytes) { return at >= 0 && bytes <= size && at <= size - bytes; }

void SwapWord(std::uint8_t* data, long size, long at) {
  if (Fits(size, at, 2)) ASI_ByteSwapWORD(data + at);
}
void SwapLong(std::uint8_t* data, long size, long at) {
  if (Fits(size, at, 4)) ASI_ByteSwapLONG(data + at);
}

std::uint16_t HostWord(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
// The cast drops what the shift pushes above bit 15, so 0x0003 becomes 0x0300.
std::uint16_t Swapped(std::uint16_t v) { return static_cast<std::uint16_t>((v << 8) | (v >> 8)); }

// Converts the word at `at` and gives its value in host order (0 when it lies
// outside the record).
std::int16_t ControlWord(unsigned direction, std::uint8_t* data, long size, long at) {
  if (!Fits(size, at, 2)) return 0;
  const std::uint16_t before = HostWord(data + at);
  ASI_ByteSwapWORD(data + at);
  // In direction 0 the bytes were in host order until the swap, so the earlier copy is the value;
  // in direction 1 they are in host order only after it. The cast makes 0xFFFF come out as -1,
  // which the counted rules turn down just as they do 0.
  return static_cast<std::int16_t>(direction == 0 ? before : HostWord(data + at));
}

// The value of the word at `at` in host order without converting it.
std::int16_t HostOrderWord(unsigned direction, const std::uint8_t* data, long size, long at) {
  if (!Fits(size, at, 2)) return 0;
  const std::uint16_t v = HostWord(data + at);
  return static_cast<std::int16_t>(direction == 0 ? v : Swapped(v));
}

// Converts `count` records of `stride` bytes from `from`, each by `fields`,
// as far as they lie inside the record.
void SwapRecords(std::span<const FieldRun> fields, std::uint8_t* data, long size, long from, long count,
                 long stride) {
  if (count <= 0 || from >= size) return;
  // The added 1 lets in a last record that is only partly there, and SwapFields then converts just
  // those of its fields that fit. With 100 bytes after `from` and a stride of 42, 100 / 42 + 1
  // gives 3 records, the third starting at 84 with 16 bytes left.
  count = std::min(count, (size - from) / stride + 1);
  for (long k = 0; k < count; ++k) SwapFields(fields, data, size, from + k * stride);
}

void SwapLongsFrom(std::uint8_t* data, long size, long from) {
  if (from < size) ASI_ByteSwapLONGS(data + from, size - from);
}
void SwapWordsFrom(std::uint8_t* data, long size, long from) {
  if (from < size) ASI_ByteSwapWORDS(data + from, size - from);
}

// The pixels after a header of `header` bytes: 32-bit when 4 bytes each are
// there, else 16-bit when 2 are, else 8-bit and left alone.
void SwapPixels(std::uint8_t* data, long size, long header, long long count) {
  if (count <= 0 || size <= header) return;
  const long long after = size - header;
  // The room left decides the depth: for 100 pixels, 400 bytes or more are taken as 32-bit, 200 to
  // 399 as 16-bit. The products need long long because 4 * count can pass 32 bits; narrowing to
  // long loses nothing once the product is known to fit in `after`.
  if (after >= 4 * count) ASI_ByteSwapLONGS(data + header, long(4 * count));
  else if (after >= 2 * count) ASI_ByteSwapWORDS(data + header, long(2 * count));
}

}  // namespace

// Applies a layout to the record that starts at `base`. A run's `last` is inclusive and its `step`
// must be positive for the loop to end. A field may stand in only one run, because a second swap
// would undo the first.
void SwapFields(std::span<const FieldRun> runs, std::uint8_t* data, long size, long base) {
  for (const FieldRun& run : runs) {
    const int bytes = BytesOf(run.width);
    for (long at = base + run.first; at <= base + run.last; at += run.step) {
      // Ends this run only: its later offsets are higher and would not fit either, but the next
      // run may start lower or hold narrower fields.
      if (!Fits(size, at, bytes)) break;
      switch (run.width) {
        case FieldWidth::Word:
          ASI_ByteSwapWORD(data + at);
          break;
        case FieldWidth::Long:
          ASI_ByteSwapLONG(data + at);
          break;
        case FieldWidth::Double:
          ASI_ByteSwapDOUBLE(data + at);
          break;
        case FieldWidth::Extended:
          ASI_ByteSwap881(data + at);
          break;
        case FieldWidth::Rect:
          ASI_ByteSwapRect(static_cast<void*>(data + at));
          break;
      }
    }
  }
}

// --- Whole-record rules ------------------------------------------------------

void ByteSwapAllWords(unsigned, long size, std::uint8_t* data) { SwapWordsFrom(data, size, 0); }
// The direction goes unused where no stored value picks the fields, since the same swaps lead from
// host to file order and back.
void ByteSwapAllLongs(unsigned, long size, std::uint8_t* data) { SwapLongsFrom(data, size, 0); }
void ByteSwapFirstLong(unsigned, long size, std::uint8_t* data) { SwapLong(data, size, 0); }
void ByteSwapFirstWord(unsigned, long size, std::uint8_t* data) { SwapWord(data, size, 0); }

void ByteSwapSLDS(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kFields[] = {W(0), W(2)};
  SwapFields(kFields, data, size);
}

void ByteSwapPictureFrame(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kFields[] = {W(0, 8)};
  SwapFields(kFields, data, size);
}

void ByteSwapPPIC(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kFields[] = {W(0, 18)};
  SwapFields(kFields, data, size);
}

void ByteSwapFirstRect(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kFields[] = {R(0)};
  SwapFields(kFields, data, size);
}

// --- Pixel records -----------------------------------------------------------

void ByteSwapPIC(unsigned direction, long size, std::uint8_t* data) {
  if (size < 8) return;
  // A rectangle of 0, 0, 10, 20 (top, left, bottom, right) gives 20 * 10 = 200 pixels, so a record
  // of 808 bytes holds 32-bit pixels and one of 408 bytes 16-bit pixels.
  const long top = ControlWord(direction, data, size, 0), left = ControlWord(direction, data, size, 2);
  const long bottom = ControlWord(direction, data, size, 4), right = ControlWord(direction, data, size, 6);
  const long long width = right - left, height = bottom - top;
  if (width > 0 && height > 0) SwapPixels(data, size, 8, width * height);
}

void ByteSwapENVM(unsigned direction, long size, std::uint8_t* data) {
  if (size < 4) return;
  const long long width = ControlWord(direction, data, size, 0),
                  height = ControlWord(direction, data, size, 2);
  if (width > 0 && height > 0) SwapPixels(data, size, 4, width * height);
}

// --- Counted and repeated records --------------------------------------------

void ByteSwapPLOC(unsigned direction, long size, std::uint8_t* data) {
  if (size <= 33) return;
  SwapWord(data, size, 0);
  const long count = ControlWord(direction, data, size, 2);
  // Offset 2 is absent because ControlWord has already swapped the count; listing it would swap it
  // back.
  static constexpr FieldRun kHeader[] = {R(4), R(12), W(20), R(22), W(32)};
  SwapFields(kHeader, data, size);
  constexpr long kPalette = 482;
  // The entries are converted all together or not at all: a count of 2 needs 34 + 2 * 482 = 998
  // bytes, and with 997 only the header is converted.
  if (count <= 0 || size - 34 < count * kPalette) return;
  // The three runs with step 10 interleave into 46 groups: the first has its long at 18 and its
  // words at 24 and 26, the last at 468, 474 and 476.
  static constexpr FieldRun kEntry[] = {W(0),
                                        W(2),
                                        W(4),
                                        W(8),
                                        R(10),
                                        L(18, 18 + 45 * 10, 10),
                                        W(24, 24 + 45 * 10, 10),
                                        W(26, 26 + 45 * 10, 10),
                                        W(478),
                                        W(480)};
  SwapRecords(kEntry, data, size, 34, count, kPalette);
}

void ByteSwapQZMX(unsigned direction, long size, std::uint8_t* data) {
  SwapWord(data, size, 0);
  // Held as long long so that the cube below stays in range: the largest n, 32767, gives about
  // 1.4e14 words.
  const long long n = ControlWord(direction, data, size, 2);
  // The runs with step 36 interleave, 16 offsets each, and together cover 204 to 768 at a spacing
  // of 12.
  static constexpr FieldRun kFields[] = {X(68),           X(80),           X(92, 128),
                                         X(204, 744, 36), X(216, 756, 36), X(228, 768, 36),
                                         X(780, 912),     W(924, 930),     X(932)};
  SwapFields(kFields, data, size);
  if (n <= 0 || size <= 1436) return;
  // n³ grid entries of four words: as many as fit.
  const long long words = std::min<long long>(4 * n * n * n, (size - 1436) / 2);
  ASI_ByteSwapWORDS(data + 1436, long(2 * words));
}

void ByteSwapQZCM(unsigned direction, long size, std::uint8_t* data) {
  const long count = ControlWord(direction, data, size, 0);
  static constexpr FieldRun kEntry[] = {L(0), L(4), W(10), W(12)};
  SwapRecords(kEntry, data, size, 2, count, 46);
}

void ByteSwapT5RE(unsigned direction, long size, std::uint8_t* data) {
  const long count = ControlWord(direction, data, size, 0);
  SwapWord(data, size, 2);
  // Offsets count from the start of the entry. The entries begin at 4, so the first one's long at
  // 30 lies at 34 in the record.
  static constexpr FieldRun kEntry[] = {L(10, 26), L(30)};
  SwapRecords(kEntry, data, size, 4, count, 42);
}

void ByteSwapSTRK(unsigned, long size, std::uint8_t* data) {
  if (size < 2) return;
  // The count is taken in both byte orders and compared with the size below, so the direction is
  // not needed and both conversions take the same path.
  const long asStored = HostWord(data), swapped = Swapped(HostWord(data));
  ASI_ByteSwapWORD(data);
  const long body = size - 2;
  if (body == 32 * asStored || body == 32 * swapped) {
    ASI_ByteSwapLONGS(data + 2, body);
    return;
  }
  // Unlike the 32-byte form, which must fill the body exactly, this one allows a tail: a count of
  // 3 with a body of 90 bytes matches 90 / 28 = 3, converts 84 bytes and leaves 6.
  const long records = body / 28;
  if (records != asStored && records != swapped) return;  // the count alone
  ASI_ByteSwapLONGS(data + 2, records * 28);
}

void ByteSwapENCV(unsigned direction, long size, std::uint8_t* data) {
  const long count = ControlWord(direction, data, size, 0);
  SwapWord(data, size, 2);
  static constexpr FieldRun kEntry[] = {L(8), W(12), W(14)};
  SwapRecords(kEntry, data, size, 4, count, 20);
}

void ByteSwapQZRA(unsigned, long size, std::uint8_t* data) {
  // Accepts 3 in either byte order, so a record takes the same branch in both directions.
  const bool kind3 = size >= 2 && (HostWord(data) == 3 || HostWord(data) == Swapped(3));
  static constexpr FieldRun kHeader[] = {W(0, 6), L(8, 28)};
  SwapFields(kHeader, data, size);
  if (!kind3) {
    SwapLongsFrom(data, size, 32);
    return;
  }
  // Solves size = 32 + 16n + 8(n - 1) for n, a header, n points and n - 1 segments: 96 bytes give
  // (96 - 24) / 24 = 3 points and 2 segments.
  const long n = (size - 24) / 24;
  if (n <= 0) return;
  static constexpr FieldRun kPoint[] = {W(0), W(2), L(4, 12)};
  static constexpr FieldRun kSegment[] = {W(0), W(2), L(4)};
  SwapRecords(kPoint, data, size, 32, n, 16);
  SwapRecords(kSegment, data, size, 32 + 16 * n, n - 1, 8);
}

void ByteSwapT3BP(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kFields[] = {L(2), L(6), W(10), W(12)};
  SwapFields(kFields, data, size);
  // Byte 0 belongs to no field above, so the test gives the same answer in both directions, even
  // after the swaps.
  if (size >= 1 && data[0] == 0) SwapLongsFrom(data, size, 14);
}

void ByteSwapLITE(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kHeader[] = {W(0), W(2), L(4, 56)};
  SwapFields(kHeader, data, size);
  // Takes whole 80-byte blocks only: a size of 230 converts 160 bytes after the header and leaves
  // the last 10.
  if (size >= 60) ASI_ByteSwapLONGS(data + 60, (size - 60) / 80 * 80);
}

void ByteSwapARPL(unsigned, long size, std::uint8_t* data) { ASI_ByteSwapLONGS(data, size / 16 * 16); }

void ByteSwapFENC(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kEntry[] = {W(2, 6), L(8), L(12)};
  // Rounding the count down here keeps out a partial last entry, which SwapRecords by itself would
  // take in.
  SwapRecords(kEntry, data, size, 0, size / 16, 16);
}

void ByteSwapANNO(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kEntry[] = {W(0, 6)};
  SwapRecords(kEntry, data, size, 0, size / 40, 40);
}

void ByteSwapGUID(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kGuide[] = {L(2), L(6)};
  SwapRecords(kGuide, data, size, 0, size / 12, 12);
}

void ByteSwapSCKT(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kShortcut[] = {L(64)};
  SwapRecords(kShortcut, data, size, 0, size / 68, 68);
}

void ByteSwapFLOT(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kHeader[] = {W(0), W(2), W(6), L(8), W(12), W(14)};
  SwapFields(kHeader, data, size);
  SwapWordsFrom(data, size, 16);
}

void ByteSwapPST2(unsigned, long size, std::uint8_t* data) {
  SwapWord(data, size, 0);
  SwapLongsFrom(data, size, 2);
}

void ByteSwapSCDA(unsigned, long size, std::uint8_t* data) {
  static constexpr FieldRun kHeader[] = {W(0, 14)};
  SwapFields(kHeader, data, size);
  SwapLongsFrom(data, size, 16);
}

void ByteSwapPOBJ(unsigned direction, long size, std::uint8_t* data) {
  // Both selectors must be read before kAlways swaps them, because HostOrderWord expects
  // unconverted bytes. In a record too short to hold them they read as 0 and pick the 0/0 layout,
  // whose offsets from 76 on then fail the size check.
  const int kind = HostOrderWord(direction, data, size, 0);
  const int sub = HostOrderWord(direction, data, size, 2);
  static constexpr FieldRun kAlways[] = {W(0), W(2), W(6), W(8)};
  SwapFields(kAlways, data, size);
  struct Layout {
    int kind, sub;
    std::span<const FieldRun> fields;
  };
  static constexpr FieldRun k0s0[] = {W(76), W(80, 92)};
  static constexpr FieldRun k1s8[] = {L(76, 84), W(88, 94)};
  static constexpr FieldRun k1s11[] = {W(78), W(80), L(74)};
  static constexpr FieldRun k1s12[] = {W(76), W(78)};
  static constexpr FieldRun k1s18[] = {L(74)};
  static constexpr FieldRun k1s22[] = {W(74, 78)};
  static constexpr FieldRun k1s23[] = {W(74, 76)};
  static constexpr FieldRun k1s26[] = {W(74, 78), W(80, 88)};
  static constexpr FieldRun k1s27[] = {W(74, 80)};
  static constexpr FieldRun k3s2[] = {W(74, 84), W(88), W(90), W(92, 100)};
  // Each pair may stand here only once: the loop below does not stop at a match, so a repeated
  // pair would have its fields swapped twice and end up unchanged.
  static constexpr Layout kLayouts[] = {{0, 0, k0s0},   {1, 8, k1s8},   {1, 11, k1s11}, {1, 12, k1s12},
                                        {1, 18, k1s18}, {1, 22, k1s22}, {1, 23, k1s23}, {1, 24, k1s23},
                                        {1, 26, k1s26}, {1, 27, k1s27}, {3, 2, k3s2}};
  // A pair not listed has only the four words of kAlways converted.
  for (const Layout& layout : kLayouts)
    if (layout.kind == kind && layout.sub == sub) SwapFields(layout.fields, data, size);
}
