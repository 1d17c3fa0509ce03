/*
 * Takes frames from a V4L2 capture device, or makes them up as a test pattern, and hands both out
 * as 0x00RRGGBB pixels through the same VideoSource interface. The open functions return a source
 * only once it is ready for grab; a device that fails part of its setup is destroyed, and its
 * destructor releases whatever had been opened or mapped by then. For a device, grab waits for
 * data, dequeues a buffer or reads one, and converts it from YUYV. The width, height and stride
 * settled in open govern the later size checks and the conversion.
 */
#include "platform/backends/VideoCapture.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <unistd.h>

namespace platform {

namespace {

std::uint8_t Clamp(int value) { return std::uint8_t(std::clamp(value, 0, 255)); }

// BT.601, video range: Y 16..235, chroma 16..240 around 128; fixed point in 1/256.
std::uint32_t Rgb(int y, int u, int v) {
  // White, Y 235 with neutral chroma, gives c = 65262, and (65262 + 128) >> 8 is 255. A saturated
  // red (81, 90, 240) gives red 255 and green 0, while blue comes to -110 >> 8 = -1, which is why
  // the results are clamped. The added 128 rounds to nearest.
  const int c = 298 * (y - 16), d = u - 128, e = v - 128;
  const std::uint8_t r = Clamp((c + 409 * e + 128) >> 8);
  const std::uint8_t g = Clamp((c - 100 * d - 208 * e + 128) >> 8);
  const std::uint8_t b = Clamp((c + 516 * d + 128) >> 8);
  return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

int Ioctl(int fd, unsigned long request, void* arg) {
  int result = 0;
  do result = ::ioctl(fd, request, arg);
  while (result < 0 && errno == EINTR);
  return result;
}

// A device streaming through memory-mapped buffers (or plain reads where it offers them).
class V4l2Source final : public VideoSource {
 public:
  ~V4l2Source() override { close(); }

  bool open(const std::string& path) {
    // Non-blocking, so the read or dequeue in grab cannot hang; waitReady does the waiting, with a
    // limit.
    fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return false;
    v4l2_capability caps{};
    if (Ioctl(fd_, VIDIOC_QUERYCAP, &caps) < 0) return false;
    // capabilities covers the whole physical device, device_caps only the node opened here, so the
    // latter decides where the driver fills it in.
    const std::uint32_t device =
        (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    if (!(device & V4L2_CAP_VIDEO_CAPTURE)) return false;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Starting from the current format keeps the device's picture size. The driver may answer the
    // request below with a different pixel format, so the result is checked as well as the call.
    if (Ioctl(fd_, VIDIOC_G_FMT, &format) < 0) return false;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    if (Ioctl(fd_, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV)
      return false;
    width_ = int(format.fmt.pix.width);
    height_ = int(format.fmt.pix.height);
    // Rows may be padded, so the driver's row length counts, but no less than two bytes per pixel:
    // 640 pixels need at least 1280.
    stride_ = std::max<std::size_t>(format.fmt.pix.bytesperline, std::size_t(width_) * 2);
    frameBytes_ = std::max<std::size_t>(format.fmt.pix.sizeimage, stride_ * std::size_t(height_));
    if (width_ < 1 || height_ < 1) return false;
    if (device & V4L2_CAP_STREAMING) return startStreaming();
    if (device & V4L2_CAP_READWRITE) {
      readBuffer_.resize(frameBytes_);
      return true;
    }
    return false;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }

  bool grab(VideoFrame& out) override {
    if (!waitReady()) return false;
    if (!streaming_) {
      const ssize_t got = ::read(fd_, readBuffer_.data(), readBuffer_.size());
      if (got < ssize_t(stride_ * std::size_t(height_))) return false;
      convert(readBuffer_.data(), out);
      return true;
    }
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_DQBUF, &buffer) < 0 || buffer.index >= mapped_.size()) return false;
    // A byte count of 0 is taken as a full frame; otherwise 640 x 480 with 1280-byte rows needs
    // 614400 bytes.
    const bool whole = buffer.bytesused == 0 || buffer.bytesused >= stride_ * std::size_t(height_);
    if (whole) convert(static_cast<const std::uint8_t*>(mapped_[buffer.index].start), out);
    // The buffer goes back even after a short frame, or the driver would run out of buffers to
    // fill. This comes after convert because a queued buffer may be overwritten at once.
    Ioctl(fd_, VIDIOC_QBUF, &buffer);
    return whole;
  }

 private:
  struct Mapping {
    void* start = MAP_FAILED;
    std::size_t length = 0;
  };

  bool startStreaming() {
    v4l2_requestbuffers request{};
    request.count = 2;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_REQBUFS, &request) < 0 || request.count < 1) return false;
    // The driver may grant a different number of buffers than requested, so its count rules.
    // Mappings are stored in index order, which lets grab look one up by buffer.index.
    for (std::uint32_t i = 0; i < request.count; ++i) {
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      buffer.index = i;
      if (Ioctl(fd_, VIDIOC_QUERYBUF, &buffer) < 0) return false;
      Mapping m;
      m.length = buffer.length;
      m.start = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
      if (m.start == MAP_FAILED) return false;
      // Stored before the checks below, so that close() unmaps it if they fail.
      mapped_.push_back(m);
      if (m.length < stride_ * std::size_t(height_) || Ioctl(fd_, VIDIOC_QBUF, &buffer) < 0) return false;
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(fd_, VIDIOC_STREAMON, &type) < 0) return false;
    streaming_ = true;
    return true;
  }

  // A frame is ready within two seconds, or the device has stopped delivering.
  bool waitReady() const {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd_, &readable);
    // Linux writes the time left back into this value, so a retry after a signal does not start
    // two new seconds.
    timeval wait{2, 0};
    int result = 0;
    do result = ::select(fd_ + 1, &readable, nullptr, nullptr, &wait);
    while (result < 0 && errno == EINTR);
    return result > 0;
  }

  void convert(const std::uint8_t* data, VideoFrame& out) const {
    out.width = width_;
    out.height = height_;
    out.pixels.resize(std::size_t(width_) * std::size_t(height_));
    ConvertYuyv(data, stride_, width_, height_, out.pixels.data());
  }

  void close() {
    if (fd_ < 0) return;
    if (streaming_) {
      v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      Ioctl(fd_, VIDIOC_STREAMOFF, &type);
    }
    for (Mapping& m : mapped_)
      if (m.start != MAP_FAILED) ::munmap(m.start, m.length);
    ::close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
  int width_ = 0, height_ = 0;
  std::size_t stride_ = 0, frameBytes_ = 0;
  bool streaming_ = false;
  std::vector<Mapping> mapped_;
  std::vector<std::uint8_t> readBuffer_;
};

// Eight colour bars; the bottom eighth shows the frame number in binary, so frames differ.
class TestPattern final : public VideoSource {
 public:
  TestPattern(int width, int height) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool grab(VideoFrame& out) override {
    static constexpr std::array<std::uint32_t, 8> kBars = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00,
                                                           0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    out.width = width_;
    out.height = height_;
    out.pixels.resize(std::size_t(width_) * std::size_t(height_));
    // With 480 rows the counter starts at row 420; a picture under 8 rows high has no counter.
    const int counterTop = height_ - height_ / 8;
    for (int v = 0; v < height_; ++v)
      for (int h = 0; h < width_; ++h) {
        const int bar = h * 8 / width_;
        std::uint32_t colour = kBars[std::size_t(bar)];
        // The leftmost bar is bit 7: frame 5 lights bars 5 and 7, counted from 0. Only the low
        // eight bits show, so the picture repeats after 256 frames.
        if (v >= counterTop) colour = (frame_ >> (7 - bar) & 1) ? 0xFFFFFF : 0x202020;
        out.pixels[std::size_t(v) * std::size_t(width_) + std::size_t(h)] = colour;
      }
    ++frame_;
    return true;
  }

 private:
  int width_, height_;
  unsigned frame_ = 0;
};

}  // namespace

void ConvertYuyv(const std::uint8_t* yuyv, std::size_t stride, int width, int height, std::uint32_t* out) {
  for (int v = 0; v < height; ++v) {
    const std::uint8_t* row = yuyv + std::size_t(v) * stride;
    std::uint32_t* pixels = out + std::size_t(v) * std::size_t(width);
    for (int h = 0; h < width; h += 2) {
      const std::uint8_t* pair = row + std::size_t(h) * 2;
      if (h + 1 == width) {
        // A lone last column has its luma and blue difference only.
        pixels[h] = Rgb(pair[0], pair[1], 128);
        break;
      }
      // Two neighbouring pixels share one pair of chroma bytes and differ in luma alone.
      pixels[h] = Rgb(pair[0], pair[1], pair[3]);
      pixels[h + 1] = Rgb(pair[2], pair[1], pair[3]);
    }
  }
}

std::unique_ptr<VideoSource> OpenVideoDevice(const std::string& path) {
  if (!path.empty()) {
    auto source = std::make_unique<V4l2Source>();
    return source->open(path) ? std::move(source) : nullptr;
  }
  for (int i = 0; i < 10; ++i) {
    // A candidate that fails is destroyed before the next is tried, which closes its descriptor.
    auto source = std::make_unique<V4l2Source>();
    if (source->open("/dev/video" + std::to_string(i))) return source;
  }
  return nullptr;
}

std::unique_ptr<VideoSource> OpenTestPattern(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  return std::make_unique<TestPattern>(width, height);
}

}  // namespace platform
