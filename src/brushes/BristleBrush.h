// The bristle brush: a bundle of bristles laid out by a speckle pattern tiled over the brush disc,
// each drawing an anti-aliased line from where it was to where it is at every step, with its own
// paint well, load and colour.
#pragma once

#include <cstdint>
#include <memory>

#include "brushengine/stores/AntiAliasedLine.h"
#include "brushengine/stores/BristlePoints.h"
#include "brushes/Brush.h"
#include "brushes/DeformableBrush.h"

struct BrushDefinition;

// One speckle of the pattern: its place in the unit cell.
struct TSpeckle {
  float x, y;
};

struct TSpeckleDef {
  std::unique_ptr<TSpeckle[]> speckles;
  std::unique_ptr<TBristlePoint[]> bristles;
  std::unique_ptr<TVectorizationState[]> states;
  int16_t speckleCount = 0;
  int32_t bristleCount = 0;
  float meanSpeckleRadius = 0;
  float rootSpeckleCount = 0;

  void Init();
};

// The trailing factor of a damping value: 1.0 trails as 0.99; a value outside 0..1 (a variant file
// may hold any) is held to 0..0.99, so that the bristles cannot run away from the pen.
float bristle_trailing(float damping);

// Whether a bristle at (x, y) can be drawn: a position that is not finite (a spray ray that never
// meets the paper) or beyond what a 16.16 point holds is off the paper for the step.
bool bristle_on_paper(float x, float y);

// One step of a bristle's own motion: it trails back toward where it was by `trailing` (not in a
// stroke drawn in segments, nor from off the paper), then moves by up to half `jitter` either way.
// Whether it was on the paper before the step.
bool move_bristle(TBristlePoint& b, bool segmented, float trailing, float jitter, CRandom* random);

class CBristleBrush : public CBrush, public CDeformableBristleBrush {
 public:
  static CBrush* Create(CBrushType type, CBrushGlobals* globals);
  CBristleBrush(CBrushType type, CBrushGlobals* globals);
  ~CBristleBrush() override;

  // Loads the speckle pattern ('PST2' 1); false without it or with a count it cannot hold.
  bool Init();

  void SetUp() override;
  void SetUpStroke(picture* p, canvas* c, user_mask* m) override;
  void PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first, bool pickUpOnly,
                   bool mirror) override;
  void EndStroke(CRect& changed) override;
  CPixel GetColor() override;
  void SetColor(CPixel c) override;
  void DoSetUp() override;
  void ComputeBristles(BrushTrackingState* previous, BrushTrackingState* current, bool mirror) override;
  void PaintFirstPoint(BrushTrackingState* previous, BrushTrackingState* current) override;
  void PaintNextPoint(BrushTrackingState* previous, BrushTrackingState* current, bool pickUpOnly,
                      CRect& changed) override;

  // Whether this step runs through the deformable media: the variant's model is on and the media
  // were built at set-up.
  bool Deformable() const;

  const TSpeckleDef& Speckles() const { return speckleDef; }
  TSpeckleDef& Speckles() { return speckleDef; }

 protected:
  // Whether a bristle's charge comes from the colour mixer's wells when the mixer has them: a
  // bristle brush only in dirty mode, a spray always, a knife never.
  enum class MixerCharge { InDirtyMode, Always, Never };
  void FirstPoint(BrushTrackingState* current, MixerCharge charge);

  // The current variant's settings (a blank definition without one) and the foreground colour.
  static const BrushDefinition& Settings();
  CPixel ForegroundColor() const;

  // The radius's size fraction at a point (`min-radius-fraction` up to 1 by the size expression).
  float SizeFraction(BrushTrackingState* state) const;
  // The layout's turn at a point by the angle expression, radians (0 without an expression).
  float RotationAngle(BrushTrackingState* state) const;
  // The jitter and opacity expressions at a point, 0 ... 1.
  float JitterFraction(BrushTrackingState* state) const;
  float OpacityFraction(BrushTrackingState* state) const;

  // A bristle's depth pass over its path: the mean depth under it (mid depth where it covers
  // nothing), then the line of depth from its last depth to that.
  CPixel PickUpDepth(const TBristlePoint& b, float w0, float w1, CPixel c0, BrushTrackingState* current,
                     CRect& rect);
  void DrawDepth(const TBristlePoint& b, float w0, float w1, CPixel depth, BrushTrackingState* current,
                 CRect& rect, bool pickUpOnly);
  // The clone source's colour under (x, y), through the clone mapping, jittered as a charge.
  CPixel CloneColourAt(picture* clone, float x, float y) const;

  TSpeckleDef speckleDef;
  std::unique_ptr<CAntiAliasedLine> line;
  CRect stepRect;
  bool doColor = true;
  bool doDepth = false;

 protected:
  void FreeTables();
};
