/*
 * Checks how pixel memory is described at three levels: the byte layout of a CPixel, the row
 * arithmetic a TKVPixelBucket works out in BuildCore, and the CPicture built from a bucket, a
 * rectangle or raw pixels. The cases lay a bucket over a local buffer, then compare row pointers
 * and increments with offsets worked out by hand. Row order is the recurring theme: an upside-down
 * bucket keeps row 0 last in memory, so its increment is negative. Views and slices point into
 * storage held elsewhere, which must outlive them, while a picture made from a rectangle owns its
 * pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "raster/math/Geometry.h"
#include "raster/Picture.h"
#include "raster/Pixel.h"
#include "raster/PixelBucket.h"

namespace {

// Edges come in left, top, right, bottom order and are assigned by name, so the result does not
// depend on the order in which CRect declares its fields.
CRect rect_ltrb(int32_t l, int32_t t, int32_t r, int32_t b) {
  CRect x;
  x.left = l, x.top = t, x.right = r, x.bottom = b;
  return x;
}

TEST(Pixel, BytesInMemoryAreBlueGreenRedTop) {
  CPixel p;
  // The first argument lands in the top byte. On a little-endian machine 0x44332211 is stored
  // lowest byte first, hence 0x11 at bytes[0].
  p.Init(0x44, 0x33, 0x22, 0x11);
  unsigned char bytes[4];
  std::memcpy(bytes, &p, 4);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x33);
  EXPECT_EQ(bytes[3], 0x44);
  EXPECT_EQ(p.Get(), 0x44332211u);
}

TEST(Pixel, InitKeepsTheLowByteOfEachArgument) {
  CPixel p;
  // 300 is 0x12C, so 0x2C is kept; below, -1 gives 0xFF, 256 gives 0x00 and 511 (0x1FF) gives
  // 0xFF.
  p.Init(300, 1, 2, 3);
  EXPECT_EQ(p.Get(), 0x2C010203u);
  p.Init(-1, 256, 0, 511);
  EXPECT_EQ(p.Get(), 0xFF0000FFu);
}

TEST(Pixel, EqualComparesTheTopByteToo) {
  EXPECT_FALSE(CPixel{0x00123456u}.Equal(CPixel{0x01123456u}));
  EXPECT_TRUE(CPixel{0x00123456u}.Equal(CPixel{0x00123456u}));
  EXPECT_TRUE(kPixelBlack.Equal(CPixel{0u}));
  // kPixelBlack has a zero top byte, so black with 0xFF on top counts as a different pixel.
  EXPECT_FALSE(kPixelBlack.Equal(CPixel{0xFF000000u}));
  EXPECT_EQ(kPixelBlue.Get(), 0x000000FFu);
}

TEST(PixelBucket, CachedFieldsFollowRowOrderAndStride) {
  // The skip goes from the end of one row's pixels to the start of the next: increment minus
  // extent, so 48 - 40 = 8, or -48 - 40 = -88 upside down. A stride of 0 makes both increment and
  // skip 0.
  struct Case {
    bool right_side_up;
    long stride;
    long inc, skip;
  };
  // 10 pixels of 4 bytes in rows of 48 bytes.
  const Case cases[] = {
      {true, 32, 48, 8},
      {false, 32, -48, -88},
      {true, 0, 0, 0},
      {false, 0, 0, 0},
  };
  unsigned char buffer[48 * 3];
  for (const Case& c : cases) {
    TKVPixelBucket b;
    b.BuildCore(buffer, 48, 10, 3, 32, c.stride, 4, c.right_side_up, kPixelBucketPlain);
    EXPECT_EQ(b.RowExtent(), 40);
    EXPECT_EQ(b.RowTail(), 8);
    EXPECT_EQ(b.RowInc(), c.inc);
    EXPECT_EQ(b.RowSkip(), c.skip);
    EXPECT_EQ(b.RowInc32(), c.inc / 4);
  }
}

TEST(PixelBucket, RowPointersInBothOrders) {
  unsigned char buffer[64 * 3];
  TKVPixelBucket up, down, flat;
  up.BuildCore(buffer, 64, 16, 3, 32, 4, true, kPixelBucketPlain);
  down.BuildCore(buffer, 64, 16, 3, 32, 4, false, kPixelBucketPlain);
  flat.BuildCore(buffer, 64, 16, 3, 32, 0, 4, true, kPixelBucketPlain);
  for (long y = 0; y < 3; ++y) {
    EXPECT_EQ(up.RowPtr(y), buffer + 64 * y);
    // Row 0 of the upside-down bucket starts at byte 128 and row 2 at byte 0; with stride 0, each
    // y gives the same row.
    EXPECT_EQ(down.RowPtr(y), buffer + 64 * (2 - y));
    EXPECT_EQ(reinterpret_cast<unsigned char*>(down.RowPtr32(y)), down.RowPtr(y));
    EXPECT_EQ(flat.RowPtr(y), buffer);
  }
}

TEST(PixelBucket, NegativeHeightIsStoredAsItsSize) {
  unsigned char buffer[20];
  TKVPixelBucket b;
  b.BuildCore(buffer, 4, 4, -5, 8, 1, true, kPixelBucketPlain);
  EXPECT_EQ(b.Height(), 5);
  // This BuildCore overload takes no stride, and the stride is expected to equal the depth passed,
  // 8.
  EXPECT_EQ(b.Stride(), 8);
}

TEST(PixelBucket, CopyOfNullOrUnbuiltBucketIsInvalid) {
  TKVPixelBucket never_built;
  EXPECT_FALSE(TKVPixelBucket(nullptr).IsValid());
  EXPECT_FALSE(TKVPixelBucket(&never_built).IsValid());
  CPicture from_null(static_cast<const TKVPixelBucket*>(nullptr));
  EXPECT_FALSE(from_null.IsValid());  // and its destructor frees nothing
}

TEST(PixelBucket, CopyKeepsEveryFieldAndTheExtraWord) {
  unsigned char buffer[64];
  TKVPixelBucket b;
  // Stride 0 makes the increment 0. A copy that fell back on the depth as its stride would show
  // -16 instead.
  b.BuildCore(buffer, 16, 3, 4, 32, 0, 4, false, kPixelBucketPlain);
  b.SetExtraWord(0xCAFEu);
  TKVPixelBucket c(&b);
  EXPECT_TRUE(c.IsValid());
  EXPECT_EQ(c.BaseAddress(), buffer);
  EXPECT_EQ(c.RowBytes(), 16);
  EXPECT_EQ(c.Width(), 3);
  EXPECT_EQ(c.Height(), 4);
  EXPECT_EQ(c.Stride(), 0);
  EXPECT_FALSE(c.RightSideUp());
  EXPECT_EQ(c.RowInc(), 0);
  EXPECT_EQ(c.ExtraWord(), 0xCAFEu);
}

TEST(Picture, SubSliceOfUpsideDownPicture) {
  std::vector<CPixel> pixels(100 * 100);
  TKVPixelBucket parent_bucket;
  parent_bucket.BuildCore(reinterpret_cast<unsigned char*>(pixels.data()), 400, 100, 100, 32, 4, false,
                          kPixelBucketPlain);
  CPicture parent(&parent_bucket);
  const CRect frame = rect_ltrb(10, 20, 110, 120), sub = rect_ltrb(30, 40, 50, 60);
  CPicture view;
  // The frame places the parent in the coordinates of sub, so the slice starts 20 rows down and 20
  // pixels in.
  parent.SubSlice(&frame, &sub, &view);
  EXPECT_EQ(view.Width(), 20);
  EXPECT_EQ(view.Height(), 20);
  EXPECT_FALSE(view.OwnsPixels());
  // The base is the slice's lowest row in memory, which upside down is its last one: parent row 39
  // lies at memory row 60, that is 100 - 40.
  EXPECT_EQ(view.BaseAddress(), parent.BaseAddress() + (100 - 40) * 400 + 20 * 4);
  for (short y = 0; y < 20; ++y) EXPECT_EQ(view.RowPointer(y), parent.RowPointer(short(20 + y)) + 20);
}

TEST(Picture, SubSliceOfRightSideUpPictureAndNullPart) {
  std::vector<CPixel> pixels(8 * 6);
  CPicture parent;
  // Init takes the height before the width: 6 rows of 8 pixels.
  parent.Init(6, 8, pixels.data());
  const CRect frame = rect_ltrb(100, 200, 108, 206);
  const CRect sub = rect_ltrb(102, 203, 105, 205);
  CPicture view;
  parent.SubSlice(&frame, &sub, &view);
  EXPECT_EQ(view.Width(), 3);
  EXPECT_EQ(view.Height(), 2);
  // Sub starts 3 rows down and 2 pixels in, so view row 1 is parent row 4, at pixel 4 * 8 + 2 =
  // 34.
  EXPECT_EQ(view.RowPointer(1), pixels.data() + 4 * 8 + 2);
  EXPECT_EQ(view.RowIncrement(), 8);

  CRect nothing;
  nothing.Nullify();
  // The view still describes the 3 by 2 slice here, so the zeros show that a null part resets it.
  parent.SubSlice(&frame, &nothing, &view);
  EXPECT_EQ(view.Width(), 0);
  EXPECT_EQ(view.Height(), 0);
}

TEST(Picture, FillLeavesRowTailsAlone) {
  // 3 pixels per row in rows of 5 pixels.
  std::vector<CPixel> pixels(5 * 4, CPixel{0xDEADBEEFu});
  TKVPixelBucket bucket;
  bucket.BuildCore(reinterpret_cast<unsigned char*>(pixels.data()), 20, 3, 4, 32, 4, true, kPixelBucketPlain);
  CPicture pic(&bucket);
  // The last two pixels of each five-pixel row lie outside the picture and must keep their marker
  // value.
  pic.Fill(CPixel{0x11223344u});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(pixels[y * 5 + x].v, x < 3 ? 0x11223344u : 0xDEADBEEFu) << x << "," << y;
}

TEST(Picture, OwningPictureHasTheRectanglesSize) {
  const CRect r = rect_ltrb(5, 7, 25, 17);
  CPicture pic(&r);
  ASSERT_NE(pic.BaseAddress(), nullptr);
  EXPECT_TRUE(pic.OwnsPixels());
  EXPECT_EQ(pic.Width(), 20);
  EXPECT_EQ(pic.Height(), 10);
  EXPECT_EQ(pic.RowBytes(), 80);
  EXPECT_EQ(pic.Depth(), 32);
  EXPECT_EQ(pic.Planes(), 4);
  pic.Fill(CPixel{7});
  // Row 9, pixel 19 is the last pixel of the 20 by 10 picture, so the fill must have reached the
  // very end.
  EXPECT_EQ(pic.RowPointer(9)[19].v, 7u);
  CPicture view(&pic);  // a second description, owning nothing
  EXPECT_FALSE(view.OwnsPixels());
  EXPECT_EQ(view.RowPointer(3), pic.RowPointer(3));
}

TEST(Picture, RowIncrementStepsRowsInEitherOrder) {
  std::vector<CPixel> pixels(4 * 3);
  TKVPixelBucket bucket;
  bucket.BuildCore(reinterpret_cast<unsigned char*>(pixels.data()), 16, 4, 3, 32, 4, false,
                   kPixelBucketPlain);
  CPicture pic(&bucket);
  // The increment counts pixels, not bytes: -16 bytes is -4 pixels, leading from row 0 at pixel 8
  // to row 1 at pixel 4.
  EXPECT_EQ(pic.RowIncrement(), -4);
  EXPECT_EQ(pic.RowPointer(0) + pic.RowIncrement(), pic.RowPointer(1));
}

}  // namespace
