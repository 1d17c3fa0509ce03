// The digital oil tool: a row of bristle samples across the brush, each with a paint colour, an
// amount of paint and (with impasto) a height. Between two dabs it paints the quadrilateral from
// the brush's back edge to its new front edge, mixing canvas paint and well paint pixel by pixel,
// and before each dab it picks canvas paint up into its wells along the new front edge.
#pragma once

#include <array>
#include <cstdint>

#include "brushengine/core/ColorMixPoints.h"
#include "brushengine/core/ColorMixRandom.h"
#include "brushengine/core/RenderedQuads.h"
#include "brushes/BitmapBrush.h"
#include "kvcore/KVRandom.h"

class CDigitalOilTool : public CBitmapBrush, public IRandomInitializer {
 public:
  static constexpr int kMaxBristles = 1650;
  static constexpr int kMixerWells = 100;
  // Painting into a mask entry, the mask value rides in this byte (red) of a row's pixel: the
  // well's blue is blended into it as the red of a colour.
  static constexpr short kMaskByte = 2;
  using Wells = std::array<uint32_t, kMaxBristles>;
  using Profile = std::array<float, kMaxBristles>;

  // The object of slot 21 (none for any other slot), with its profiles set up.
  static CBrush* Create(CBrushType type, CBrushGlobals* globals);
  CDigitalOilTool(CBrushType type, CBrushGlobals* globals);

  void SetUpStroke(picture* p, canvas* c, user_mask* m) override;
  void EndStroke(CRect& changed) override;
  CPixel GetColor() override;
  void SetColor(CPixel) override {}
  void DoSetUp() override;
  void ComputeBristles(BrushTrackingState* previous, BrushTrackingState* current, bool mirror) override;
  void PaintFirstPoint(BrushTrackingState* previous, BrushTrackingState* current) override;
  void PaintNextPoint(BrushTrackingState* previous, BrushTrackingState* current, bool pickUpOnly,
                      CRect& changed) override;

  // Wells from the start again, the noise at `offset`.
  void Reset(int offset) override;
  void SetupOilParams();
  void SetupToolProfiles();
  float AddNoiseToProfile(int i);
  void LoadBrush(const CColorMixTabletPoint* p);
  void SetupGrain();
  void SetupImpasto();
  void UpsampleWellsFromMixer();
  void DownsampleWellsForMixer();
  void FilterWells();
  bool CloneSampleAroundPoint(const CColorMixTabletPoint& p, float r);
  void SimulateMouseMove(const CColorMixTabletPoint& p);
  float GetProtectedRadius(float old_diameter, float new_diameter) const;
  long ShiftNoise(long d) const;
  static float GetTiltFactor(float tilt);

  // Dabs and quadrilaterals.
  bool DoFirstDab(const CColorMixTabletPoint& previous, const CColorMixTabletPoint& current, CRect& changed);
  void DoLinetoDab(const CColorMixTabletPoint& previous, const CColorMixTabletPoint& current, CRect& changed);
  void DoNextDabs(const CColorMixTabletPoint& p, CRect& changed);
  void DoDab(const CColorMixTabletPoint& p, CRect& changed);
  void DoDabDown(const CColorMixTabletPoint& p, CRect& changed);
  void DoLastDab(const CColorMixTabletPoint& p, CRect& changed);
  void DoQuad(CColorMixTabletPoint s, CColorMixTabletPoint e, CRect& changed);
  bool DrawSquishedQuad(CColorMixTabletPoint& s, CColorMixTabletPoint& e);
  static double GetSquishScale(const gCRPoint& a, const gCRPoint& b, const gCRPoint& c, const gCRPoint& d);
  static void GetStartAndEndPoints(CColorMixTabletPoint& s, CColorMixTabletPoint& e,
                                   const gCRPoint& back_start, const gCRPoint& back_end, float scale);
  static double GetMinDistance(const gCRPoint& a, const gCRPoint& b, const gCRPoint& c, const gCRPoint& d);
  void DrawQuad(const CColorMixTabletPoint& a, const CColorMixTabletPoint& b, const CColorMixTabletPoint& c,
                const CColorMixTabletPoint& d);
  static float RasterIntersect(const gCRPoint& p, const gCRPoint& q, long y);
  static float RasterIntersectExtrapolate(const gCRPoint& p, const gCRPoint& q, long y);
  // Saves the tiles of the rectangle for undo; false when one could not be saved.
  bool TouchTilesForUndo(long x0, long x1, long y0, long y1);
  // The front edge through p across the brush direction d, half a width r either side.
  static void FrontEdge(const gCRPoint& p, const gCRPoint& d, float r, CColorMixTabletPoint& s,
                        CColorMixTabletPoint& e);

  // The paint model.
  void SampleCanvasPaint(const CColorMixTabletPoint& s, const CColorMixTabletPoint& e);
  bool ApplyPaint(uint32_t* pixel, uint32_t* height_pixel, uint32_t layer_alpha, uint32_t grain,
                  const CColorMixTabletPoint& uv, float coverage, long x, long y, bool edge);
  bool AccumulatePixelComponents(float& alpha, float& red, float& green, float& blue, float& profile,
                                 float& falloff, float& amount, float& height, uint32_t* height_pixel,
                                 const CColorMixTabletPoint& uv, float& centre);
  bool ApplyBrushProfile(float& alpha, const float& profile, const CColorMixTabletPoint& uv,
                         const float& coverage, bool& partial);
  float DepthGrainMergePixel(float alpha, const float& red, const float& green, const float& blue,
                             const float& profile, const float& falloff, const float& amount,
                             const float& height, uint32_t* pixel, uint32_t* height_pixel, float layer_alpha,
                             uint32_t grain, bool partial, const float& centre, long x, long y, bool edge);
  void ApplyGrain(float& alpha, const uint32_t& grain, const float& load_fraction) const;
  void ApplyDepth(uint32_t* height_pixel, const float& strength, float shape, const float& amount,
                  const float& well_height, const float& old_height, float old_height_normalised,
                  bool partial, bool edge) const;
  static void DoAlphaBlend(float alpha, float red, float green, float blue, uint32_t* pixel, bool floating);
  static void AlphaBlend(float alpha, float red, float green, float blue, uint32_t* pixel);
  static void AlphaBlendEx(float alpha, float red, float green, float blue, uint32_t* pixel);

  // State, open to the paint model's helpers and to tests.
  int32_t bristleCount = 100;
  float bristleCountF = 100;
  Wells colorWells{}, amountWells{}, heightWells{};
  Wells savedColorWells{}, savedAmountWells{}, savedHeightWells{};
  Wells dirtyColorWells{};
  std::array<uint32_t, kMixerWells> mixerWells{};
  Profile toolProfile{}, pickupDamping{}, bristleNoise{}, edgeFalloff{};
  float clumpiness = 0.25f;
  int32_t dabKind = 1;
  int32_t wellsReversed = 0;
  gCRandom noise{0};
  long noiseOffset = 0;
  float diameter = 25, radius = 12.5f;
  float backEdgeLength = 0;
  float trailoffThreshold = 10000;
  float samplesPerPixel = 0;
  bool skipRendered = false;
  CColorMixTabletPoint smoothed, previousSmoothed, backStart, backEnd, previousDirection, motionDirection,
      brushDirection, firstPoint, currentPoint;
  CRenderedQuad currentQuad;
  CQuadArray recentQuads;
  std::array<CColorMixTabletPoint, 4> history;
  bool firstPointPending = true;
  bool historyStarted = false;
  int32_t dabCount = 0;
  int32_t minimumStep = 6;
  int32_t loadAmount = 35000;
  int32_t wetnessAmount = 25000;
  float load = 35000;
  float wetness = 0.25f;
  float grainFactor = 0;
  float inverseGrain = 1;
  float grainExpression = 0.5f;
  float viscosityAmount = 200;
  float trailoff = 1;
  float blendFactor = 2.5f;
  float bristling = 1;
  float pressureFraction = 1;
  float depthFraction = 1;
  float depthScale = 0;
  float inverseDepthScale = 0;
  float opacityFraction = 1;
  float angle = 0;
  bool dirtyMode = false;
  bool dirtyWellsPresent = false;
  // Whether this stroke paints colour, impasto height or both.
  bool doColor = true;
  bool doDepth = false;
};
