/*
 * Builds a straight row of evenly spaced bristles and keeps it placed and turned with the pen.
 * DoSetUp sizes the tables from the radius and feature size, gives the bristles random load,
 * colour and factors, and calls ComputeBristles without a tracking state to lay the row out from
 * the origin. Later calls with a current state move the same bristles, leaving their random values
 * untouched. The count, the tables and the positions share speckleDef.
 */
#include "brushes/KnifeBrush.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "brushengine/ColourJitter.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/RandomStreams.h"

namespace {

constexpr int32_t kMaxKnifeBristles = 10000;
constexpr float kQuarterTurn = 1.5707964f;

}  // namespace

float knife_spacing(float feature_size) { return feature_size > 0 ? feature_size : 0.1f; }

// A radius of 10 with spacing 0.5 gives 40 bristles. The cap is tested before the conversion,
// since a float too large for int32_t has no defined result.
int32_t knife_bristle_count(float radius, float feature_size) {
  const float n = 2 * radius / knife_spacing(feature_size);
  if (!(n >= 1)) return 1;  // also a radius that is not a number
  if (n >= float(kMaxKnifeBristles)) return kMaxKnifeBristles;
  return int32_t(n);
}

CBrush* CKnifeBrush::Create(CBrushType type, CBrushGlobals* globals) {
  auto* b = new (std::nothrow) CKnifeBrush(type, globals);
  if (b && !b->Init()) {
    delete b;
    return nullptr;
  }
  return b;
}

bool CKnifeBrush::Init() {
  speckleDef.Init();
  return true;
}

void CKnifeBrush::DoSetUp() {
  if (!globals || !globals->random) return;
  const BrushDefinition& d = Settings();
  CRandom& random = *globals->random;
  // Both random generators are put back at the end, so the draws made here do not shift later
  // sequences.
  const long saved_seed = random.GetSeed();
  const int32_t saved_engine = eng_rnd_seed();

  const int32_t n = knife_bristle_count(d.radius, d.feature_size);
  FreeTables();
  if (glbFunc.RIP_memory_prep)
    glbFunc.RIP_memory_prep((unsigned long long)n * (sizeof(TBristlePoint) + sizeof(TVectorizationState)));
  speckleDef.bristles.reset(new (std::nothrow) TBristlePoint[size_t(n)]);
  speckleDef.states.reset(new (std::nothrow) TVectorizationState[size_t(n)]());
  if (speckleDef.bristles) {
    const CPixel fore = ForegroundColor();
    const float v = d.random_volume, z = d.random_size;
    for (int32_t i = 0; i < n; ++i) {
      TBristlePoint& b = speckleDef.bristles[size_t(i)];
      b.load = std::max(0.0f, 1 - 0.5f * random.URandom());
      b.chargeColor = b.color = GetRandomColor(fore);
      b.volumeFactor = (1 - v) + v * urand();
      b.sizeFactor = std::max(0.1f, (1 - z) + z * urand());
    }
    // Must be set before ComputeBristles, whose loop runs to this count.
    speckleDef.bristleCount = n;
    ComputeBristles(nullptr, nullptr, false);
  }
  random.SetSeed(saved_seed);
  eng_rnd_seed() = saved_engine;
}

void CKnifeBrush::ComputeBristles(BrushTrackingState*, BrushTrackingState* current, bool) {
  const BrushDefinition& d = Settings();
  float theta = 0, px = 0, py = 0;
  if (current && current->point) {
    CStrokeData now;
    ConvertTrackingState(current, &now);
    px = now.x, py = now.y;
    theta = RotationAngle(current);
    // A rotation expression turns the row a quarter against the other expressions.
    if (d.angle_animator == kAnimatorRotation) theta -= kQuarterTurn;
  }
  const float F = knife_spacing(d.feature_size);
  // The row starts at the pen and extends to one side: at theta 0 and spacing 0.5, bristle 4 lies
  // 2 units towards negative x.
  const float ex = -std::cos(theta) * F, ey = std::sin(theta) * F;
  const bool deformable = use_deformable_brush();
  for (int32_t i = 0; i < speckleDef.bristleCount; ++i) {
    TBristlePoint& b = speckleDef.bristles[size_t(i)];
    b.x = px + float(i) * ex;
    b.y = py + float(i) * ey;
    if (deformable) b.offsetX = b.x, b.offsetY = b.y;
  }
}

void CKnifeBrush::PaintFirstPoint(BrushTrackingState*, BrushTrackingState* current) {
  FirstPoint(current, MixerCharge::Never);
}
