// The soften, edge, threshold and high-pass kernels over luminance held as floats in the words of a
// picture database (0 black to kMaxLuminanceValue white; convert_to_luminance makes such a store).
// The soften is the pixel kernels' cascade of [1 2 1] passes on the same plan, in single
// precision, and every operation stays inside its rectangle, repeating the rectangle's edge.
//
// An operation whose line buffers cannot be had leaves the store as it was; a rectangle under 2
// pixels high or wide is not softened.
#pragma once

#include "effects/focus/SoftenPlan.h"
#include "raster/RasterTypes.h"
#include "raster/tiles/PictureDatabase.h"

constexpr float kMaxLuminanceValue = 1.0f;

class CFloatDatabase {
 public:
  using FracProcPtr = void (*)(float fraction);

  CFloatDatabase() = default;
  ~CFloatDatabase();
  CFloatDatabase(const CFloatDatabase&) = delete;
  CFloatDatabase& operator=(const CFloatDatabase&) = delete;

  // Stores the three and takes two new line buffers of max(W, H) floats; false, holding none,
  // when they cannot be had.
  bool Init(picture_database target, picture_database scratch, const Rect& rect);

  // One [1 2 1] pass at spacing r: columns from the target into the scratch store, rows back.
  void SoftenConvolution(long r, FracProcPtr progress);
  // The same pass blended into the target: p + (f - p) * weight.
  void InterpolatedSoftenConvolution(long r, float weight, FracProcPtr progress);

  void Soften(picture_database target, picture_database scratch, const Rect& rect, float radius,
              FracProcPtr progress);
  // In place: 8 x centre less its eight neighbours, times amount; what is not above 0.62 is
  // lifted by 1, and all is kept within 0 .. 1 (flat areas white, edges dark lines).
  void EdgeDetect(picture_database db, const Rect& rect, float amount, FracProcPtr progress);
  // In place: a value above `high` whose eight neighbours are all above `low` becomes 1.
  void HysteresisThreshold(picture_database db, const Rect& rect, float high, float low,
                           FracProcPtr progress);
  // target := saved + amount * (0.5 - blur), the rectangle first copied into `saved`.
  void Highpass(picture_database target, picture_database scratch, picture_database saved, const Rect& rect,
                float radius, float amount, FracProcPtr progress);

 private:
  // Maps a line's fraction into the share of the running stage (the module's progress state).
  static void FracProc2(float fraction);
  void Release();
  void Pass(long r, bool interpolated, float weight, FracProcPtr progress);
  // Init, the plan and the progress state of an operation of `stages` more stages than its whole
  // passes; false when there is nothing to do (a radius of 0, no buffers, no plan).
  bool Begin(picture_database target, picture_database scratch, const Rect& rect, float radius,
             FracProcPtr progress, short stages, SoftenPlan& plan);
  // The whole passes, each followed by a step of the progress offset, and the blended last one.
  void RunPlan(const SoftenPlan& plan);
  // The three-row walk of the edge detector and the threshold: each(up, centre, down, out) makes
  // one row of W results from rows whose edge columns are repeated.
  template <typename Each>
  void ThreeRows(picture_database db, const Rect& rect, FracProcPtr progress, Each each);

  float* fLine0 = nullptr;
  float* fLine1 = nullptr;
  float* fAbove = nullptr;  // the vertical sweep's rows above and below the one it makes
  float* fBelow = nullptr;
  picture_database fTarget;
  picture_database fScratch;
  Rect fRect{0, 0, 0, 0};
};
