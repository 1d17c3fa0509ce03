// The blending bristle brush: each bristle carries a limited amount of paint that it lays blended
// with what it took up last, picks paint up again where the canvas holds more than it does, runs
// dry as it deposits (faster when nearly empty), and drifts with its neighbours into clumps along
// a smooth noise field. Long pen moves are cut into sub-steps so that the exchange stays even. In
// dirty mode the bristles may be charged from the colour mixer's wells at a stroke's start and give
// their colours back to the mixer at its end.
#pragma once

#include <cstdint>

#include "brushengine/core/ColorMixRandom.h"
#include "brushes/BristleBrush.h"
#include "kvcore/KVRandom.h"

// The side of the colour grid a dirty-mode stroke hands to the mixer.
constexpr int kBlendGridSide = 100;

// The sub-step length for a radius: half the radius, but never below a quarter pixel, so that a
// radius of 0 (a file may hold one) or near it cannot ask for endless sub-steps.
double blend_sub_step(double radius);
// How many sub-steps a pen move of that length is cut into.
long blend_sub_step_count(double length, double radius);

// What the oil settings mean to one stroke.
struct BlendStrokeValues {
  bool dirty = false;
  double capacity = 0;   // 3 * oil-load
  double viscosity = 0;  // 0.01 * oil-viscosity
  double blend = 0;      // 0.2 * oil-blend
  double wetness = 0;    // 0.1 * oil-wetness
  double trailOff = 0;   // (1 - oil-trailoff)^5 * 0.1 + 0.0005
};
BlendStrokeValues blend_stroke_values(const BrushDefinition& d);

// The pixel with its top byte turned over (coverage <-> transparency), the colour unchanged.
inline CPixel ToggleAlpha(CPixel p) { return CPixel{(p.v & 0x00FFFFFFu) | (255u - (p.v >> 24)) << 24}; }

class CBristleBlendBrush : public CBristleBrush, public IRandomInitializer {
 public:
  static CBrush* Create(CBrushType type, CBrushGlobals* globals);
  CBristleBlendBrush(CBrushType type, CBrushGlobals* globals);

  void PaintFirstPoint(BrushTrackingState* previous, BrushTrackingState* current) override;
  void PaintNextPoint(BrushTrackingState* previous, BrushTrackingState* current, bool pickUpOnly,
                      CRect& changed) override;
  void EndStroke(CRect& changed) override;
  // The stroke's place in the noise field.
  void Reset(int seed) override { noiseOffset = uint32_t(seed); }

  // The noise field at a place relative to the brush (radius units), about 0 ... 1.
  double GetClumpNoise(double x, double y, double clumpiness) const;
  // A draw of the brush random generator u, leaned toward a by w: u (1 - w) + w a.
  double RandomMix(double a, double w);
  static void InterpolateBrushTrackingState(BrushTrackingState* a, BrushTrackingState* b,
                                            BrushTrackingState* out, double t);
  // The pen move cut into sub-steps, each placed and painted as a step of its own.
  void PaintSegment(BrushTrackingState* previous, BrushTrackingState* current, double length, bool pickUpOnly,
                    CRect& changed);
  // The colour of the bristle nearest to (2u - 1, 2v - 1) of the unit disc; 0 without bristles.
  CPixel GetBrushColor(double u, double v) const;
  // The paint on the canvas at the point's pixel, its coverage in the top byte; 0 off the picture.
  CPixel SampleCanvasPaint(BrushSavePnt* point, bool cloneSample) const;

  const BlendStrokeValues& StrokeValues() const { return values; }
  uint32_t NoiseOffset() const { return noiseOffset; }

 private:
  // One step of the bristles, the move already short enough.
  void PaintStep(BrushTrackingState* previous, BrushTrackingState* current, bool pickUpOnly, CRect& changed);
  void GiveGridToMixer() const;

  BlendStrokeValues values;
  gCRandom noise{0};
  uint32_t noiseOffset = 0;
};
