// The spatter brush: between two tracked points a nozzle travels above the paper from the one to
// the other and sprays particles in random directions inside a cone around the pen's axis; each
// lands where its ray meets the paper. The slot decides what a landing particle leaves: a soft
// round particle (2 and 18; dye and water on a watercolour layer), one pixel (3), a short streak
// along its flight (8), or a blob of ink in a liquid-ink layer (13).
#pragma once

#include <memory>

#include "brushes/Brush.h"
#include "brushes/Vector3D.h"

class CAntiAliasedLine;
class CMask8;
class CPicture;
struct contextinfo;
struct tileinfo;

class CSpatterBrush : public CBrush {
 public:
  // Draws of a direction before a particle is given up: with extreme tilt and spread hardly any
  // ray points down.
  static constexpr int kMaxDirectionDraws = 1000;
  // The narrowest spread: none would put the nozzle infinitely high.
  static constexpr float kMinSpread = 0.01f;

  static CBrush* Create(CBrushType type, CBrushGlobals* globals);
  CSpatterBrush(CBrushType type, CBrushGlobals* globals);
  ~CSpatterBrush() override;

  void SetUp() override {}
  void SetUpStroke(picture* p, canvas* c, user_mask* m) override;
  void PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first, bool pickUpOnly,
                   bool mirror) override;
  void EndStroke(CRect& changed) override;
  CPixel GetColor() override;
  void SetColor(CPixel) override {}

  // The particles of one step; `dirty` grows by what they touched.
  void RenderAirbrushLine(BrushTrackingState* previous, BrushTrackingState* current, bool mirror,
                          CRect& dirty);
  // Particle count of a step: flow scaled between min-flow and 1 by the fraction, rounded to even.
  static long ParticleCount(float flow, float minFlow, float fraction);
  // The weight 0..1 of a particle drawn at ρ (0 on the axis, 1 at the cone's edge).
  static float ParticleWeight(int32_t profile, float rho);

  void PictureRenderParticle(float x, float y, CPixel colour, float radius, float opacity, short falloff,
                             CRect& dirty);
  void ParticleRect(picture* p, float x, float y, float size, CRect& r) const;
  static void ParticleTileProc(contextinfo* c, tileinfo* t);
  void RenderParticle(CPicture* p, bool maskMode, bool dye, bool water, float x, float y, CPixel colour,
                      float size, float opacity, short falloff, CRect& dirty, short dh, short dv,
                      picture* selection);
  void RenderParticle(CMask8* m, float x, float y, CPixel colour, float size, float opacity, short falloff,
                      CRect& dirty, short dh, short dv, picture* selection);

  void PictureRenderPixel(float x, float y, CPixel colour, float opacity, CRect& dirty);
  void PixelRect(picture* p, float x, float y, CRect& r) const;
  static void PixelTileProc(contextinfo* c, tileinfo* t);
  void RenderPixel(CPicture* p, bool maskMode, float x, float y, CPixel colour, float opacity, CRect& dirty,
                   short dh, short dv, picture* selection);
  void RenderPixel(CMask8* m, float x, float y, CPixel colour, float opacity, CRect& dirty, short dh,
                   short dv, picture* selection);

  // The streak's colour and alpha at t (16.16 along it): a tent, scaled by the line opacity.
  static void GradientProc(void* context, int32_t t, CPixel& colour, int32_t& alpha);

  picture* LiquidInkLayer() const { return liquidInkLayer; }

 private:
  // The context record of GradientProc.
  struct StreakContext {
    int32_t lineOpacity = 0;
    CPixel bleedColor{0};
    CPixel particleColor{0};
  };

  // Paints one particle of the step at L; `nozzle` is where it left from.
  void PaintParticle(float lx, float ly, const CPoint3D& nozzle, CPixel colour, float opacity,
                     BrushTrackingState* previous, CRect& dirty);
  // The tiles of a particle or a pixel at their aliases, with the walk's record.
  void WalkTiles(picture* p, const CRect& r, int16_t mode, void* record,
                 void (*proc)(contextinfo*, tileinfo*));

  std::unique_ptr<CAntiAliasedLine> line;
  StreakContext streak;
  bool doColor = true, doDepth = false;
  float lastU = 0, lastV = 0;  // the last random pair drawn
  CRect targetBounds{0, 0, 0, 0};
};
