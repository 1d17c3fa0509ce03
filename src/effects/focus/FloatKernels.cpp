// The float kernels' line buffers, their [1 2 1] passes, soften and high pass, with progress
// mapped onto 0 .. 1 through the module's own state.
#include <algorithm>
#include <cstdlib>

#include "effects/core/EffectsState.h"
#include "effects/focus/FloatDatabase.h"

namespace {

effects::EffectsState::PassProgress& progress_state() { return effects::effects_state().float_progress; }

inline uint32_t* Words(float* p) { return reinterpret_cast<uint32_t*>(p); }

// d[i] = ((2 s[i] + s[i - r]) + s[i + r]) / 4 with the line's ends repeated.
void FilterLine(const float* s, float* d, long n, long r) {
  // The two cut points keep the middle loop free of bounds tests. With n = 5 and r = 2, head is 2
  // and tail 3: items 0 and 1 take the first value on their left, item 2 has both neighbours,
  // items 3 and 4 take the last value on their right. When r reaches n, head and tail both become
  // n and the first loop does the whole line, so both ends are read as repeats. The line must hold
  // at least one value, as s[0] is read at once.
  const long head = std::min(r, n), tail = std::max(head, n - r);
  const float first = s[0], last = s[n - 1];
  for (long i = 0; i < head; ++i) d[i] = ((2 * s[i] + first) + (i + r < n ? s[i + r] : last)) * 0.25f;
  for (long i = head; i < tail; ++i) d[i] = ((2 * s[i] + s[i - r]) + s[i + r]) * 0.25f;
  for (long i = tail; i < n; ++i) d[i] = ((2 * s[i] + (i >= r ? s[i - r] : first)) + last) * 0.25f;
}

}  // namespace

CFloatDatabase::~CFloatDatabase() { Release(); }

// The buffers come from the module's row_allocator but go back through std::free, so that
// allocator has to hand out memory std::free accepts. Setting the pointers to null lets Init and
// the destructor call this again without a double free, and tells Pass that there is nothing to
// work with.
void CFloatDatabase::Release() {
  for (float** p : {&fLine0, &fLine1, &fAbove, &fBelow}) {
    std::free(*p);
    *p = nullptr;
  }
}

// Old buffers go first, so one object can run several times without leaking. On failure the
// target, scratch and rectangle stay set but the four buffers are null.
bool CFloatDatabase::Init(picture_database target, picture_database scratch, const Rect& rect) {
  Release();
  fTarget = target;
  fScratch = scratch;
  fRect = rect;
  // The two line buffers take the longer side of the rectangle, the two neighbour rows only its
  // width.
  const long n = std::max<long>(rect.right - rect.left, rect.bottom - rect.top);
  auto alloc = effects::effects_state().row_allocator;
  if (n <= 0 || !alloc) return false;
  fLine0 = static_cast<float*>(alloc(size_t(n) * sizeof(float)));
  fLine1 = static_cast<float*>(alloc(size_t(n) * sizeof(float)));
  // A rectangle with height but no width still passes the test on n, so the width is raised to 1
  // to keep the request above zero bytes.
  const long w = std::max<long>(rect.right - rect.left, 1);
  fAbove = static_cast<float*>(alloc(size_t(w) * sizeof(float)));
  fBelow = static_cast<float*>(alloc(size_t(w) * sizeof(float)));
  if (!fLine0 || !fLine1 || !fAbove || !fBelow) {
    Release();
    return false;
  }
  return true;
}

// Maps a stage's own 0 .. 1 onto its share of the whole run. With a step of 1/3 and an offset of
// 1/3, a fraction of 0.5 is reported as 0.5 overall. A null frac_proc means no reports.
void CFloatDatabase::FracProc2(float fraction) {
  const auto& p = progress_state();
  if (p.frac_proc) p.frac_proc(fraction * p.step_factor + p.offset);
}

// One [1 2 1] pass in both directions at distance r. The vertical sweep reads the target and
// writes the scratch, the horizontal one reads the scratch and writes back, so neither reads a row
// it has already changed.
void CFloatDatabase::Pass(long r, bool interpolated, float weight, FracProcPtr progress) {
  if (!fLine0 || !fLine1 || !fTarget.valid() || !fScratch.valid()) return;
  const long w = fRect.right - fRect.left, h = fRect.bottom - fRect.top;
  const float lines = float(w + h);
  // The vertical sweep runs along rows, each with the rows r above and below it (the rectangle's
  // first and last repeated): the sums of a sweep down the columns, read the way the store lies.
  for (long i = 0; i < h; ++i) {
    const short y = short(fRect.top + i);
    fTarget->pb_get(y, fRect.left, int(w), Words(fLine0));
    fTarget->pb_get(short(fRect.top + std::max(i - r, 0L)), fRect.left, int(w), Words(fAbove));
    fTarget->pb_get(short(fRect.top + std::min(i + r, h - 1)), fRect.left, int(w), Words(fBelow));
    for (long x = 0; x < w; ++x) fLine1[x] = ((2 * fLine0[x] + fAbove[x]) + fBelow[x]) * 0.25f;
    fScratch->pb_put(y, fRect.left, int(w), Words(fLine1));
    // Rows of the first sweep are scaled to count w units and those of the second h. For 200 by
    // 100, row 50 reports 100/300 and the second sweep starts at 200/300.
    if (progress) progress(float(i * w / h) / lines);
  }
  for (short y = fRect.top; y < fRect.bottom; ++y) {
    fScratch->pb_get(y, fRect.left, int(w), Words(fLine0));
    FilterLine(fLine0, fLine1, w, r);
    if (interpolated) {
      // The target's row still holds the value from before this pass, because it is overwritten
      // only by the put below. fLine0 can be reused since FilterLine has finished with it.
      fTarget->pb_get(y, fRect.left, int(w), Words(fLine0));
      for (long i = 0; i < w; ++i) fLine1[i] = fLine0[i] + (fLine1[i] - fLine0[i]) * weight;
    }
    fTarget->pb_put(y, fRect.left, int(w), Words(fLine1));
    if (progress) progress(float(w + (y - fRect.top)) / lines);
  }
}

void CFloatDatabase::SoftenConvolution(long r, FracProcPtr progress) { Pass(r, false, 0, progress); }

void CFloatDatabase::InterpolatedSoftenConvolution(long r, float weight, FracProcPtr progress) {
  Pass(r, true, weight, progress);
}

// Shared start of Soften and Highpass. `stages` counts the steps beyond the plan's full passes: 1
// for Soften (the weighted pass), 3 for Highpass (the copy, the weighted pass, the final mix).
// With three passes the step is thus 1/4 or 1/6. A false return, as for radius 0, leaves the
// picture untouched.
bool CFloatDatabase::Begin(picture_database target, picture_database scratch, const Rect& rect, float radius,
                           FracProcPtr progress, short stages, SoftenPlan& plan) {
  if (!Init(target, scratch, rect) || !target.valid() || !scratch.valid()) return false;
  if (radius == 0) return false;
  if (!make_soften_plan(radius, rect.right - rect.left, rect.bottom - rect.top, plan)) return false;
  auto& p = progress_state();
  p.offset = 0;
  p.frac_proc = progress;
  p.step_factor = 1.0f / float(plan.passes + stages);
  return true;
}

// The distance doubles from pass to pass: a plan of 3 passes runs at 1, 2 and 4, then the weighted
// pass at 8. The offset moves on after the full passes but not after the weighted one, so a caller
// with more stages advances it itself.
void CFloatDatabase::RunPlan(const SoftenPlan& plan) {
  for (short k = 0; k < plan.passes; ++k) {
    SoftenConvolution(1L << k, FracProc2);
    progress_state().offset += progress_state().step_factor;
  }
  // A last pass of weight 0 would give back every value as it is.
  if (plan.weight != 0) InterpolatedSoftenConvolution(1L << plan.passes, plan.weight, FracProc2);
}

void CFloatDatabase::Soften(picture_database target, picture_database scratch, const Rect& rect, float radius,
                            FracProcPtr progress) {
  SoftenPlan plan;
  if (Begin(target, scratch, rect, radius, progress, 1, plan)) RunPlan(plan);
}

// The blur overwrites the target and uses both line buffers, so the original is parked in `saved`
// first.
void CFloatDatabase::Highpass(picture_database target, picture_database scratch, picture_database saved,
                              const Rect& rect, float radius, float amount, FracProcPtr progress) {
  SoftenPlan plan;
  if (!saved.valid() || !Begin(target, scratch, rect, radius, progress, 3, plan)) return;
  auto& p = progress_state();
  const long w = fRect.right - fRect.left, h = fRect.bottom - fRect.top;
  for (short y = fRect.top; y < fRect.bottom; ++y) {
    fTarget->pb_get(y, fRect.left, int(w), Words(fLine0));
    saved->pb_put(y, fRect.left, int(w), Words(fLine0));
    FracProc2(float(y - fRect.top) / float(h));
  }
  p.offset += p.step_factor;
  RunPlan(plan);
  p.offset += p.step_factor;
  for (short y = fRect.top; y < fRect.bottom; ++y) {
    fTarget->pb_get(y, fRect.left, int(w), Words(fLine0));
    saved->pb_get(y, fRect.left, int(w), Words(fLine1));
    // With amount 1 this is original minus blurred plus 0.5: an original of 0.7 over a blur of 0.6
    // gives 0.6, and a flat area gives 0.5. With amount 0 the original comes back.
    for (long i = 0; i < w; ++i) fLine0[i] = (0.5f - fLine0[i]) * amount + fLine1[i];
    fTarget->pb_put(y, fRect.left, int(w), Words(fLine0));
    FracProc2(float(y - fRect.top) / float(h));
  }
}
