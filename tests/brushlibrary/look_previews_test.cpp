// The previews of brush looks as a looks file keeps them: the stored 'PIKT' read only as far as
// its data reaches, written back in the same byte order, and the 'PICT' that is made from the
// same pixels drawn back to them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/BigEndian.h"
#include "brushlibrary/variants/LookPreviews.h"

namespace {

std::vector<std::uint32_t> Gradient(short rows, short columns) {
  std::vector<std::uint32_t> pixels(std::size_t(rows) * std::size_t(columns));
  for (short v = 0; v < rows; ++v)
    for (short h = 0; h < columns; ++h)
      pixels[std::size_t(v) * std::size_t(columns) + std::size_t(h)] =
          std::uint32_t(v * 4) << 16 | std::uint32_t(h * 3) << 8 | 0x40;
  return pixels;
}

// A stored 'PIKT' whose rectangle says rows x columns, followed by `pixels` pixels.
std::vector<std::uint8_t> Stored(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right,
                                 std::size_t pixels) {
  std::vector<std::uint8_t> bytes(8 + 4 * pixels, 0x11);
  const std::int16_t r[4] = {top, left, bottom, right};
  for (int i = 0; i < 4; ++i) platform::storeBE16(bytes.data() + 2 * i, std::uint16_t(r[i]));
  return bytes;
}

TEST(LookPreviews, AStoredPiktIsReadOnlyWhenItsDataHoldsEveryPixelItsRectanglePromises) {
  struct Case {
    const char* what;
    std::int16_t top, left, bottom, right;
    std::size_t pixels;
    bool readable;
    std::size_t keptBytes = 0;  // the data cut to this many bytes; 0 keeps it whole
  };
  const Case cases[] = {
      {"a full preview", 0, 0, 64, 65, 64 * 65, true},
      {"one pixel short", 0, 0, 64, 65, 64 * 65 - 1, false},
      {"a rectangle far larger than the data", 0, 0, 32767, 32767, 64 * 65, false},
      {"an empty rectangle", 0, 0, 0, 65, 16, false},
      {"a turned rectangle", 64, 65, 0, 0, 64 * 65, false},
      {"an offset rectangle", 10, 20, 40, 50, 30 * 30, true},
      {"only a part of the header", 0, 0, 64, 65, 0, false, 6},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = Stored(c.top, c.left, c.bottom, c.right, c.pixels);
    if (c.keptBytes) bytes.resize(c.keptBytes);
    const std::optional<PicBytes> pic = pikt_from_stored(bytes);
    EXPECT_EQ(pic.has_value(), c.readable) << c.what;
    EXPECT_EQ(look_preview_from_pikt(bytes).has_value(), c.readable) << c.what;
  }
}

TEST(LookPreviews, APiktIsStoredMostSignificantByteFirstAndReadBackAsItWas) {
  const std::vector<std::uint32_t> pixels = Gradient(kLookPreviewHeight, kLookPreviewWidth);
  const PicBytes pic = make_pic_bytes(kLookPreviewHeight, kLookPreviewWidth, pixels.data());
  const std::vector<std::uint8_t> stored = pikt_to_stored(pic);
  ASSERT_EQ(stored.size(), pic.size());
  EXPECT_EQ(platform::loadBE16(stored.data() + 4), kLookPreviewHeight);
  EXPECT_EQ(platform::loadBE16(stored.data() + 6), kLookPreviewWidth);
  EXPECT_EQ(platform::loadBE32(stored.data() + 8 + 4 * 70), pixels[70]);
  const std::optional<PicBytes> back = pikt_from_stored(stored);
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == pic);
}

TEST(LookPreviews, BothPreviewsGiveTheIconAndTheFullPicture) {
  const std::vector<std::uint32_t> pixels = Gradient(kLookPreviewHeight, kLookPreviewWidth);
  const PicBytes pic = make_pic_bytes(kLookPreviewHeight, kLookPreviewWidth, pixels.data());
  const std::optional<LookPreview> fromPikt = look_preview_from_pikt(pikt_to_stored(pic));
  const std::optional<LookPreview> fromPict =
      look_preview_from_pict(pict_from_pixels(pixels.data(), kLookPreviewHeight, kLookPreviewWidth));
  for (const std::optional<LookPreview>* preview : {&fromPikt, &fromPict}) {
    ASSERT_TRUE(preview->has_value());
    const std::int16_t* iconBounds = reinterpret_cast<const std::int16_t*>((*preview)->icon.data());
    EXPECT_EQ(iconBounds[2], kLookIconSide);
    EXPECT_EQ(iconBounds[3], kLookIconSide);
    ASSERT_EQ((*preview)->preview.size(), pic.size());
    // The picture is drawn opaque: its colours are the pixels' own.
    const auto* drawn = reinterpret_cast<const std::uint32_t*>((*preview)->preview.data() + 8);
    for (std::size_t i = 0; i < pixels.size(); i += 97) EXPECT_EQ(drawn[i] & 0x00FFFFFFu, pixels[i]) << i;
  }
  // A preview of icon size is its own icon.
  const std::vector<std::uint32_t> small = Gradient(kLookIconSide, kLookIconSide);
  const PicBytes icon = make_pic_bytes(kLookIconSide, kLookIconSide, small.data());
  const std::optional<LookPreview> same = look_preview_from_pikt(pikt_to_stored(icon));
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->icon == icon);
}

TEST(LookPreviews, DataThatIsNoPictureGivesNoPreview) {
  const std::vector<std::uint8_t> garbage(200, 0x5A);
  EXPECT_FALSE(look_preview_from_pict(garbage));
  EXPECT_FALSE(look_preview_from_pict({}));
}

}  // namespace
