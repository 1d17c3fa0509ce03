// The tools that paint on the mixer pad. Both carry a load of 100 paint wells across their width,
// smooth the pen's samples along a Catmull-Rom curve and lay each step as a quadrilateral between
// the previous and the new cross edge, rasterised with anti-aliased sides. The paint tool starts
// every stroke loaded with the edited colour; the smear tool starts empty and drags what it meets.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "brushengine/core/ColorMixPoints.h"
#include "brushengine/core/ColorMixRandom.h"
#include "colour_mixer/ColorMixView.h"
#include "raster/Picture.h"

class CColorMixCanvas;

// Results: 0 success, 5 memory could not be had, 6 a needed buffer is missing or invalid.
constexpr unsigned char kMixOk = 0, kMixNoMemory = 5, kMixNoBuffer = 6;
constexpr int kMixWells = 100;
constexpr float kNoCrossing = -10000000.0f;

using MixWells = std::array<uint32_t, kMixWells>;
using MixProfile = std::array<float, kMixWells>;

// Where a dab is in its stroke: it decides the rough ends of the paint.
enum MixDabPhase : long {
  kStandingDab = 0,
  kFirstMovingDab = 1,
  kOrdinaryDab = 2,
  kReversedDab = 3,
  kLastDab = 4
};

class CColorMixToolBase {
 public:
  CColorMixToolBase() = default;
  virtual ~CColorMixToolBase() = default;
  CColorMixToolBase(const CColorMixToolBase&) = delete;
  CColorMixToolBase& operator=(const CColorMixToolBase&) = delete;

  virtual unsigned char SetupTool() { return kMixOk; }
  virtual long Type() const { return tool_number; }
  virtual void SetToolSize(float size) { tool_size = size; }
  virtual float ToolSize() const { return tool_size; }
  virtual void ToggleMixingMode() { subtractive = !subtractive; }
  virtual bool IsSubtractiveMode() const { return subtractive; }
  virtual void SetDabReversal(bool flag) { dab_reversal = flag; }

  virtual unsigned char DoFirstDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s, gCRect& rect) = 0;
  virtual unsigned char DoDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s, gCRect& rect) = 0;
  virtual unsigned char DoLastDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s, gCRect& rect) = 0;
  virtual void ApplyPaint(CColorMixCanvas& canvas, uint32_t* pixel, gCRPoint uv, float width, long x, long y,
                          float coverage) = 0;
  // Widens the pad's changed rows and columns to the rectangle (clamped to the pad).
  virtual void SetCanvasInvalidationArea(CColorMixCanvas& canvas, gCRect& rect);
  // Lays the quad from the rear edge to (a, b); the new edge becomes the rear one.
  virtual unsigned char StartQuad(CColorMixCanvas& canvas, gCRPoint a, gCRPoint b, gCRect& rect);
  virtual unsigned char DrawQuad(CColorMixCanvas& canvas, gCRPoint p0, gCRPoint p1, gCRPoint p2, gCRPoint p3);
  // Where segment p1p2 crosses p3p4 (ends included); (kNoCrossing, kNoCrossing) when they do not.
  virtual gCRPoint DabSelfIntersect(gCRPoint p1, gCRPoint p2, gCRPoint p3, gCRPoint p4) const;
  virtual float RasterIntersect(gCRPoint p, gCRPoint q, float y) const;
  virtual float RasterIntersectExtrapolate(gCRPoint p, gCRPoint q, float y) const;
  virtual void FilterWells() {}
  // Saves the pad under rect into the protect buffer, or puts it back (restore).
  virtual unsigned char ProtectArea(CColorMixCanvas& canvas, gCRect rect, bool restore);
  virtual unsigned char ToolDown(const ColorMixView* view, CColorMixCanvas& canvas, CColorMixTabletPoint& s);
  virtual unsigned char ToolMove(const ColorMixView* view, CColorMixCanvas& canvas, CColorMixTabletPoint& s);
  virtual unsigned char ToolUp(const ColorMixView* view, CColorMixCanvas& canvas, CColorMixTabletPoint& s);
  virtual unsigned char MouseMove(CColorMixCanvas& canvas, const CColorMixTabletPoint& s);
  virtual void SampleCanvasPaint(CColorMixCanvas& canvas, gCRPoint a, gCRPoint b) = 0;

  // Back to the state at construction, the size kept.
  virtual void ResetState();

  const CColorMixTabletPoint& LastSample() const { return last_sample; }
  long DabCount() const { return dab_count; }
  long StrokeCount() const { return stroke_count; }
  bool DabReversal() const { return dab_reversal; }
  gCRPoint Direction() const { return direction; }
  const std::array<gCRPoint, 4>& History() const { return history; }

 protected:
  // The cross edge through q: A on the +p side, B on the -p side.
  gCRPoint EdgeA(gCRPoint q) const;
  gCRPoint EdgeB(gCRPoint q) const;
  // |direction + previous direction|: 2 straight on, 0 for a full reversal.
  float TurnTest() const { return (direction + previous_direction).Length(); }
  void FinishStep(const ColorMixView* view, CColorMixCanvas& canvas, gCRect& rect);

  long tool_number = -1;
  long dab_count = 0;
  long stroke_count = 0;
  float max_pressure = 0;
  float tool_size = 40;
  bool dab_reversal = false;
  bool subtractive = false;
  std::unique_ptr<CPicture> protect;
  CColorMixTabletPoint last_sample{400, 400, 0, 0, 0};
  gCRPoint direction;
  gCRPoint dab_direction;
  gCRPoint rear_a, rear_b;
  CColorMixTabletPoint previous_sample;
  gCRPoint previous_direction;
  bool history_ready = false;
  std::array<gCRPoint, 4> history{};  // newest first
};

class CColorMixOilPaint : public CColorMixToolBase {
 public:
  CColorMixOilPaint();
  unsigned char SetupTool() override;
  void ResetState() override;
  unsigned char DoFirstDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s, gCRect& rect) override;
  unsigned char DoDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s, gCRect& rect) override;
  unsigned char DoLastDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s, gCRect& rect) override;
  void ApplyPaint(CColorMixCanvas& canvas, uint32_t* pixel, gCRPoint uv, float width, long x, long y,
                  float coverage) override;
  void FilterWells() override;
  void SampleCanvasPaint(CColorMixCanvas& canvas, gCRPoint a, gCRPoint b) override;

  const MixWells& Wells() const { return wells; }
  const MixWells& Amounts() const { return amounts; }
  MixWells& Wells() { return wells; }
  MixWells& Amounts() { return amounts; }
  const MixProfile& DepositProfile() const { return *deposit; }
  const MixProfile& PickUpProfile() const { return *pick_up; }
  long Phase() const { return phase; }
  unsigned long NoisePosition() const { return noise_position; }

 protected:
  // The constants that set the smear tool apart.
  struct Mixing {
    float edge_k, edge_k0;  // K = width x edge_k + edge_k0 in phases 1, 3 and 4
    float noise_scale;      // the edge noise is divided by it
  };
  // How much a pick-up step takes: with noise or not, and the factors and caps of the alpha taken
  // when the well is richer than the pad and when it is poorer.
  struct PickUpRule {
    bool noisy;
    float rich;
    long rich_cap;
    float poor;
    long poor_cap;
  };
  void LoadEdited();
  void PickUp(CColorMixCanvas& canvas, gCRPoint a, gCRPoint b, const PickUpRule& rule);
  void ApplyWith(uint32_t* pixel, gCRPoint uv, float width, float coverage, const Mixing& m);

  MixWells wells{}, amounts{}, saved_wells{}, saved_amounts{};
  unsigned long noise_position = 0;
  bool clear_at_stroke_start = true;
  CColorMixTabletPoint first_dab_point;
  long phase = kStandingDab;
  bool standing_dab = false;  // the stroke laid a standing first dab whose area is kept
  gCRandom noise{0};
  MixProfile deposit_profile{}, pick_up_profile{};
  // The profiles in use: the smear tool points these at its own.
  MixProfile* deposit = &deposit_profile;
  MixProfile* pick_up = &pick_up_profile;
};

class CColorMixSmearTool : public CColorMixOilPaint {
 public:
  CColorMixSmearTool();
  unsigned char SetupTool() override;
  unsigned char DoFirstDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s, gCRect& rect) override;
  void ApplyPaint(CColorMixCanvas& canvas, uint32_t* pixel, gCRPoint uv, float width, long x, long y,
                  float coverage) override;
  void SampleCanvasPaint(CColorMixCanvas& canvas, gCRPoint a, gCRPoint b) override;

 private:
  MixProfile smear_deposit{}, smear_pick_up{};
};

// The profiles' shapes, kept apart so that they can be checked on their own.
void FillPaintProfiles(MixProfile& deposit, MixProfile& pick_up);
void FillSmearProfiles(MixProfile& deposit, MixProfile& pick_up);
