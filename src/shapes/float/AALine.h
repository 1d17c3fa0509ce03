// One-pixel-wide anti-aliased straight lines of one colour into a 32-bit picture, clipped to a
// rectangle: outlines and guides (text paths, the caret, text bounds, document grids).
#pragma once

#include <cstdint>

class CPicture;
class CRect;

class CAALine {
 public:
  CAALine() = default;
  // Neither is owned; both must outlive the drawing. The clip is in the picture's pixels.
  void SetContext(CPicture* picture, CRect* clip) {
    picture_ = picture;
    clip_ = clip;
  }
  // Draws (x0, y0) -> (x1, y1), in picture pixels, one pixel thick measured across the line.
  // strength is in 16.16 units (65536.0 full; more draws as full); colour is 0x00RRGGBB and the
  // pixels' top bytes stay. Successive segments of a polyline meet without a doubled joint. Nothing
  // is drawn without a context, for a strength not above 0, for a zero-length or non-finite
  // segment, or for one lying more than 2 pixels outside the clip.
  void LineTo(float x0, float y0, float x1, float y1, float strength, uint32_t colour);

 private:
  CPicture* picture_ = nullptr;
  CRect* clip_ = nullptr;
};

// The colour laid over a pixel at coverage c (256 full): red, green and blue move towards the
// colour's, the pixel's top byte stays.
inline uint32_t cmix(uint32_t colour, uint32_t pixel, int c) {
  const int32_t k = c < 256 ? c * 257 : 65535;
  uint32_t out = pixel & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t p = int32_t(pixel >> shift) & 0xFF, q = int32_t(colour >> shift) & 0xFF;
    out |= uint32_t(p + (((q - p) * k + 32768) >> 16)) << shift;
  }
  return out;
}
