// The paint tool, loaded with the edited colour at each stroke start, and the smear tool, which
// starts empty: their dabs, the paint they pick up, and how each pad pixel takes their wells.
#include <algorithm>
#include <cmath>

#include "brushengine/core/PixelBlends.h"
#include "colour/CurrentColors.h"
#include "colour_mixer/ColorMixCanvas.h"

namespace {

// The most paint a well holds. PickUp puts canvas paint on the same scale, where an opaque pixel
// counts 2490, so a full well outweighs it about eight times.
constexpr uint32_t kFullAmount = 20000;
constexpr int kLastWell = kMixWells - 1;

gCRPoint position(const CColorMixTabletPoint& s) { return {s.x, s.y}; }

// The colour behind cur_rgb_color wins when that pointer is set; otherwise the foreground colour
// is used. The top byte is cleared so that LoadEdited can set its own alpha.
uint32_t edited_colour() {
  return (colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color) & 0xFFFFFF;
}

gCPoint rounded(const CColorMixTabletPoint& s) { return {RoundReal(s.x), RoundReal(s.y)}; }

// Entries 0..49 as given, entry 99 - i mirroring entry i.
void mirror(MixProfile& p) {
  for (int i = 0; i < kMixWells / 2; ++i) p[size_t(kLastWell - i)] = p[size_t(i)];
}

// Falls from 0.7 at the edge, closing 40% of the gap to 0.05 with each well: 0.7, 0.44, 0.284 and
// so on. PickUp uses one minus this value, so the outer wells take up less paint than the middle
// ones.
void fill_pick_up(MixProfile& p) {
  p[0] = 0.7f;
  for (int i = 0; i <= 29; ++i) p[size_t(i + 1)] = p[size_t(i)] + (0.05f - p[size_t(i)]) * 0.4f;
  for (int i = 31; i < kMixWells / 2; ++i) p[size_t(i)] = 0.05f;
  mirror(p);
}

}  // namespace

void FillPaintProfiles(MixProfile& deposit, MixProfile& pick_up) {
  fill_pick_up(pick_up);
  // The deposit follows Gauss over the outer 12 wells and is full from there to the middle.
  // ApplyWith multiplies the paint by it, which softens the sides of the stroke.
  for (int i = 0; i < kMixWells / 2; ++i) deposit[size_t(i)] = i < 12 ? Gauss(1 - float(i) / 12) : 1.0f;
  mirror(deposit);
}

void FillSmearProfiles(MixProfile& deposit, MixProfile& pick_up) {
  fill_pick_up(pick_up);
  deposit[0] = 0;
  // Each well closes a fifth of the gap to 1: 0, 0.2, 0.36, 0.488 and so on. The outermost wells
  // deposit nothing.
  for (int i = 0; i < 20; ++i) deposit[size_t(i + 1)] = deposit[size_t(i)] + (1 - deposit[size_t(i)]) * 0.2f;
  for (int i = 21; i < kMixWells / 2; ++i) deposit[size_t(i)] = 1.0f;
  mirror(deposit);
}

CColorMixOilPaint::CColorMixOilPaint() { tool_number = kMixPaint; }

unsigned char CColorMixOilPaint::SetupTool() {
  FillPaintProfiles(deposit_profile, pick_up_profile);
  return kMixOk;
}

void CColorMixOilPaint::ResetState() {
  CColorMixToolBase::ResetState();
  wells = amounts = saved_wells = saved_amounts = MixWells{};
  noise_position = 0;
  first_dab_point = CColorMixTabletPoint();
  phase = kStandingDab;
  standing_dab = false;
}

void CColorMixOilPaint::LoadEdited() {
  const uint32_t colour = 0xFF000000 | edited_colour();
  wells.fill(colour);
  amounts.fill(kFullAmount);
}

// Loads the wells, then either starts with a moving dab, when the tool was already travelling
// towards the press, or lays a standing dab that DoDab takes away again once the stroke moves.
unsigned char CColorMixOilPaint::DoFirstDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s,
                                            gCRect& rect) {
  if (canvas.MixerBrushLoaded()) {
    long count = 0;
    bool reversed = false;
    const uint32_t* from = canvas.GetCanvasWells(count, reversed);
    std::copy_n(from, kMixWells, wells.begin());
    amounts.fill(kFullAmount);
    // The wells were stored in their own order across the brush, so their reversal has to come
    // along with them.
    dab_reversal = reversed;
  } else {
    LoadEdited();
  }
  // ApplyWith blends from the saved load to the present one. Making them equal keeps the previous
  // stroke's paint out of this dab.
  saved_wells = wells, saved_amounts = amounts;
  standing_dab = false;
  const float h = tool_size / 2;
  const gCRPoint p = position(s), d = direction;
  unsigned char result;
  if (TurnTest() >= 1.4142f && (p - position(previous_sample)).Length() > h) {
    const gCRPoint q = position(previous_sample);
    rear_a = EdgeA(q) - d * tool_size;
    rear_b = EdgeB(q) - d * tool_size;
    // DoDab and DoLastDab both test this count, so the moving start is entered as a dab of its
    // own.
    ++dab_count;
    phase = kFirstMovingDab;
    result = StartQuad(canvas, EdgeA(p), EdgeB(p), rect);
  } else {
    rear_a = EdgeA(p), rear_b = EdgeB(p);
    // The front edge is worked out from rear_a and rear_b before the next line moves them back.
    // With a size of 24 the two edges lie 6 pixels ahead of the point and 6 behind it.
    const gCRPoint front_a = rear_a + dab_direction * (h / 2), front_b = rear_b + dab_direction * (h / 2);
    rear_a -= d * (h / 2), rear_b -= d * (h / 2);
    // A square wide enough for the tool at any angle: a size of 24 gives 35, while the diagonal of
    // a 24-pixel square is about 34.
    const long k = RoundReal(tool_size * 1.42f + 1);
    gCRect area(0, 0, k, k);
    area.SetCentrePoint(rounded(s));
    first_dab_point = s;
    result = ProtectArea(canvas, area, false);
    if (result == kMixOk) {
      // Set only once the pixels under the dab have been kept, because DoDab relies on it to
      // decide whether there is anything to put back.
      standing_dab = true;
      phase = kStandingDab;
      result = StartQuad(canvas, front_a, front_b, rect);
      // Reports the whole kept square as changed, not just the quad's own extent.
      rect = area;
    }
  }
  // Moves on through the noise so that later dabs get different rough ends; a size of 24 advances
  // it by 60000.
  noise_position += (unsigned long)RoundReal(h * 5000);
  return result;
}

// Lays one dab of a moving stroke. Paint is picked up from the canvas before the quad is drawn, so
// that the dab does not take up what it has just laid.
unsigned char CColorMixOilPaint::DoDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s, gCRect& rect) {
  phase = kOrdinaryDab;
  const long k = RoundReal(tool_size * 1.42f + 1);
  gCRect area(0, 0, k, k);
  const float h = tool_size / 2;
  const gCRPoint p = position(s), d = direction;
  const bool first = dab_count == 1;
  if (first) {
    phase = kFirstMovingDab;
    // The standing dab was centred on first_dab_point, so the restored square has to be centred
    // there as well.
    area.SetCentrePoint(rounded(first_dab_point));
    // Takes away the standing first dab; a stroke that laid none has nothing kept to put back.
    if (standing_dab) {
      // Must happen before any quad is drawn, since putting the old pixels back would wipe out the
      // new paint.
      if (unsigned char r = ProtectArea(canvas, area, true)) return r;
      standing_dab = false;
    }
    rear_a = EdgeA(p) - d * tool_size;
    rear_b = EdgeB(p) - d * tool_size;
    previous_direction = direction;
  }
  bool reversed = false;
  if (TurnTest() < 1.42f) {
    reversed = true;
    // From here PickUp fills the wells from the other end and ApplyWith reads v as 1 - v, so the
    // load is turned over across the brush for the new direction.
    dab_reversal = !dab_reversal;
    phase = kReversedDab;
    rear_a = EdgeA(p) - d * h;
    rear_b = EdgeB(p) - d * h;
    SampleCanvasPaint(canvas, EdgeA(p), EdgeB(p));
    FilterWells();
    StartQuad(canvas, EdgeA(p), EdgeB(p), rect);
    if (first) rect |= area;
    // `rect` is handed to StartQuad again below, so the extent of this extra quad is kept in
    // `area` and joined back in afterwards.
    area = rect;
  }
  SampleCanvasPaint(canvas, EdgeA(p), EdgeB(p));
  FilterWells();
  StartQuad(canvas, EdgeA(p), EdgeB(p), rect);
  if (first || reversed) rect |= area;
  // The noise advances with pressure and distance: a pressure of 1 and a move of 10 pixels add
  // 5500.
  noise_position += (unsigned long)RoundReal(
      500 * s.pressure + 500 * (position(last_sample) - position(previous_sample)).Length());
  return kMixOk;
}

// Closes a stroke with a dab reaching half the tool size past the last point. With no dab counted
// nothing is drawn, but the wells are still handed over when brush loading is on.
unsigned char CColorMixOilPaint::DoLastDab(CColorMixCanvas& canvas, const CColorMixTabletPoint& s,
                                           gCRect& rect) {
  if (dab_count >= 1) {
    phase = kLastDab;
    const float h = tool_size / 2;
    const gCRPoint p = position(s), d = direction;
    const gCRPoint front_a = EdgeA(p) + d * h, front_b = EdgeB(p) + d * h;
    if (TurnTest() < 1.4142f) {
      // The rear edge belongs to the old direction. Its ends are exchanged together with the
      // reversal so that both agree with the front edge.
      std::swap(rear_a, rear_b);
      dab_reversal = !dab_reversal;
    }
    StartQuad(canvas, front_a, front_b, rect);
    noise_position += (unsigned long)RoundReal(
        100 * s.pressure + 100 * (position(last_sample) - position(previous_sample)).Length());
  }
  if (canvas.IsMixerBrushLoading()) canvas.SetCanvasWells(wells.data(), dab_reversal, direction);
  return kMixOk;
}

// Smooths the wells across the brush, weighting each colour by its alpha, with the two neighbours
// at half weight. Alphas of 200, 100 and 200 give weights of 100 each and a new alpha of 150. The
// amounts are not smoothed.
void CColorMixOilPaint::FilterWells() {
  // A copy, so that each well is mixed from unfiltered neighbours and not from results of this
  // same pass.
  const MixWells before = wells;
  auto alpha = [](uint32_t p) { return long(p >> 24); };
  for (int i = 0; i < kMixWells; ++i) {
    // An end well stands in for its own missing neighbour.
    const uint32_t prev = before[size_t(std::max(i - 1, 0))], cur = before[size_t(i)],
                   next = before[size_t(std::min(i + 1, kLastWell))];
    long wp = alpha(prev) >> 1, wc = alpha(cur), wn = alpha(next) >> 1;
    // Weights of at least 1 keep the sum from being zero. Three empty wells therefore give a sum
    // of 3 and an alpha of 1.
    if (wp == 0) wp = 1;
    if (wc == 0) wc = 1;
    if (wn == 0) wn = 1;
    const long sum = wp + wc + wn;
    uint32_t out = uint32_t((sum >> 1) & 0xFF) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      const long c = (wp * long((prev >> shift) & 255) + wc * long((cur >> shift) & 255) +
                      wn * long((next >> shift) & 255)) /
                     sum;
      out |= uint32_t(c) << shift;
    }
    wells[size_t(i)] = out;
  }
}

// Walks the edge from a to b about a pixel at a time and lets each well take paint from the pixel
// beneath it. Each step serves the wells up to its share of the 100, so on an edge of 25 pixels
// about four wells share a pixel.
void CColorMixOilPaint::PickUp(CColorMixCanvas& canvas, gCRPoint a, gCRPoint b, const PickUpRule& rule) {
  // Kept before the length test, so that even when nothing is picked up ApplyWith finds the load
  // as it was before this call.
  saved_wells = wells, saved_amounts = amounts;
  const float length = (b - a).Length();
  if (length < 0.00001f) return;
  const float k = (500 * length + 20000) * (1 + last_sample.pressure) + 150;
  long next = 0;
  for (float t = 0; t <= 1; t += 1 / length) {
    const long upto = RoundReal(100 * t) - 1;
    const gCRPoint q = a + (b - a) * t;
    const long x = RoundReal(q.x), y = RoundReal(q.y);
    const bool inside = x >= 0 && y >= 0 && x < canvas.Width() && y < canvas.Height();
    for (long j = next; inside && j <= upto && j < kMixWells; ++j) {
      const size_t w = size_t(dab_reversal ? kLastWell - j : j);
      const uint32_t pixel = canvas.Row(y)[x];
      // Brings the pixel's alpha to the scale of the amounts: 255 becomes 2490.
      const long m = long(((pixel >> 24) * 20000) >> 11);
      const float n =
          rule.noisy ? float(noise.SNoise(long(noise_position), RoundReal(float(w) * k))) / 65535 : 1.0f;
      const float r = 1 - (*pick_up)[w];
      const long have = long(amounts[w]);
      long taken;
      // The well holds at least as much as the pixel. It takes some colour but loses paint, never
      // going below zero. A full middle well over an opaque pixel, with `rich` 10 and n at 1,
      // takes 20000 * 0.95 * 10 / 2490, an alpha of 76. A bare pixel gives nothing, which also
      // avoids dividing by zero.
      if (m <= have) {
        taken = m == 0 ? 0 : std::min(RoundReal(float(have) * r * rule.rich * n / float(m)), rule.rich_cap);
        amounts[w] = uint32_t(std::max(have - (rule.noisy ? RoundReal(n * 200) : 100L), 0L));
      } else {
        // The pixel holds more, so the well gains up to a quarter of the difference. An empty
        // middle well over an opaque pixel, with n at 1, rises to 591. Here m is above `have` and
        // so cannot be zero.
        const long more = std::min(have + RoundReal(r * 0.25f * n * float(m - have)), long(kFullAmount));
        amounts[w] = uint32_t(more);
        taken = std::min(RoundReal(float(more) * r * rule.poor * n / float(m)), rule.poor_cap);
      }
      wells[w] = gPixelAlphaBlend((pixel & 0xFFFFFF) | uint32_t(taken) << 24, wells[w]);
    }
    // Advances for pixels off the pad as well, so their wells keep their load instead of being
    // filled from the next pixel inside.
    next = std::max(next, upto + 1);
  }
}

void CColorMixOilPaint::SampleCanvasPaint(CColorMixCanvas& canvas, gCRPoint a, gCRPoint b) {
  PickUp(canvas, a, b, {true, 10, 128, 30, 158});
}

void CColorMixOilPaint::ApplyPaint(CColorMixCanvas&, uint32_t* pixel, gCRPoint uv, float width, long, long,
                                   float coverage) {
  ApplyWith(pixel, uv, width, coverage, {10000, 400000, 65535});
}

// Paints one pixel from the wells. u runs along the dab and v across the brush; alpha comes from
// the wells' load, the deposit profile and the coverage, and is then cut down at rough ends and
// when the wells run dry.
void CColorMixOilPaint::ApplyWith(uint32_t* pixel, gCRPoint uv, float width, float coverage,
                                  const Mixing& mixing) {
  const float u = uv.x, v = uv.y;
  float t = dab_reversal ? 1 - v : v;
  if (phase == kFirstMovingDab || phase == kLastDab) {
    // Where Gauss is below 1 this pushes t away from the middle, so the dab narrows towards its
    // end and pixels mapped outside 0 to 1 get no paint.
    t = (t - 0.5f) / Gauss(phase == kLastDab ? u : 1 - u) + 0.5f;
    if (t < 0 || t > 1) return;
  }
  // The wells under the pixel: a footprint of 100 / width wells around 99t.
  const float centre = 99 * t, f = 100 / width;
  // At a width of 24 and t of 0.5 the footprint runs from 47.42 to 51.58. Wells 48 to 50 count
  // whole, and wells 47 and 51 count 0.58 each, which adds up to the 4.17 wells of f.
  float lo = centre - f / 2, hi = centre + f / 2;
  long i0, i1;
  if (lo < 0) lo = 0, i0 = 1;
  else i0 = RoundReal(lo + 0.5f);
  if (hi > 99) hi = 99, i1 = 99;
  else i1 = RoundReal(hi - 0.5f);
  const long first = std::max(i0 - 1, 0L);
  const float w0 = 1 - (lo - float(i0 - 1)), w1 = hi - float(i1);
  float deposit_sum = 0;
  struct Sums {
    long alpha = 0;
    long c[3] = {0, 0, 0};
    long amount = 0;
    float end_amount = 0;
  } now, kept;
  auto add = [](Sums& s, uint32_t well, uint32_t amount, float weight, bool end) {
    // The colours are summed by alpha, so an empty well adds no colour. The sums are divided by
    // the total alpha further down.
    const long a = end ? RoundReal(float(well >> 24) * weight) : long(well >> 24);
    s.alpha += a;
    for (int ch = 0; ch < 3; ++ch) s.c[ch] += a * long((well >> (16 - 8 * ch)) & 255);
    if (end) s.end_amount += float(amount) * weight;
    else s.amount += long(amount);
  };
  auto add_well = [&](long i, float weight, bool end) {
    deposit_sum += (*deposit)[size_t(i)] * weight;
    add(now, wells[size_t(i)], amounts[size_t(i)], weight, end);
    add(kept, saved_wells[size_t(i)], saved_amounts[size_t(i)], weight, end);
  };
  add_well(first, w0, true);
  for (long i = i0; i < i1; ++i) add_well(i, 1, false);
  add_well(i1, w1, true);
  // The partial end wells are added up as fractions and rounded once, so that small shares are not
  // lost one by one.
  now.amount += RoundReal(now.end_amount);
  kept.amount += RoundReal(kept.end_amount);
  // Along the dab the new load takes over from the one before the pick-up.
  float wn = u, wk = 1 - u;
  // When one load has no paint the other takes the full weight, so the dab does not fade towards
  // an empty load. If both are empty, alpha comes to 0 and the pixel is left alone.
  if (now.alpha == 0) wn = 0, wk = 1;
  if (kept.alpha == 0) wn = 1, wk = 0;
  // The sums span about 100 / width wells, so multiplying by g makes an average. It is applied
  // twice below, once for the deposit and once for the alpha.
  const float g = width / 100;
  long alpha = RoundReal(g * deposit_sum * (float(now.alpha) * wn + float(kept.alpha) * wk) * g * coverage);
  long channel[3];
  for (int ch = 0; ch < 3; ++ch) {
    const float a = now.alpha ? float(now.c[ch]) / float(now.alpha) * wn : 0;
    const float b = kept.alpha ? float(kept.c[ch]) / float(kept.alpha) * wk : 0;
    channel[ch] = std::clamp(RoundReal(a + b), 0L, 255L);
  }
  alpha = std::clamp(alpha, 0L, 255L);
  if (alpha == 0) return;
  // Rough ends of the paint.
  const long n0 = long(noise_position);
  // A standing dab is rough all round, so its edge depends on both u and v. Up to 0.3 the paint is
  // gone, and from there to 0.63 it ramps up: an e of 0.465 leaves half the alpha.
  if (phase == kStandingDab) {
    const float k = width * 20000 + 800000;
    const float n = float(noise.SNoise(n0 + RoundReal(k * u * 0.5f), RoundReal(k * v)));
    const float e = Gauss(u - 0.5f) * Gauss(v - 0.5f) + n / mixing.noise_scale * 0.3f * 0.8f;
    if (e <= 0.3f) alpha = 0;
    else if (e < 0.63f) alpha = RoundReal(float(alpha) * (e - 0.3f) / 0.32999998f);
  } else if (phase != kOrdinaryDab) {
    const float k = width * mixing.edge_k + mixing.edge_k0;
    const float n = float(noise.SNoise(n0 + RoundReal(k * u * 0.0001f), RoundReal((2 * v - 1) * k)));
    const float e = Gauss(phase == kLastDab ? u : 1 - u) + n / mixing.noise_scale * 0.5f * 0.95f;
    if (e <= 0.5f) alpha = 0;
    else if (e < 0.73f) alpha = RoundReal(float(alpha) * (e - 0.5f) / 0.23000002f);
  }
  // Running dry.
  const long m = RoundReal(g * (float(now.amount) * wn + float(kept.amount) * wk));
  // Below an average amount of 1000 the paint thins out in proportion: an amount of 500 turns an
  // alpha of 200 into 100.
  if (m <= 999) alpha = alpha * std::max(m, 0L) / 1000;
  if (alpha <= 0) return;
  *pixel = gPixelAlphaBlend(
      uint32_t(alpha) << 24 | uint32_t(channel[0]) << 16 | uint32_t(channel[1]) << 8 | uint32_t(channel[2]),
      *pixel);
}

CColorMixSmearTool::CColorMixSmearTool() {
  tool_number = kMixSmear;
  // Points the inherited code at this tool's own tables, so PickUp and ApplyWith work unchanged
  // with the smear profiles that SetupTool fills.
  deposit = &smear_deposit;
  pick_up = &smear_pick_up;
}

unsigned char CColorMixSmearTool::SetupTool() {
  FillSmearProfiles(smear_deposit, smear_pick_up);
  return kMixOk;
}

// Empties the load and paints nothing, so the first colour comes from the canvas in the next dab.
// `rect` is left untouched.
unsigned char CColorMixSmearTool::DoFirstDab(CColorMixCanvas& canvas, const CColorMixTabletPoint&, gCRect&) {
  wells.fill(0), amounts.fill(0), saved_wells.fill(0), saved_amounts.fill(0);
  // Tells DoDab that there is no standing dab to take away, so the small area kept below is not
  // put back by it.
  standing_dab = false;
  return ProtectArea(canvas, gCRect(0, 0, 32, 10), false);
}

void CColorMixSmearTool::SampleCanvasPaint(CColorMixCanvas& canvas, gCRPoint a, gCRPoint b) {
  // Without noise n stays 1, so the pick-up is even across the brush and a well richer than its
  // pixel loses a fixed 100 each time.
  PickUp(canvas, a, b, {false, 20, 188, 45, 208});
}

void CColorMixSmearTool::ApplyPaint(CColorMixCanvas&, uint32_t* pixel, gCRPoint uv, float width, long, long,
                                    float coverage) {
  // Each value is larger than the paint tool's. A larger noise_scale divides the noise further, so
  // the ends of a smear come out less ragged.
  ApplyWith(pixel, uv, width, coverage, {100000, 4000000, 1048575});
}
