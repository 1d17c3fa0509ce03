#include "brushes/SprayBrush.h"

#include <cmath>
#include <limits>
#include <new>

#include "brushlibrary/BrushDefinition.h"
#include "brushes/Vector3D.h"

namespace {

// Tilts from a quarter turn up spray as just past it.
constexpr float kTiltLimit = 0.7853982f;
constexpr float kTiltHeld = 0.7854981f;

}  // namespace

CBrush* CSprayBrush::Create(CBrushType type, CBrushGlobals* globals) {
  auto* b = new (std::nothrow) CSprayBrush(type, globals);
  if (b && !b->Init()) {
    delete b;
    return nullptr;
  }
  return b;
}

void CSprayBrush::ComputeBristles(BrushTrackingState*, BrushTrackingState* current, bool mirror) {
  const BrushDefinition& d = Settings();
  CStrokeData now;
  ConvertTrackingState(current, &now);
  const float tau = now.tilt < kTiltLimit ? now.tilt : kTiltHeld;
  const float beta = now.bearing;
  CVector3D D(-std::cos(beta) * std::sin(tau), std::sin(tau) * std::sin(beta), -std::cos(tau));
  if (mirror) D.x = -D.x, D.y = -D.y;
  const float k = std::sin(d.spread) / std::cos(d.spread);
  const float scale = d.radius * SizeFraction(current);
  CVector3D U = CVector3D(0, 0, 1).Cross(D);
  if (U.IsZero()) {
    // A vertical pen sprays the brush disc, whatever the spread (even none, where the nozzle
    // would sit infinitely high).
    for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
      TBristlePoint& b = speckleDef.bristles[size_t(i)];
      b.x = now.x + scale * b.offsetX;
      b.y = now.y + scale * b.offsetY;
    }
    return;
  }
  U.Unitize();
  CVector3D V = D.Cross(U);
  U *= k, V *= k;
  const float h = (1 / k) * scale;
  constexpr float kOff = std::numeric_limits<float>::quiet_NaN();
  for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
    TBristlePoint& b = speckleDef.bristles[size_t(i)];
    const CVector3D W = D + U * b.offsetX + V * b.offsetY;
    if (!(W.z < 0)) {
      // The ray never meets the paper: the bristle is off it for the step.
      b.x = b.y = kOff;
      continue;
    }
    const float t = -h / W.z;
    b.x = t * W.x + now.x;
    b.y = t * W.y + now.y;
  }
}

void CSprayBrush::PaintFirstPoint(BrushTrackingState*, BrushTrackingState* current) {
  FirstPoint(current, MixerCharge::Always);
}
