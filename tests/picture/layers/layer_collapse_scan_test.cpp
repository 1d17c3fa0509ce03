// The per-pixel merge of a collapse, against values worked out by hand from its rules:
// coverage c = (opacity * a + 0x8000) >> 16; over an opaque destination the weight is c * 257;
// over a partly transparent one the new opacity is c + (((255 - c) * o * 257) >> 16) and the weight
// (c << 16) / that; each channel moves by ((s - d) * weight + 0x3FFF) >> 16, rounded down.
#include <gtest/gtest.h>

#include "picture/records/LayerCollapseScan.h"
#include "picture/hooks/ScopedHook.h"
#include "raster/combine/CombineSetup.h"

namespace {

struct ScanCase {
  char const* what;
  uint32_t src, dst;
  bool item_mask, inverted;
  unsigned short opacity;
  uint32_t expected;
};

TEST(CollapseScan, BlendsWithoutTheProcedure) {
  ScanCase const cases[] = {
      {"opacity 0 changes nothing", 0x00FF0000, 0x000000FF, false, false, 0, 0x000000FF},
      {"full opacity, opaque over opaque, replaces", 0x00FF0000, 0x000000FF, false, false, 65535, 0x00FF0000},
      // c = (32768 * 255 + 32768) >> 16 = 128: transparency 255 - 128 = 0x7F.
      {"onto full transparency the colour is copied at its coverage", 0x00112233, 0xFF445566, false, false,
       32768, 0x7F112233},
      // w = 128 * 257 = 32896: red (255 * 32896 + 16383) >> 16 = 128, blue 255 + floor(-8372097 / 65536) =
      // 127.
      {"half over opaque", 0x00FF0000, 0x000000FF, false, false, 32768, 0x0080007F},
      // o = 128: new opacity 128 + ((127 * 128 * 257) >> 16) = 191, w = 8388608 / 191 = 43919;
      // red (255 * 43919 + 16383) >> 16 = 171, blue 255 + floor(-11182962 / 65536) = 84.
      {"half over half transparent", 0x00FF0000, 0x7F0000FF, false, false, 32768, 0x40AB0054},
      {"an item mask reads the source's transparency", 0xFF00FF00, 0x000000FF, true, false, 65535,
       0x000000FF},
      {"an inverted item mask reads it the other way", 0x0000FF00, 0x000000FF, true, true, 65535, 0x000000FF},
      // Item masking on, source transparency 0x80: a = 127, c = (65535 * 127 + 32768) >> 16 = 127.
      {"a half transparent source over transparency", 0x8000FF00, 0xFF000000, true, false, 65535, 0x8000FF00},
  };
  for (ScanCase const& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t d = c.dst;
    collapse_scan(&c.src, &d, 1, c.item_mask, c.inverted, c.opacity, false, false);
    EXPECT_EQ(d, c.expected) << std::hex << d;
  }
}

uint32_t marked = 0;
void mark_proc(pixel_word* dst, pixel_word* src, short count) {
  for (short i = 0; i < count; ++i) dst[i] = src[i] ^ 0x00FFFFFF;
  ++marked;
}

TEST(CollapseScan, TheProcedureCombinesExceptOntoEmptyWhenCopying) {
  ScopedHook proc(IRIPCombine::float_combine_proc, mark_proc);
  uint32_t const src[3] = {0x00102030, 0x00102030, 0x00102030};
  uint32_t dst[3] = {0xFF000000, 0x00000000, 0xFF000000};
  marked = 0;
  collapse_scan(src, dst, 3, false, false, 65535, true, true);
  EXPECT_EQ(dst[0], 0x00102030u) << "copied onto the empty pixel";
  EXPECT_EQ(dst[1], 0x00EFDFCFu) << "the procedure ran";
  EXPECT_EQ(dst[2], 0x00102030u);
  EXPECT_EQ(marked, 1u);
  // Without copy_onto_empty (a dissolving source) the procedure runs on empty pixels too.
  uint32_t empty = 0xFF000000;
  collapse_scan(src, &empty, 1, false, false, 65535, true, false);
  EXPECT_EQ(empty, 0x00EFDFCFu);
  // Nothing runs where the coverage is 0.
  marked = 0;
  uint32_t kept = 0x00ABCDEF;
  collapse_scan(src, &kept, 1, false, false, 0, true, true);
  EXPECT_EQ(kept, 0x00ABCDEFu);
  EXPECT_EQ(marked, 0u);
}

}  // namespace
