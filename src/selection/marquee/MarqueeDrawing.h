// Drawing the selection outline as marching ants: the outline rendered once into a one-bit bitmap
// of the view, then an eight-phase stripe pattern laid over it and shifted one step per frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class canvas;
namespace platform {
class Surface;
}

// A one-bit bitmap: rows of rowBytes bytes (a whole number of 32-bit words), MSB first; bounds
// in window coordinates.
struct BitMap {
  uint8_t* baseAddr = nullptr;
  short rowBytes = 0;
  Rect bounds{0, 0, 0, 0};
};

constexpr int kPatternBandRows = 40;

// Entry k: the byte 0xF0 rotated left by k, in all four bytes of the word.
constexpr uint32_t pattern_word(int k) {
  const uint32_t b = ((0xF0u << (k & 7)) | (0xF0u >> (8 - (k & 7)))) & 0xFF;
  return b * 0x01010101u;
}
inline constexpr uint32_t initial_patterns[8] = {pattern_word(0), pattern_word(1), pattern_word(2),
                                                 pattern_word(3), pattern_word(4), pattern_word(5),
                                                 pattern_word(6), pattern_word(7)};
// XOR-ing entry k onto a row drawn at phase k moves it to phase k + 1.
inline constexpr uint32_t animation_patterns[8] = {
    pattern_word(0) ^ pattern_word(1), pattern_word(1) ^ pattern_word(2), pattern_word(2) ^ pattern_word(3),
    pattern_word(3) ^ pattern_word(4), pattern_word(4) ^ pattern_word(5), pattern_word(5) ^ pattern_word(6),
    pattern_word(6) ^ pattern_word(7), pattern_word(7) ^ pattern_word(0)};

// The drawing state, one for the program: only the current edit area is drawn.
struct MarqueeDrawState {
  BitMap gmask_bitmap;
  BitMap gmarquee_pattern_bitmap;
  std::size_t gmask_bytesize = 0;
  std::size_t gmarquee_bytesize = 0;
  bool gMarqueeRendered = false;
  int tick_org = 0;
  uint64_t last_marquee_ticks = 0;
};
MarqueeDrawState& marquee_draw_state();
// Frees both bitmaps and starts again from phase 0 (tests; the end of the program).
void release_marquee_bitmaps();

// What a view offers the marquee: its rectangle in window coordinates, the picture-to-window
// conversion, and the surface that shows the window's content at `origin`.
struct MarqueeView {
  Rect view{0, 0, 0, 0};
  const void* area = nullptr;
  void (*picture_fixed_to_window_point)(const void* area, int32_t* in, Point* out) = nullptr;
  platform::Surface* surface = nullptr;
  int origin_h = 0, origin_v = 0;  // the surface point of window (0, 0)
  // Shows the window rows just changed (window coordinates).
  void (*flush)(const void* area, Rect const& rows) = nullptr;
};

size_t CreateOffscreenBitMap(BitMap* bitmap, Rect const& rect);
void ClearOffscreenBitMap(BitMap* bitmap);
void DestroyOffcreenBitMap(BitMap* bitmap);

void inval_marquee_bits();
void RenderOffscreenBitmap(MarqueeView const& view, canvas* doc, queue* outline);
bool create_marquee_bitmaps(MarqueeView const& view, canvas* doc, Rect const& rect);
// Pattern row r = mask row (band.top + r) AND table[(band.top + r + tick_org) mod 8].
void render_marquee_pattern(Rect const& band, BitMap const& mask, BitMap& pattern, const uint32_t* table);
void blit_marquee(BitMap& pattern, BitMap const& mask, MarqueeView const& port, Rect const& rect,
                  bool animate);
// Draws the document's marquee in the view, at most once every 4 ticks; true when it drew.
bool put_marquee(canvas* doc, MarqueeView const& view, bool animate);
