// One frame at a time from the machine's video input: a V4L2 capture device that delivers YUYV
// (4:2:2) frames. Without a live display (headless runs) the source is a test pattern, so the
// frame grab can run where no camera exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A frame's pixels row by row, 0x00RRGGBB.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

class VideoSource {
 public:
  virtual ~VideoSource() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The next frame; false when the device gave none.
  virtual bool grab(VideoFrame& out) = 0;
};

// The capture device at `path` (the first of /dev/video0../dev/video9 when empty), set to YUYV at
// its current size; none when there is no such device or it cannot deliver YUYV frames.
std::unique_ptr<VideoSource> OpenVideoDevice(const std::string& path = {});
// A fixed source of colour bars with a frame counter in the bottom rows.
std::unique_ptr<VideoSource> OpenTestPattern(int width, int height);

// Converts `height` rows of YUYV (`stride` bytes apart; Y0 U Y1 V per two pixels, BT.601 video
// range) to 0x00RRGGBB. A row is width x 2 bytes; an odd last column has no red difference (taken
// as neutral).
void ConvertYuyv(const std::uint8_t* yuyv, std::size_t stride, int width, int height, std::uint32_t* out);

}  // namespace platform
