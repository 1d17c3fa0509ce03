// Reads a QuickDraw picture (version 1 or 2) as the bitmaps and pixel maps it holds. Only pictures
// that are images can be read: the frame, the bitmap and pixel-map opcodes of 1 to 32 bits per pixel
// (packed or not) and the opcodes that draw nothing. A picture with other drawing, or whose data is
// truncated or does not agree with itself, is refused as a whole before anything is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pict {

// The largest side a picture may have: a layer's size is a signed 16-bit number with room for its
// margin tiles.
constexpr int kMaxSide = 16382;
// The most pixels a picture may hold.
constexpr long kMaxPixels = 16'000'000;
// Pixels are 0xAARRGGBB with the transparency in the top byte; everything drawn is opaque.
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;

enum class Refusal {
  none,
  truncated,           // the data ends before the end-of-picture opcode
  unknown_version,     // neither a version 1 nor a version 2 picture
  frame_too_small,     // under 2 pixels in one direction
  frame_too_large,     // a side above kMaxSide or more than kMaxPixels
  drawing_opcode,      // lines, shapes, text or compressed images: not an image picture
  unsupported_pixels,  // a pixel layout, packing or transfer mode that is not read
  inconsistent,        // sizes, rectangles or packed rows that contradict each other
};

// Top, left, bottom, right as in the picture.
struct Rect16 {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  int height() const { return bottom - top; }
  int width() const { return right - left; }
  bool empty() const { return bottom <= top || right <= left; }
};

// Why a frame of that size cannot be read, or Refusal::none.
Refusal check_frame_size(long height, long width);

// A checked picture, ready to draw any band of its rows.
class Picture {
 public:
  // Checks every opcode and every packed row. `why` receives the reason of a refusal.
  static std::optional<Picture> parse(std::span<const uint8_t> data, Refusal* why = nullptr);
  // The same for the contents of a picture file, which begin with a 512-byte header.
  static std::optional<Picture> parse_file(std::span<const uint8_t> data, Refusal* why = nullptr);

  Rect16 frame() const { return frame_; }
  int height() const { return frame_.height(); }
  int width() const { return frame_.width(); }
  int version() const { return version_; }

  // Horizontal resolution in dots per inch, 16.16 (72 unless an extended header gives another).
  uint32_t resolution() const { return resolution_; }

  // Draws frame rows [first_row, first_row + rows) into `out`, `rows` rows of width() pixels, over
  // opaque white: row 0 of `out` is frame row `first_row`. With `keep_alpha` the alpha plane of
  // 32-bit pixel maps goes into the top byte instead of being dropped.
  void draw_rows(int first_row, int rows, uint32_t* out, bool keep_alpha = false) const;

  // One image opcode as read: where its rows are and how to turn them into pixels.
  struct Blit {
    int pixel_size = 1;       // bits per pixel: 1, 2, 4, 8, 16 or 32
    bool indexed = true;      // pixels are indices into `palette`
    int pack_type = 0;        // 0 packed by bytes, 1 raw, 2 three bytes raw, 3 packed by words, 4 by planes
    int component_count = 1;  // planes of a 32-bit row packed by planes
    int row_bytes = 0;
    bool or_mode = false;            // only set bits are drawn (1-bit source, transfer mode "or")
    Rect16 bounds;                   // the source's own rectangle
    Rect16 source;                   // the part drawn, in the source's coordinates
    Rect16 dest;                     // where it is drawn, relative to the frame's top-left
    Rect16 clip;                     // the clip in force, relative to the frame's top-left
    std::vector<uint32_t> palette;   // 1 << pixel_size entries for indexed sources
    std::vector<size_t> row_offset;  // the data of each source row
    std::vector<size_t> row_length;  // its length in the picture
  };

 private:
  Picture() = default;
  std::vector<uint8_t> data_;
  Rect16 frame_;
  int version_ = 0;
  uint32_t resolution_ = 72u << 16;
  std::vector<Blit> blits_;

  friend class PictParser;
};

}  // namespace pict
