// One-pixel anti-aliased line segments, the traces of the hair-based brushes: each segment is
// covered column by column (or row by row) by a band one pixel thick, laid tile by tile, once per
// wrap-around alias; or, picking up, averaged under the band instead of drawn.
#pragma once

#include <cstdint>

#include "raster/math/Geometry.h"
#include "raster/Pixel.h"

class CMask8;
class CPicture;
class canvas;
class picture;
struct contextinfo;
struct mask_entry;
struct tileinfo;

// The previous segment of one bristle, owned by the brush's bristle record.
struct CLineState {
  float x0, y0;  // its start
  float x1, y1;  // its end
};

// What the lines need of the brush objects, which sit above the engine: their mixes and the
// wrap-around aliases. Installed by the brush objects at start-up; a missing mix draws nothing,
// a missing alias walk draws the segment once.
struct AntiAliasedLineHooks {
  CPixel (*new_brush_mix)(CPixel source, CPixel destination, long amount) = nullptr;
  uint8_t (*new_brush_mask_mix)(uint8_t source, uint8_t destination, long amount) = nullptr;
  bool (*next_wrap_around_alias)(short& index, float& x, float& y, picture* p) = nullptr;
  // The mix mode under which new_brush_mix is plain_brush_mix for now, 0 when it is not: asked
  // once a segment, so that the pixel loop mixes inline.
  int (*plain_mix_mode)() = nullptr;
};

// The colour mix without depths or transparency words: each channel moves towards the source by
// amount (16.16); mode 2 scales the amount by the destination's top byte, any other mode but 1 by
// its complement.
inline CPixel plain_brush_mix(CPixel source, CPixel destination, long amount, int mode) {
  const int32_t top = int32_t(destination.v >> 24);
  int32_t w = int32_t(amount);
  if (mode != 1) {
    const int32_t t = (mode == 2 ? top : 255 - top) * int32_t(amount);
    w = (t + (t >> 8)) >> 8;
  }
  auto mix = [&](int shift) {
    const int32_t d = int32_t((destination.v >> shift) & 0xFF);
    const int32_t s = int32_t((source.v >> shift) & 0xFF);
    return uint32_t((d + (((s - d) * w + 32768) >> 16)) & 0xFF) << shift;
  };
  return CPixel{(destination.v & 0xFF000000u) | mix(16) | mix(8) | mix(0)};
}

AntiAliasedLineHooks& anti_aliased_line_hooks();

// Per column (or row): line parameter (16.16), the colour and the width (16.16), both replaceable.
using AntiAliasedLineProc = void (*)(void* data, int32_t t, CPixel& colour, int32_t& width);

class CAntiAliasedLine {
 public:
  CAntiAliasedLine();

  void SetColor(CPixel* pixel) { pickupColor = pixel->GetP(); }
  void SetContext(picture* p, canvas* c, mask_entry* mask, CRect& r);
  void SetLineState(CLineState* state) { lineState = state; }
  void SetProc(void* data, AntiAliasedLineProc p) {
    procData = data;
    proc = p;
  }
  void SetLowLevelContext(CPicture* p, bool maskOnly, CRect& r);
  void SetLowLevelContext(CPicture* p, CPicture* water, bool maskOnly, CRect& r);
  void SetLowLevelContext(CMask8* m, CRect& r);

  // Draws (or with pickup samples) the segment at every alias; `changed` gets the pixels touched.
  // Picking up: false when nothing was covered, else the average goes to the SetColor pixel.
  bool PictureLineTo(float x0, float y0, float w0, CPixel c0, float x1, float y1, float w1, CPixel c1,
                     CRect& changed, bool pickup);
  // Whether PickUpAndDraw may stand for a pick-up followed by a drawing of the same segment: plain
  // colours through the plain mix, no per-column proc, no wrap-around alias that could meet a
  // pixel twice.
  bool CanPickUpAndDraw() const;
  // Picks up under the segment and draws it in one walk, each pixel read just before it is
  // painted; returns as the pick-up does. Only where CanPickUpAndDraw says so.
  bool PickUpAndDraw(float x0, float y0, float w0, CPixel c0, float x1, float y1, float w1, CPixel c1,
                     CRect& changed);
  // The pixels the segment will touch, within the context rectangle; null for none.
  void LineToRect(float x0, float y0, float x1, float y1, CRect& r) const;
  static void LineToTileProc(contextinfo* context, tileinfo* tile);
  // One segment in target coordinates; (dh, dv) turn them into canvas coordinates.
  void LineTo(float x0, float y0, float w0, CPixel c0, float x1, float y1, float w1, CPixel c1, CRect& bounds,
              bool pickup, short dh, short dv, picture* selection);
  // Cuts the segment to the target rectangle grown by 2; false when nothing is left.
  bool Clip(float& x0, float& y0, float& w0, float& t0, CPixel& c0, float& x1, float& y1, float& w1,
            float& t1, CPixel& c1) const;
  void SumColor(uint32_t pixel, long weight, short h, short v);
  void SumColor8(uint8_t value, long weight);

  // Pickup sums, read by the tests.
  float sumRed = 0, sumGreen = 0, sumBlue = 0, sumWeight = 0, sumDepth = 0, sumByte = 0;

 private:
  // The shallow (columns) and steep (rows) inner loops, one routine with the axes chosen.
  void Inner(bool steep, float x0, float y0, float w0, float t0, CPixel c0, float x1, float y1, float w1,
             float t1, CPixel c1, CRect& bounds, bool pickup, short dh, short dv, picture* selection);
  void Cover(short h, short v, int fraction, CPixel colour, bool pickup, short dh, short dv,
             picture* selection);

  uint32_t* pickupColor;
  CRect clipRect;
  CRect contextRect;
  CPicture* tilePicture;
  CPicture* waterPicture;
  bool maskByteOnly;
  CMask8* tileMask;
  ::picture* picture_ = nullptr;
  ::canvas* canvas_ = nullptr;
  mask_entry* maskEntry = nullptr;
  void* procData;
  AntiAliasedLineProc proc;
  CLineState* lineState;
  bool pickAndDraw = false;  // PickUpAndDraw's walk: the drawing sums what it covers first
};

// Scales amount by the selection at canvas (h, v) under selection modes 2 and 3.
void selection_multiply(picture* selection, short h, short v, long& amount);

// The coverage of one column by a band spanning one, two or three rows: width scaling and the
// correction of the segment's end columns. top/bottom are the band's edges, start/end the
// segment's ends along the major axis, all 16.16.
void calc_fractions_1_pixel_case(int32_t top, int32_t bottom, int32_t start, int32_t end, int32_t width,
                                 bool pickup, bool first, bool last, bool forward, int& a);
void calc_fractions_2_pixel_case(int32_t top, int32_t bottom, int32_t start, int32_t end, int32_t width,
                                 bool pickup, bool first, bool last, bool forward, int& a, int& b);
void calc_fractions_3_pixel_case(int32_t top, int32_t bottom, int32_t start, int32_t end, int32_t width,
                                 bool pickup, bool first, bool last, bool forward, int& a, int& m, int& b);

// The share f of a pixel still to lay when a previous segment already covered (1 - e/256) x f of it.
int joint_fraction(int e, int f);
