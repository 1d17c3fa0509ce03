// Cursor data: the resource layouts read back what was written, short or
// inconsistent data is refused, and pictures follow mask and image bits.
#include <gtest/gtest.h>

#include "platform/backends/HeadlessBackend.h"
#include "base/CursorData.h"

namespace {

using platform::BitCursor;
using platform::ColourCursor;

ColourCursor SmallColourCursor() {
  ColourCursor c;
  c.bits.mask.fill(0xFFFF);
  c.bits.hotV = 2;
  c.bits.hotH = 9;
  c.table = {{0, {0x1111, 0x2222, 0x3333}}, {1, {0xFFFF, 0xFFFF, 0xFFFF}}};
  for (std::size_t i = 0; i < 256; ++i) c.pixels[i] = std::uint8_t(i % 2);
  return c;
}

TEST(CursorData, ColourCursorRoundTripsAndBadDataIsRefused) {
  const ColourCursor c = SmallColourCursor();
  std::vector<std::uint8_t> bytes = platform::EncodeColourCursor(c);
  ASSERT_EQ(bytes.size(), 68u + 2 + 2 * 8 + 256);
  const std::optional<ColourCursor> back = platform::DecodeColourCursor(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bits, c.bits);
  EXPECT_EQ(back->pixels, c.pixels);
  ASSERT_EQ(back->table.size(), 2u);
  EXPECT_EQ(back->table[0].rgb, c.table[0].rgb);

  std::vector<std::uint8_t> shortData(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(platform::DecodeColourCursor(shortData));
  std::vector<std::uint8_t> badIndex = bytes;
  badIndex.back() = 2;  // the table has entries 0 and 1
  EXPECT_FALSE(platform::DecodeColourCursor(badIndex));
  EXPECT_FALSE(platform::DecodeBitCursor(std::vector<std::uint8_t>(67)));
}

TEST(CursorData, BitCursorIsBigEndianRowsThenHotSpot) {
  std::vector<std::uint8_t> bytes(68);
  bytes[0] = 0x80;   // data row 0: the left pixel
  bytes[33] = 0x01;  // mask row 0: the right pixel
  bytes[65] = 3;     // hot spot v
  bytes[67] = 12;    // hot spot h
  const std::optional<BitCursor> c = platform::DecodeBitCursor(bytes);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->data[0], 0x8000);
  EXPECT_EQ(c->mask[0], 0x0001);
  EXPECT_EQ(c->hotV, 3);
  EXPECT_EQ(c->hotH, 12);
  EXPECT_EQ(platform::EncodeBitCursor(*c), bytes);
}

TEST(CursorData, PicturesFollowMaskImageAndTable) {
  BitCursor bits;
  bits.data[0] = 0xC000;  // pixels 0 and 1
  bits.mask[0] = 0xA000;  // pixels 0 and 2
  const platform::CursorPicture p = platform::PictureOf(77, bits);
  EXPECT_EQ(p.id, 77);
  EXPECT_EQ(p.argb[0], 0xFF000000u);  // image inside the mask: black
  EXPECT_EQ(p.argb[1], 0xFF000000u);  // image outside: black too
  EXPECT_EQ(p.argb[2], 0xFFFFFFFFu);  // mask only: white
  EXPECT_EQ(p.argb[3], 0u);           // neither: clear

  ColourCursor c = SmallColourCursor();
  c.bits.mask[0] = 0x7FFF;  // pixel 0 outside
  const platform::CursorPicture q = platform::PictureOf(5, c);
  EXPECT_EQ(q.argb[0], 0u);
  EXPECT_EQ(q.argb[1], 0xFFFFFFFFu);
  EXPECT_EQ(q.argb[2], 0xFF112233u);  // the top byte of each 16-bit component
  EXPECT_EQ(q.hotX, 9);
  EXPECT_EQ(q.hotY, 2);
}

TEST(CursorData, SystemCursorsStandForTheirIds) {
  struct Case {
    int id;
    platform::SystemCursor system;
  } cases[] = {{-1, platform::SystemCursor::Arrow},
               {4, platform::SystemCursor::Wait},
               {2, platform::SystemCursor::Crosshair},
               {155, platform::SystemCursor::None},
               {0, platform::SystemCursor::None}};
  for (const Case& c : cases) EXPECT_EQ(platform::SystemCursorFor(c.id), c.system) << c.id;
}

TEST(CursorData, HeadlessBackendRecordsTheIdsShown) {
  platform::HeadlessBackend backend(64, 64);
  EXPECT_EQ(backend.shownCursor(), -1);
  backend.setCursor(platform::PictureOf(300, platform::StandardArrow()));
  backend.setCursor(platform::PictureOf(-1, platform::StandardArrow()));
  EXPECT_EQ(backend.cursorsShown(), (std::vector<int>{300, -1}));
  EXPECT_EQ(backend.shownCursor(), -1);
  // Only the latest are kept.
  const std::size_t more = platform::HeadlessBackend::kCursorsRecorded + 10;
  for (std::size_t i = 0; i < more; ++i)
    backend.setCursor(platform::PictureOf(int(i), platform::StandardArrow()));
  ASSERT_EQ(backend.cursorsShown().size(), platform::HeadlessBackend::kCursorsRecorded);
  EXPECT_EQ(backend.cursorsShown().front(), int(more - platform::HeadlessBackend::kCursorsRecorded));
  EXPECT_EQ(backend.cursorsShown().back(), int(more - 1));
}

}  // namespace
