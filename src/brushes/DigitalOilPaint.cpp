// The digital oil's paint model: canvas paint picked up into the wells along a dab's front edge,
// and each pixel of a quadrilateral painted from the wells of the bristles that cover it, shaped by
// the brush profile and its noise, faded as the brush runs dry, roughened by the paper grain and,
// with impasto, laid as paint height.
#include <algorithm>
#include <cmath>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PixelBlends.h"
#include "brushes/DigitalOilTool.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/tiles/PictureDatabase.h"

namespace {

// Values below this count as nothing, which keeps later divisions away from zero.
constexpr float kTiny = 1e-6f;
// The stored height of a flat surface. Larger values are raised paint and smaller ones grooves:
// 33000 means 232 up.
constexpr uint32_t kNoHeight = 32768;
// Heights are picked up up to this many units; an empty well takes the height as its alpha, scaled
// into the alpha's 0..255.
constexpr int kMaxPickedHeight = 1024;

const BrushDefinition& Definition() {
  static const BrushDefinition none{};
  return glbTessary.bdef ? *glbTessary.bdef : none;
}

long Round(double v) { return std::lround(v); }

// Rounds and clamps before the cast, since a negative value would wrap to a huge unsigned one.
uint32_t Channel(float v) { return uint32_t(std::clamp(Round(v), 0L, 255L)); }

// The parts are not masked, so each must already lie in 0..255 or it spills into its neighbour.
uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// One pixel of the picture at (x, y), or nothing outside it.
bool ReadPixel(IPictureDatabase* db, long x, long y, uint32_t& out) {
  // Without a plane, out is left as it was, so callers preset it to the value they want for
  // missing data.
  return db && db->pb_get(int(y), int(x), 1, &out);
}

}  // namespace

// Walks the front edge a pixel at a time and lets each well trade paint with the canvas under it:
// colour is blended in, and the amount rises or falls towards what lies there.
void CDigitalOilTool::SampleCanvasPaint(const CColorMixTabletPoint& s, const CColorMixTabletPoint& e) {
  const int n = bristleCount;
  // The former wells are saved first, even if the edge then proves too short to sample.
  // AccumulatePixelComponents blends from these at the back edge to the new ones at the front.
  std::copy_n(colorWells.begin(), n, savedColorWells.begin());
  std::copy_n(amountWells.begin(), n, savedAmountWells.begin());
  if (doDepth) std::copy_n(heightWells.begin(), n, savedHeightWells.begin());
  const gCRPoint d = gCRPoint(e) - gCRPoint(s);
  const float length = d.Length();
  if (length < kTiny || !fPicture) return;
  // Noise distance between neighbouring wells; it grows with the edge, and a length of 40 gives
  // 80150.
  const double phi = 2 * (500.0 * length + 20000) + 150;
  picture* source = glbTessary.clone_source ? *glbTessary.clone_source : nullptr;
  const bool clone = Definition().clone_sample && source;
  const BrushStateRec* state = pBSR;
  const bool underlying = state && state->pick_up_underlying;
  const bool floating = !fPicture->is_document;
  const short org_h = floating ? fPicture->origin_h : 0, org_v = floating ? fPicture->origin_v : 0;
  // The amount an opaque pixel offers, so that P / full is 1 for it. The product is formed in 64
  // bits so that it cannot overflow.
  const int32_t full = int32_t((int64_t(wetnessAmount) * 255) >> 11);

  int previous = 0;
  for (int step = 1; previous < n; ++step) {
    const float t = float(step) / length;
    const gCRPoint at = gCRPoint(s) + d * t;
    const long qx = Round(at.x), qy = Round(at.y);
    // The wells from the last position up to j belong to this pixel. With a length of 4 and 10
    // wells, j is 3, 5, 8 and 10. On an edge with more pixels than wells, some pixels get none and
    // are skipped.
    const int j = std::min(int(Round(double(t) * n)), n);
    const int from = previous;
    previous = std::max(previous, j);
    // previous has already moved on, so wells over an area outside the picture keep their paint
    // and the rest stay aligned.
    if (j <= from || qx < 0 || qy < 0 || qx >= fPicture->width || qy >= fPicture->height) continue;

    uint32_t c = 0;
    if (clone) {
      const short sx = short(qx + org_h), sy = short(qy + org_v);
      if (source->is_document && glbFunc.load_averaged_pixel_composited)
        c = glbFunc.load_averaged_pixel_composited(static_cast<canvas*>(source), sx, sy, 1);
      else if (glbFunc.load_averaged_pixel) c = glbFunc.load_averaged_pixel(source, sx, sy, 1);
      // The top byte is set to opaque in whichever sense the target uses: 0 for a layer, 255 for a
      // document.
      c = (c & 0x00FFFFFFu) | (floating ? 0u : 0xFF000000u);
    } else if (fMask && !underlying) {
      // The mask value as an opaque grey.
      const uint32_t m =
          glbFunc.load_pixel_mask ? glbFunc.load_pixel_mask(fPicture, fMask, short(qx), short(qy)) >> 24 : 0;
      c = m << 16 | m << 8 | m;
    } else {
      ReadPixel(fPicture->color_db, qx, qy, c);
      if (underlying && floating && fCanvas && glbFunc.load_pixel_composited_below_floater &&
          glbFunc.pixel_combine) {
        const long ux = qx + org_h, uy = qy + org_v;
        uint32_t below = 0;
        if (ux >= 0 && uy >= 0 && ux < fCanvas->width && uy < fCanvas->height)
          below = glbFunc.load_pixel_composited_below_floater(fCanvas, fPicture, short(ux), short(uy));
        // The combined pixel is left in below, hence the copy back into c.
        glbFunc.pixel_combine(fPicture, &below, &c);
        c = below;
      }
    }
    // A layer's top byte is turned back into opacity; the other sources count as opaque.
    int32_t alpha = floating && !underlying && !fMask ? int32_t(255 - (c >> 24)) : 255;

    int32_t h = 0, P;
    if (doDepth) {
      uint32_t stored = kNoHeight;
      ReadPixel(fPicture->depth_db, qx, qy, stored);
      // Grooves and a missing height plane both give 0.
      h = std::clamp(int32_t(stored) - int32_t(kNoHeight), 0, kMaxPickedHeight);
    }
    // With impasto the height of the paint, not its opacity, says how much there is to pick up; a
    // height of 512 gives an alpha of 127.
    if (doDepth && !clone && !underlying) {
      P = int32_t(std::trunc(std::trunc(double(h) * inverseDepthScale * 1000000) * wetness));
      alpha = h * 255 / kMaxPickedHeight;
    } else {
      P = int32_t((int64_t(alpha) * wetnessAmount) >> 11);
    }
    const double rho = wetnessAmount == 0 || full == 0 ? 1.0 : double(P) / full;

    for (int jj = from; jj < j; ++jj) {
      // AccumulatePixelComponents mirrors v in the same way, so sampling and painting agree on
      // which bristle lies where.
      const int k = wellsReversed ? n - 1 - jj : jj;
      const size_t K = size_t(k);
      if (doDepth) heightWells[K] = uint32_t(h);
      const double nu = double(noise.SNoise(noiseOffset, Round(double(k) * phi))) / 65535.0 + 1;
      const double p = toolProfile[K];
      const int32_t a = int32_t(amountWells[K]);
      const double delta = 1 - pickupDamping[K];
      // The emptier a well is compared with the load, the more colour it takes. An empty well uses
      // 1, and a brush with no load of its own uses 64.
      const double f = loadAmount != 0 && a > 0 ? double(load) / a : a <= 0 ? 1.0 : 64.0;
      const double strength = delta * rho * f * nu * blendFactor;
      int32_t pickup, amount;
      // The canvas holds no more than the well, so the well gives paint away. Colour pickup is
      // limited to 32 of 255, and paint on the canvas lessens the loss.
      if (P <= a) {
        pickup = P == 0 ? 0 : int32_t(std::min(32L, 2 * Round(strength)));
        long r = Round(nu * viscosityAmount * (2 - p));
        if (P > 0 && r > (P >> 4)) r -= P >> 4;
        amount = int32_t(std::max(0L, long(a) - r));
      } else {
        // The well fills by up to a noisy quarter of the difference, capped at wetnessAmount. From
        // 1000 against 5000, with profile and noise at 1, it reaches 2000 if the cap allows.
        amount = int32_t(std::min<long>(a + Round(p * nu * 0.25 * (P - a)), wetnessAmount));
        pickup = int32_t(std::min(64L, 2 * Round(strength)));
      }
      // Cloning changes only the colours, so the brush does not run dry or fill up from the
      // source.
      if (!clone) amountWells[K] = uint32_t(amount);
      // A well without colour has nothing to blend with and takes the pixel at its full alpha.
      const uint32_t over_alpha = colorWells[K] == 0 ? uint32_t(std::clamp(alpha, 0, 255)) : uint32_t(pickup);
      colorWells[K] = gPixelAlphaBlend((c & 0x00FFFFFFu) | over_alpha << 24, colorWells[K]);
    }
  }
}

// alpha comes in as the pixel's coverage and goes out as the pixel's alpha.
bool CDigitalOilTool::AccumulatePixelComponents(float& alpha, float& red, float& green, float& blue,
                                                float& profile, float& falloff, float& amount, float& height,
                                                uint32_t* height_pixel, const CColorMixTabletPoint& uv,
                                                float& centre) {
  const float coverage = alpha;
  const int n = bristleCount;
  const float N = float(n - 1);
  // The pixel's position across the brush, expressed as a well index.
  const float c = wellsReversed ? (1 - uv.y) * N : uv.y * N;
  const float half = samplesPerPixel / 2;
  float lo = c - half, lo_edge;
  const bool below = lo < 0;
  if (below) lo = 0, lo_edge = -0.5f;
  else lo_edge = lo - 0.5f;
  const float hi = std::min(N, c + half);
  // Wells iL and i1 are covered in part and those between them in full. With 3 wells per pixel and
  // c = 10.2 the window is 8.7 to 11.7: well 8 weighs 0.3, wells 9 and 10 weigh 1, well 11 weighs
  // 0.7, together 3.
  const int i0 = below ? 1 : int(Round(lo + 0.5f));
  const int i1 = std::clamp(int(Round(hi - 0.5f)), 0, n - 1);
  const int iL = std::max(i0 - 1, 0);
  centre = (std::max(0.0f, lo_edge) + hi - 0.5f) / 2;
  // With one well per pixel or fewer, two neighbours are simply averaged.
  float wL = 0.5f, wR = 0.5f;
  if (samplesPerPixel > 1) wL = 1 - (lo - float(iL)), wR = hi - float(i1);

  double sp = 0, sn = 0, sf = 0, sa = 0, ssa = 0, sh = 0, ssh = 0;
  double cr = 0, cg = 0, cb = 0, S = 0, sr = 0, sg = 0, sb = 0, S2 = 0;
  auto add = [&](int i, double w) {
    const size_t k = size_t(i);
    sp += w * toolProfile[k];
    sn += w * bristleNoise[k];
    sf += w * edgeFalloff[k];
    sa += w * amountWells[k];
    ssa += w * savedAmountWells[k];
    if (doDepth) sh += w * heightWells[k], ssh += w * savedHeightWells[k];
    const uint32_t now = colorWells[k], saved = savedColorWells[k];
    // Colours are weighted by each well's alpha, so an empty well does not darken the mix.
    const double wa = w * (now >> 24), ws = w * (saved >> 24);
    cr += wa * ((now >> 16) & 0xFF), cg += wa * ((now >> 8) & 0xFF), cb += wa * (now & 0xFF), S += wa;
    sr += ws * ((saved >> 16) & 0xFF), sg += ws * ((saved >> 8) & 0xFF), sb += ws * (saved & 0xFF), S2 += ws;
  };
  add(iL, wL);
  add(i1, wR);
  for (int i = i0; i < i1; ++i) add(i, 1);
  const double k = samplesPerPixel > 1 ? 1.0 / samplesPerPixel : 1.0;
  if (samplesPerPixel > 1) sp *= k, sn *= k, sf *= k;
  profile = float(sp), falloff = float(sf);
  // Without paint in the current wells the pixel is dropped, even if the saved wells had some.
  if (S < kTiny || sf < kTiny) return false;

  const double u = uv.x;
  // Alpha runs from the saved wells at the back to the current ones at the front. Means of 100
  // saved and 200 current at u = 0.25 give 125 before falloff and coverage.
  double A = (S * u + S2 * (1 - u)) * k * sf * coverage;
  // Bristle noise thins the colour only when no height is painted; with impasto the streaks come
  // from the height noise.
  if (!(height_pixel && doDepth)) {
    if (sn < kTiny) return false;
    A *= sn;
  }
  if (A < kTiny) return false;
  // Without saved paint the current wells alone give colour, amount and height.
  const double uc = S2 < kTiny ? 1.0 : u;
  // Each colour sum is divided by its own alpha sum before the two sets are mixed.
  const double wn = uc / S, ws = S2 < kTiny ? 0.0 : (1 - uc) / S2;
  red = float(cr * wn + sr * ws);
  green = float(cg * wn + sg * ws);
  blue = float(cb * wn + sb * ws);
  amount = float((sa * uc + ssa * (1 - uc)) * k);
  height = float((sh * uc + ssh * (1 - uc)) * k);
  if (amount < kTiny) return false;
  alpha = float(std::min(A, 255.0));
  return true;
}

// Shapes alpha along the dab according to its kind. False means the pixel gets no paint; partial
// reports a pixel on the soft rim, which ApplyDepth then blends with the old height.
bool CDigitalOilTool::ApplyBrushProfile(float& alpha, const float& profile, const CColorMixTabletPoint& uv,
                                        const float&, bool& partial) {
  const float B = bristling, L = backEdgeLength;
  const long o = noiseOffset;
  const float u = uv.x, v = uv.y;
  float value, T, full;
  switch (dabKind) {
    case 2:
      // Dabs in the middle of a stroke have no fade along the motion, so they join without seams.
      return alpha >= kTiny;
    case 0: {
      const double F = 20000.0 * L + 800000;
      const float g = float(noise.SNoise(o + Round(F * u / 2), Round(F * v)));
      // Falling off in both directions makes a rounded stamp, with noise roughening its outline.
      value = Gauss(u - 0.5f) * Gauss(v - 0.5f) + (0.5f + (g / 65535 - 0.5f) * 1.5f * B) * 0.3f * 0.8f;
      T = 0.3f, full = 0.65f;
      break;
    }
    default: {
      const double dry = 1 - double(clumpiness);
      const double F = (dry < 0.01 ? 400.0 : dry * 40000) * L + 400000;
      T = 0.5f - 0.15f * B, full = 0.6f;
      // Bristles with a high profile touch down earlier: the fade starts at u = 0.2 for a profile
      // of 1 and at 0.45 for 0, which gives a ragged end.
      const float shift = 0.25f * profile - 0.45f;
      // The first dab and a dab after a turn fade in at their back; the last dab fades out ahead.
      const float w = dabKind == 4 ? std::clamp(u - shift, 0.0f, 1.0f) : std::clamp(shift + u, 0.0f, 1.0f);
      const float g = float(noise.SNoise(o + Round(w * F / 10000), Round((2 * v - 1) * F)));
      value = (dabKind == 4 ? Gauss(w) : Gauss(1 - w)) + (0.5f + (g / 65535 - 0.5f) * 0.75f * B) * T * 0.8f;
      break;
    }
  }
  if (value <= T) return false;
  // Between the two thresholds alpha rises linearly. For a stamp with T = 0.3 and full = 0.65, a
  // value of 0.475 halves it.
  if (value < full) {
    alpha *= (value - T) / (full - T);
    partial = true;
  }
  return alpha >= kTiny;
}

void CDigitalOilTool::ApplyGrain(float& alpha, const uint32_t& grain, const float& load_fraction) const {
  if (inverseGrain >= 1) return;
  const float t = inverseGrain > 0
                      ? std::min(255.0f, (255 - float(grain)) / 255 * alpha * grainFactor * grainExpression)
                      : 0.0f;
  const float dry = 1 - load_fraction;
  // The grain shows as the brush empties, by the square of the missing load: nothing at a full
  // load, a quarter of the way to the grained alpha at half.
  alpha += (t - alpha) * dry * dry;
}

// Works out the new paint height and writes it over the pixel's old one. Heights are signed here
// and the stored base is added back at the end.
void CDigitalOilTool::ApplyDepth(uint32_t* height_pixel, const float& strength, float shape,
                                 const float& amount, const float& well_height, const float& old_height,
                                 float old_height_normalised, bool partial, bool edge) const {
  const float E = old_height;
  const float depth = Definition().depth;
  // A groove (negative height) stays under what is laid on it.
  const long base = E < 0 ? std::max(0L, Round(E) + long(kNoHeight)) : long(kNoHeight);
  const float m = amount * depth * strength;
  float z;
  if (dabKind == 0) {
    z = m * depthFraction;
  } else {
    // Dabs in the middle of a stroke start from the height carried in the wells, the others from
    // what is already on the canvas.
    const float h1 = E, h2 = dabKind == 2 ? well_height : E;
    const float tau = std::min(1.0f, amount + old_height_normalised) * depthScale * (1 - shape);
    const float w = std::min(h1, tau);
    // The brush presses the paint down towards w, more so when wet or pressed hard, but not below
    // the fresh paint m before the final scaling.
    z = std::max(m, h2 + (w - h2) * wetness * pressureFraction) * depthFraction;
    // Pixels on the soft sides may lower existing paint but not raise it, so no ridge forms along
    // the dab's outline.
    if (edge && E > 0) z = std::min(E, z);
  }
  if (partial && E > 0 && z > 0 && E > m) z = std::min(E, E + (z - E) * strength / 255);
  *height_pixel = uint32_t(base + long(std::trunc(z)));
}

// Blends over an opaque pixel and keeps its top byte as it was.
void CDigitalOilTool::AlphaBlend(float alpha, float red, float green, float blue, uint32_t* pixel) {
  if (alpha < kTiny) return;
  const uint32_t old = *pixel;
  if (alpha >= 255 - kTiny) {
    *pixel = (old & 0xFF000000u) | Pack(0, Channel(red), Channel(green), Channel(blue));
    return;
  }
  const float a = alpha / 255;
  auto mix = [a](float c, uint32_t o) { return Channel(c * a + float(o) * (1 - a)); };
  *pixel = (old & 0xFF000000u) |
           Pack(0, mix(red, (old >> 16) & 0xFF), mix(green, (old >> 8) & 0xFF), mix(blue, old & 0xFF));
}

// Blends over a pixel that may itself be see-through. Half alpha over half alpha gives 0.5 + 0.5 -
// 0.25 = 0.75, and colours are divided by that so they do not darken.
void CDigitalOilTool::AlphaBlendEx(float alpha, float red, float green, float blue, uint32_t* pixel) {
  if (alpha < kTiny) return;
  const uint32_t old = *pixel;
  if (alpha >= 255 - kTiny) {
    *pixel = Pack(Channel(alpha), Channel(red), Channel(green), Channel(blue));
    return;
  }
  const float a = alpha / 255, d = float(old >> 24) / 255;
  const float out = d + a - d * a;
  auto mix = [a, d, out](float c, uint32_t o) {
    const float of = float(o);
    return Channel((c * a + of * d - of * d * a) / out);
  };
  *pixel = Pack(Channel(255 * out), mix(red, (old >> 16) & 0xFF), mix(green, (old >> 8) & 0xFF),
                mix(blue, old & 0xFF));
}

void CDigitalOilTool::DoAlphaBlend(float alpha, float red, float green, float blue, uint32_t* pixel,
                                   bool floating) {
  if (!floating) {
    AlphaBlend(alpha, red, green, blue, pixel);
    return;
  }
  if (alpha < kTiny) return;
  // A layer stores 255 minus the opacity in its top byte.
  if ((*pixel >> 24) == 0xFF) {
    *pixel = Pack(255 - Channel(alpha), Channel(red), Channel(green), Channel(blue));
    return;
  }
  // The exclusive or turns 255 minus opacity into opacity and back: a stored 55 is blended as 200.
  uint32_t real = *pixel ^ 0xFF000000u;
  AlphaBlendEx(alpha, red, green, blue, &real);
  *pixel = real ^ 0xFF000000u;
}

float CDigitalOilTool::DepthGrainMergePixel(float alpha, const float& red, const float& green,
                                            const float& blue, const float& profile, const float& falloff,
                                            const float& amount, const float& height, uint32_t* pixel,
                                            uint32_t* height_pixel, float layer_alpha, uint32_t grain,
                                            bool partial, const float& centre, long x, long y, bool edge) {
  const float M = amount;
  float A = alpha;
  // A nearly empty brush trails off: at half the threshold amount, alpha is halved.
  if (M < trailoffThreshold) {
    A = A * M / trailoffThreshold;
    if (A < kTiny) return A;
  }
  const BrushStateRec* state = pBSR;
  if (state && state->mix_mode != 1) {
    // The share held back by the mixing mode is subtracted, so a pixel where it exceeds the
    // stroke's alpha stays as it is.
    A -= layer_alpha;
    if (A < kTiny) return A;
  }
  const bool impasto = height_pixel && doDepth;
  float E = 0, En = 0, K = 0;
  if (impasto) {
    E = float(int32_t(*height_pixel) - int32_t(kNoHeight));
    En = E * inverseDepthScale;
    K = std::min(1.0f, M / 1000000);
  }
  float lambda = 0;
  if (load != 0) lambda = std::min(1.0f, M / load);
  else if (wetnessAmount != 0) lambda = M / float(wetnessAmount);
  // With impasto, grain shows only on bare or grooved canvas, since existing paint covers it.
  if (!impasto || En < kTiny) ApplyGrain(A, grain, lambda);
  if (A < kTiny) return A;
  // Opacity thins the colour alone; the height below is worked out from A.
  const float A2 = Definition().opacity * opacityFraction * A;
  // The mask value sits in the red byte, so the blue component is passed in red's place, and
  // blending as a document leaves the top byte alone.
  if (doColor && fMask) DoAlphaBlend(A2, blue, 0, 0, pixel, false);
  else if (doColor) DoAlphaBlend(A2, red, green, blue, pixel, fPicture && !fPicture->is_document);
  if (impasto) {
    const long o = noiseOffset;
    const float B = bristling;
    float eta;
    if (dabKind != 0) {
      // The noise depends on the position across the brush and the dab number, not on x and y, so
      // ridges run along the stroke.
      const long across = long(std::trunc(std::max(0.0f, (60000 - 50000 * clumpiness) * centre)));
      eta = (float(noise.SNoise(o + 5000L * dabCount, o + across)) / 65535 * 0.5f) * (0.25f * B + 0.75f) +
            0.75f;
    } else {
      const double sigma = 400.0 * backEdgeLength + 20000;
      // A stamp has no direction of travel to follow, so its noise varies with the pixel's
      // position in both directions.
      eta = float(noise.SNoise(Round(o + sigma * x), Round(o + sigma * y))) * 0.5f / 65535 + 0.5f;
    }
    ApplyDepth(height_pixel, eta * A, profile * falloff, K, height, E, En, partial, edge);
  }
  return A2;
}

// Paints one pixel through the whole chain: wells, profile, then grain, colour and height. The
// result tells DrawQuad whether the pixel counts as rendered.
bool CDigitalOilTool::ApplyPaint(uint32_t* pixel, uint32_t* height_pixel, uint32_t layer_alpha,
                                 uint32_t grain, const CColorMixTabletPoint& uv, float coverage, long x,
                                 long y, bool edge) {
  const BrushDefinition& d = Definition();
  if (coverage < kTiny || d.opacity < kTiny || opacityFraction < kTiny) return false;
  const BrushStateRec* state = pBSR;
  const uint8_t mix = state ? state->mix_mode : 1;
  if (!fMask && fPicture && !fPicture->is_document) {
    const bool transparent = (*pixel >> 24) == 0xFF;
    // An empty layer pixel is left alone unless the brush state allows writing the layer's alpha.
    if (transparent && !(state && state->layer_alpha_write)) return false;
    if (layer_alpha == 255 && mix != 1) return false;
  }
  float A = coverage, red = 0, green = 0, blue = 0, profile = 0, falloff = 0, amount = 0, height = 0,
        centre = 0;
  if (!AccumulatePixelComponents(A, red, green, blue, profile, falloff, amount, height, height_pixel, uv,
                                 centre))
    return false;
  const float before = A;
  bool partial = false;
  float result;
  if (ApplyBrushProfile(A, profile, uv, coverage, partial)) {
    result = DepthGrainMergePixel(A, red, green, blue, profile, falloff, amount, height, pixel, height_pixel,
                                  float(layer_alpha), grain, partial, centre, x, y, edge);
  } else {
    // A pixel the profile rejected keeps its earlier alpha here, so it can still count as rendered
    // although nothing was painted on it.
    result = before;
  }
  // Only the solid core of the brush counts as rendered; the soft rim stays open for following
  // dabs.
  return falloff > 0.8f && result > 0.2f * A;
}
