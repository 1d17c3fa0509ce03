// The deformable-media mix-ins of the bristle and bitmap brushes: with the variant's deformable
// model on, every stroke point moves a simulated brush head (CDeformableMedia) with the pen and
// the brush paints where its simulated bristles touch the paper, bent, lagging and splayed.
#pragma once

#include <cstdint>
#include <memory>

#include "brushes/physics/DeformableMedia.h"

struct BrushSavePnt;
struct BrushTrackingState;
struct TSpeckleDef;
class CRect;

// A bristle's contact pressure (0 ... pressure) when its tip is h above the paper: full at the
// paper, none from a quarter of the bristle length up. A short bristle (profile below 1) and a
// light touch hold it higher.
double deformable_contact(double tipHeight, double profile, double bristleLength, double pressure);
// How far a splay of s (0 ... 1) spreads the bristles out from the handle: eased in and out.
double deformable_spread(double splay);

class CDeformableBrush {
 public:
  CDeformableBrush() = default;
  virtual ~CDeformableBrush() = default;
  CDeformableBrush(const CDeformableBrush&) = delete;
  CDeformableBrush& operator=(const CDeformableBrush&) = delete;

  void TerminateDeformableMedia();

  // The pen's place and angles for one step, in the media's frame (y up): position (four values),
  // bearing, tilt and rotation in turns, the pen pressure. Without a tracking state the brush
  // hangs lifted over (-dx, -dy).
  struct PenStep {
    double position[4] = {0, 0, 0, 1};
    double bearing = 0, tilt = 0, rotation = 0;
    double pressure = 0;
  };
  PenStep PenFor(const BrushTrackingState* ts, double dx, double dy) const;

  bool HasDeformableMedia() const { return media != nullptr; }
  const CDeformableMedia* Media() const { return media.get(); }
  CDeformableMedia* Media() { return media.get(); }
  double PressedHeight() const { return pressedHeight; }
  double LiftRange() const { return liftRange; }
  int PointCounter() const { return pointCounter; }
  int RampLength() const { return rampLength; }

 protected:
  // The settings the media were built from (mapped), compared exactly to skip a rebuild.
  struct Settings {
    int32_t bristleCount = 0;
    long mediaKind = 0;
    long profile = 0;
    double fanness = 0, roundness = 0, profileAmount = 0, length = 0, rigidity = 0, friction = 0;
    double pressedHeight = 0;
    bool operator==(const Settings&) const = default;
  };
  // Maps the variant's values to the media's; false when the media were built from them already.
  // Otherwise the old media are gone and the counts and heights set for new ones.
  bool PrepareMedia(int32_t bristleCount, int spines, long mediaKind, long profile, double fanness,
                    double roundness, double profileAmount, double length, double rigidity, double friction,
                    double heightMin, Settings& mapped);
  // Pressure and speed ramp in over the first points of a stroke.
  double RampFactor() const;

  int spineCount = 0;
  int jointCount = 0;
  double pressedHeight = 0;
  double liftRange = 0;
  std::unique_ptr<CDeformableMedia> media;
  std::unique_ptr<BrushTrackingState> savedState;
  std::unique_ptr<BrushSavePnt> savedPoint;
  int pointCounter = 0;
  int rampAtFullBoost = 10;
  int rampAtZeroBoost = 50;
  int rampLength = 0;
  // Added to the pen's rotation (an eighth of a turn for the bristle ring).
  double rotationOffset = 0;
  Settings built;
};

class CDeformableBitmapBrush : public CDeformableBrush {
 public:
  ~CDeformableBitmapBrush() override;

  // Builds the one-spine media when anything changed.
  void InitializeDeformableMedia(long mediaKind, long profile, double fanness, double roundness,
                                 double profileAmount, double length, double rigidity, double friction,
                                 double heightMin);
  // One media step; the point moves to where the spine's tip touches.
  void UpdateDeformableMedia(BrushTrackingState* ts, bool immediate);
  void TerminateDeformableMedia();

 private:
  std::unique_ptr<double[]> tips_;
};

class CDeformableBristleBrush : public CDeformableBrush {
 public:
  CDeformableBristleBrush();
  ~CDeformableBristleBrush() override;

  // The bristle brush's own painting of a first and a next point.
  virtual void PaintFirstPoint(BrushTrackingState* prev, BrushTrackingState* cur) = 0;
  virtual void PaintNextPoint(BrushTrackingState* prev, BrushTrackingState* cur, bool pickUpOnly,
                              CRect& dirty) = 0;

  // Builds the five-spine media over the speckles' bristles when anything changed.
  void InitializeDeformableMedia(TSpeckleDef& speckles, long mediaKind, long profile, double fanness,
                                 double roundness, double profileAmount, double length, double rigidity,
                                 double friction, double heightMin);
  // Starts a stroke: the media at rest under the pen, which is lifted (its pressure cleared).
  void DeformableMediaFirstPoint(TSpeckleDef& speckles, BrushTrackingState* ts);
  // Moves the media; the brush paints from the second point on, once they have settled.
  void DeformableMediaNextPoint(TSpeckleDef& speckles, BrushTrackingState* prev, BrushTrackingState* cur,
                                bool pickUpOnly, CRect& dirty);
  // A click without movement still paints at the first point's full pressure.
  void DeformableMediaEndStroke(TSpeckleDef& speckles, CRect& dirty);
  // One media step, then every bristle's dab place and contact written into the speckles.
  void UpdateDeformableMedia(TSpeckleDef& speckles, BrushTrackingState* ts, bool immediate);
  // Clears the edit area's deformable-bristle ghost.
  void SetGhostConvexHull(TSpeckleDef& speckles);
  void TerminateDeformableMedia();

  double Splay() const { return splay_; }
  double CenterOffsetX() const { return dx_; }
  double CenterOffsetY() const { return dy_; }

 private:
  int32_t bristleCount_ = 0;
  std::unique_ptr<double[]> tips_;
  std::unique_ptr<double[]> profiles_;
  double dx_ = 0, dy_ = 0;
  double splay_ = 0;
};
