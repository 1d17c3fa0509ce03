// The soften, high-pass and sharpen engine over 32-bit pixel stores and 8-bit mask stores. A
// blur of any radius is a cascade of separable [1 2 1] passes whose taps double their spacing
// each pass (1, 2, 4 ...), with a last pass blended in by the fraction of a level the radius asks
// beyond the whole ones; high pass and sharpen are built from that blur and a saved copy.
//
// Four kinds of data share the design: colour (with or without its top byte), a user mask (the
// mask value in the low byte of each word), the top byte alone, and colour weighted by coverage
// (the masked kernels, where a top byte of 0 is opaque and 255 clear). The colour kernels read
// real pixels around the rectangle (the picture's edge repeated, or wrapped for a wrap-around
// picture); the others never read outside the rectangle.
//
// Every top-level operation answers false, the target unchanged, when its line buffers cannot be
// had, the rectangle is under 2 pixels high or wide, or the radius is negative or not finite.
#pragma once

#include <cstdint>

#include "effects/focus/SoftenPlan.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RasterTypes.h"

class picture;

// One pixel as its four bytes lie in memory.
struct CPix {
  uint8_t blue = 0, green = 0, red = 0, top = 0;
  void Put(unsigned long packed) {
    blue = uint8_t(packed);
    green = uint8_t(packed >> 8);
    red = uint8_t(packed >> 16);
    top = uint8_t(packed >> 24);
  }
  uint32_t Get() const {
    return uint32_t(blue) | uint32_t(green) << 8 | uint32_t(red) << 16 | uint32_t(top) << 24;
  }
};
static_assert(sizeof(CPix) == 4, "a CPix is one 32-bit pixel");

class CPixelDatabase {
 public:
  // Progress: the fraction of the call's work done.
  using FracProcPtr = void (*)(float fraction);

  CPixelDatabase() = default;
  ~CPixelDatabase();
  CPixelDatabase(const CPixelDatabase&) = delete;
  CPixelDatabase& operator=(const CPixelDatabase&) = delete;

  // Stores the four and makes sure of line buffers of max(W, H) + 200 words.
  bool Init(picture* pic, picture_database target, picture_database scratch, const Rect& rect);
  // Line buffers of at least n words each; false (none held) when they cannot be had.
  bool AssureBuffers(long n);

  // Runs reaching outside the picture: rows beyond it are wrapped one period or clamped, words
  // beyond its sides wrapped or repeated from the edge. Puts write the part inside the picture.
  static void PBGetExtended(picture* pic, picture_database db, short row, short left, short count,
                            uint32_t* buf);
  static void PBPutExtended(picture* pic, picture_database db, short row, short left, short count,
                            const uint32_t* buf);
  static void PBGetExtendedColumn(picture* pic, picture_database db, short top, short column, short count,
                                  uint32_t* buf);
  static void PBPutExtendedColumn(picture* pic, picture_database db, short top, short column, short count,
                                  const uint32_t* buf);
  // The same for mask values, each in the low byte of its word.
  static void PBGetExtendedMask(picture* pic, picture_database db, short row, short left, short count,
                                uint32_t* buf);
  static void PBPutExtendedMask(picture* pic, picture_database db, short row, short left, short count,
                                const uint32_t* buf);
  static void PBGetExtendedMaskColumn(picture* pic, picture_database db, short top, short column, short count,
                                      uint32_t* buf);
  static void PBPutExtendedMaskColumn(picture* pic, picture_database db, short top, short column, short count,
                                      const uint32_t* buf);

  // One [1 2 1] pass at spacing r over the rectangle given to Init, and its twin blended into the
  // target by `weight`. False when the line buffers cannot be had (nothing written).
  bool SoftenConvolution(long r, FracProcPtr progress, bool alpha);
  bool InterpolatedSoftenConvolution(long r, float weight, FracProcPtr progress, bool alpha);
  bool SoftenUserMaskConvolution(long r, FracProcPtr progress);
  bool InterpolatedSoftenUserMaskConvolution(long r, float weight, FracProcPtr progress);
  bool SoftenAlphaConvolution(long r, FracProcPtr progress);
  bool InterpolatedSoftenAlphaConvolution(long r, float weight, FracProcPtr progress);
  bool MaskedSoftenConvolution(long r, FracProcPtr progress);
  bool InterpolatedMaskedSoftenConvolution(long r, float weight, FracProcPtr progress);

  // Blurs the target's rectangle by `radius` (the scratch store holds each pass's vertical result).
  bool Soften(picture* pic, picture_database target, picture_database scratch, const Rect& rect, float radius,
              FracProcPtr progress, bool alpha);
  bool SoftenUserMask(picture* pic, picture_database target, picture_database scratch, const Rect& rect,
                      float radius, FracProcPtr progress);
  bool SoftenAlpha(picture* pic, picture_database target, picture_database scratch, const Rect& rect,
                   float radius, FracProcPtr progress);
  bool MaskedSoften(picture* pic, picture_database target, picture_database scratch, const Rect& rect,
                    float radius, FracProcPtr progress);

  // target := saved - blur + 128, the rectangle first copied into `saved`.
  bool Highpass(picture* pic, picture_database target, picture_database scratch, picture_database saved,
                const Rect& rect, float radius, FracProcPtr progress, bool alpha);
  bool HighpassUserMask(picture* pic, picture_database target, picture_database scratch,
                        picture_database saved, const Rect& rect, float radius, FracProcPtr progress);
  bool HighpassAlpha(picture* pic, picture_database target, picture_database scratch, picture_database saved,
                     const Rect& rect, float radius, FracProcPtr progress);

  // Unsharp mask: detail lighter than its surroundings grows by `highlight`, darker by `shadow`.
  bool Sharpen(picture* pic, picture_database target, picture_database scratch, picture_database saved,
               const Rect& rect, float radius, float highlight, float shadow, bool red, bool green, bool blue,
               FracProcPtr progress, bool alpha);
  bool SharpenUserMask(picture* pic, picture_database target, picture_database scratch,
                       picture_database saved, const Rect& rect, float radius, float highlight, float shadow,
                       FracProcPtr progress);
  bool SharpenAlpha(picture* pic, picture_database target, picture_database scratch, picture_database saved,
                    const Rect& rect, float radius, float highlight, float shadow, FracProcPtr progress);

  // The margin a caller adds around its rectangle for a soften of `radius`.
  static short SoftenSidebearing(float radius);
  // Forwards one pass's fraction to the caller's progress, mapped into the pass's share.
  static void FracProc(float fraction);
  // The coverage-weighted [1 2 1] average of three pixels.
  static void PixelAvg121(CPix& left, CPix& centre, CPix& right, CPix& out);

  // The progress of the operation running (one at a time); the last values stay afterwards.
  // Fields of effects::effects_state().
  static FracProcPtr& fWkFracProc;
  static float& fWkStepFactor;
  static float& fWkOffset;

  // The kinds of data a pass filters.
  enum class Kind : uint8_t { Colour, UserMask, Alpha, Masked };

 private:
  // The levels of a soften: whole passes and the weight of the last (make_soften_plan).
  using Plan = SoftenPlan;
  // The plan for `radius` over fRect; false when the rectangle or the radius allows none.
  bool MakePlan(float radius, Plan& plan) const;
  enum class Begin : uint8_t { Go, Done, Fail };  // Done: a radius of 0, nothing to change
  // Init, the plan, buffers for the widest pass and the progress state of an operation in
  // `stages` more stages than its whole passes.
  Begin Start(Kind kind, picture* pic, picture_database target, picture_database scratch, const Rect& rect,
              float radius, FracProcPtr progress, short stages, Plan& plan);
  bool RunPlan(Kind kind, const Plan& plan, bool alpha, bool stepAfterLast);
  bool SoftenFamily(Kind kind, picture* pic, picture_database target, picture_database scratch,
                    const Rect& rect, float radius, FracProcPtr progress, bool alpha);
  // Saves the rectangle, blurs it, then combine(saved, blurred, out) makes each pixel.
  template <typename Combine>
  bool HighpassFamily(Kind kind, picture* pic, picture_database target, picture_database scratch,
                      picture_database saved, const Rect& rect, float radius, FracProcPtr progress,
                      bool alpha, Combine combine);
  bool Pass(Kind kind, long r, bool interpolated, float weight, FracProcPtr progress, bool alpha);
  void VerticalSweep(Kind kind, long r, bool alpha, FracProcPtr progress, long lines);
  void FilterLine(Kind kind, const uint32_t* src, uint32_t* dst, long n, long r, bool alpha) const;
  void ReadTargetRow(Kind kind, picture_database db, short row, uint32_t* buf) const;
  void WriteTargetRow(Kind kind, picture_database db, short row, const uint32_t* buf) const;
  bool CopyToSaved(Kind kind, picture_database saved);
  // Combines each row of the blurred target with the saved copy.
  template <typename Combine>
  bool CombineRows(Kind kind, picture_database saved, Combine combine);
  void Release();

  uint32_t* fLine0 = nullptr;
  uint32_t* fLine1 = nullptr;
  long fCapacity = 0;
  picture* fPicture = nullptr;
  picture_database fTarget;
  picture_database fScratch;
  Rect fRect{0, 0, 0, 0};
};
