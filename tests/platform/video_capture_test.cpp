// The video input: YUYV frames converted to RGB, a path that is no capture device refused, and the
// test pattern that stands in for a camera where there is none.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "ScratchRoot.h"
#include "platform/backends/VideoCapture.h"

namespace {

TEST(VideoCapture, YuyvPairsBecomeTwoRgbPixels) {
  const struct {
    const char* what;
    std::uint8_t y0, u, y1, v;
    std::uint32_t first, second;
  } cases[] = {
      {"black and white share their chroma", 16, 128, 235, 128, 0x000000, 0xFFFFFF},
      {"video range below black is held at 0", 0, 128, 255, 128, 0x000000, 0xFFFFFF},
      {"mid grey", 126, 128, 126, 128, 0x808080, 0x808080},
      {"pure red", 81, 90, 81, 240, 0xFF0000, 0xFF0000},
      {"pure blue", 41, 240, 41, 110, 0x0000FF, 0x0000FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint8_t row[] = {c.y0, c.u, c.y1, c.v};
    std::uint32_t out[2] = {0xDEAD, 0xBEEF};
    platform::ConvertYuyv(row, sizeof row, 2, 1, out);
    EXPECT_NEAR(int(out[0] >> 16 & 0xFF), int(c.first >> 16 & 0xFF), 1);
    EXPECT_NEAR(int(out[0] >> 8 & 0xFF), int(c.first >> 8 & 0xFF), 1);
    EXPECT_NEAR(int(out[0] & 0xFF), int(c.first & 0xFF), 1);
    EXPECT_NEAR(int(out[1] >> 16 & 0xFF), int(c.second >> 16 & 0xFF), 1);
    EXPECT_NEAR(int(out[1] & 0xFF), int(c.second & 0xFF), 1);
    EXPECT_EQ(out[0] >> 24, 0u);
  }
}

TEST(VideoCapture, RowsFollowTheirStrideAndALoneLastColumnStaysInItsRow) {
  // Three pixels wide: a whole pair and a lone column; rows 8 bytes apart, the padding poisoned.
  const std::uint8_t frame[] = {
      16,  128, 235, 128, 235, 128, 0xEE, 0xEE,  // black, white, white
      235, 128, 16,  128, 16,  128, 0xEE, 0xEE,  // white, black, black
  };
  std::vector<std::uint32_t> out(6, 0x12345678);
  platform::ConvertYuyv(frame, 8, 3, 2, out.data());
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000}));
}

TEST(VideoCapture, APathThatIsNoCaptureDeviceGivesNoSource) {
  const std::filesystem::path plain = ScratchRoot() / ("jot-video-" + std::to_string(::getpid()));
  std::ofstream(plain) << "not a camera";
  EXPECT_EQ(platform::OpenVideoDevice(plain.string()), nullptr) << "a plain file";
  EXPECT_EQ(platform::OpenVideoDevice((plain / "missing").string()), nullptr) << "no file at all";
  std::filesystem::remove(plain);
}

TEST(VideoCapture, TheTestPatternShowsBarsAndCountsItsFrames) {
  EXPECT_EQ(platform::OpenTestPattern(0, 10), nullptr);
  auto source = platform::OpenTestPattern(64, 16);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->width(), 64);
  EXPECT_EQ(source->height(), 16);
  platform::VideoFrame first, second;
  ASSERT_TRUE(source->grab(first));
  ASSERT_TRUE(source->grab(second));
  ASSERT_EQ(first.pixels.size(), 64u * 16u);
  EXPECT_EQ(first.pixels[0], 0xFFFFFFu) << "white bar first";
  EXPECT_EQ(first.pixels[63], 0x000000u) << "black bar last";
  EXPECT_EQ(first.pixels[std::size_t(8 * 64 + 40)], 0xFF0000u) << "red sixth";
  const std::size_t counter = 15 * 64 + 63;  // the last bit of the frame number
  EXPECT_NE(first.pixels[counter], second.pixels[counter]) << "frames differ";
}

}  // namespace
