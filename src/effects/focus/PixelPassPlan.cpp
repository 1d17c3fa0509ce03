// The operations of the pixel kernels: the line buffers, the pass plan that turns a radius into
// whole passes at doubling spacing and a weighted last one, and soften, high pass and sharpen
// built on it, with their progress mapped onto 0 .. 1 for the caller.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/core/EffectsState.h"
#include "effects/focus/PixelDatabase.h"
#include "effects/focus/SoftenPlan.h"
#include "picture/model/Picture.h"

// These are references into the shared effects state, so all instances use one progress mapping
// and a second run started inside the first would disturb it.
CPixelDatabase::FracProcPtr& CPixelDatabase::fWkFracProc = effects::effects_state().pass_progress.frac_proc;
float& CPixelDatabase::fWkStepFactor = effects::effects_state().pass_progress.step_factor;
float& CPixelDatabase::fWkOffset = effects::effects_state().pass_progress.offset;

namespace {

using Kind = CPixelDatabase::Kind;

uint8_t Clamp255(int v) { return uint8_t(std::clamp(v, 0, 255)); }

}  // namespace

CPixelDatabase::~CPixelDatabase() { Release(); }

// Pointers and capacity are reset together, so a second call, or the destructor after a failed
// allocation, is harmless.
void CPixelDatabase::Release() {
  std::free(fLine0);
  std::free(fLine1);
  fLine0 = fLine1 = nullptr;
  fCapacity = 0;
}

// Capacity is in pixels per buffer and only grows. Growing frees the old buffers first and does
// not copy them, so nothing in the lines may be needed across this call. On failure neither buffer
// is kept.
bool CPixelDatabase::AssureBuffers(long n) {
  if (fCapacity >= n && fLine0 && fLine1) return true;
  Release();
  if (n <= 0) return false;
  fLine0 = static_cast<uint32_t*>(std::malloc(size_t(n) * sizeof(uint32_t)));
  fLine1 = static_cast<uint32_t*>(std::malloc(size_t(n) * sizeof(uint32_t)));
  if (!fLine0 || !fLine1) {
    Release();
    return false;
  }
  fCapacity = n;
  return true;
}

bool CPixelDatabase::Init(picture* pic, picture_database target, picture_database scratch, const Rect& rect) {
  fPicture = pic;
  fTarget = target;
  fScratch = scratch;
  fRect = rect;
  const long w = rect.right - rect.left, h = rect.bottom - rect.top;
  // The 200 spare pixels hold a band of up to 100 on each side, enough for spacings up to 64;
  // Start enlarges the buffers for wider ones.
  return AssureBuffers(std::max(w, h) + 200);
}

// A margin of a quarter more than the radius, rounded down, plus one: radius 4 gives 6 and radius
// 3 gives 4. Zero needs no margin.
short CPixelDatabase::SoftenSidebearing(float radius) {
  if (radius == 0) return 0;
  const double sum = double(radius) + double(radius) * 0.25;
  return short(std::floor(float(sum)) + 1);
}

// Passes report their own 0 .. 1, which is scaled to one stage and shifted by the stages already
// finished. With three stages, halfway through the second is 0.5 / 3 + 1 / 3 = 0.5. A caller
// without a progress routine is handled here, since the passes are always given this function.
void CPixelDatabase::FracProc(float fraction) {
  if (fWkFracProc) fWkFracProc(fraction * fWkStepFactor + fWkOffset);
}

// The plan depends on the size of the rectangle as well as the radius, so Init has to set fRect
// first.
bool CPixelDatabase::MakePlan(float radius, Plan& plan) const {
  return make_soften_plan(radius, fRect.right - fRect.left, fRect.bottom - fRect.top, plan);
}

// The spacing doubles from pass to pass and the last one is blended in by the plan's weight. Three
// passes run at 1, 2 and 4 in full, then at 8 by weight. Each pass reads what the previous one
// left in the target, so their order matters.
bool CPixelDatabase::RunPlan(Kind kind, const Plan& plan, bool alpha, bool stepAfterLast) {
  for (short k = 0; k < plan.passes; ++k) {
    if (!Pass(kind, 1L << k, false, 0, FracProc, alpha)) return false;
    fWkOffset += fWkStepFactor;
  }
  if (!Pass(kind, 1L << plan.passes, true, plan.weight, FracProc, alpha)) return false;
  // Needed only when another stage follows, as the row combination does after the blur in high
  // pass and sharpen.
  if (stepAfterLast) fWkOffset += fWkStepFactor;
  return true;
}

// Done means a radius of 0: the caller reports success and no pixel is touched. Fail means nothing
// has been written. Only Go sets up the progress mapping, so the other two leave the shared state
// as it was.
CPixelDatabase::Begin CPixelDatabase::Start(Kind kind, picture* pic, picture_database target,
                                            picture_database scratch, const Rect& rect, float radius,
                                            FracProcPtr progress, short stages, Plan& plan) {
  if (!Init(pic, target, scratch, rect)) return Begin::Fail;
  if (radius == 0) return Begin::Done;
  if (!MakePlan(radius, plan)) return Begin::Fail;
  // Buffers for the widest pass now, so that no pass fails after an earlier one has written.
  const long reach = kind == Kind::Colour ? (1L << plan.passes) : 0;
  // The last pass has the widest spacing, so its band decides the size: five full passes end at
  // spacing 32 and need 64 extra pixels.
  if (!AssureBuffers(std::max<long>(rect.right - rect.left, rect.bottom - rect.top) + 2 * reach))
    return Begin::Fail;
  fWkOffset = 0;
  fWkFracProc = progress;
  // `stages` counts what comes on top of the full passes. Softening adds 1, the weighted pass;
  // high pass and sharpen add 3: the copy, the weighted pass and the combination.
  fWkStepFactor = 1.0f / float(plan.passes + stages);
  return Begin::Go;
}

bool CPixelDatabase::SoftenFamily(Kind kind, picture* pic, picture_database target, picture_database scratch,
                                  const Rect& rect, float radius, FracProcPtr progress, bool alpha) {
  Plan plan;
  const Begin b = Start(kind, pic, target, scratch, rect, radius, progress, 1, plan);
  if (b != Begin::Go) return b == Begin::Done;
  return RunPlan(kind, plan, alpha, false);
}

bool CPixelDatabase::Soften(picture* pic, picture_database target, picture_database scratch, const Rect& rect,
                            float radius, FracProcPtr progress, bool alpha) {
  return SoftenFamily(Kind::Colour, pic, target, scratch, rect, radius, progress, alpha);
}

bool CPixelDatabase::SoftenUserMask(picture* pic, picture_database target, picture_database scratch,
                                    const Rect& rect, float radius, FracProcPtr progress) {
  return SoftenFamily(Kind::UserMask, pic, target, scratch, rect, radius, progress, false);
}

bool CPixelDatabase::SoftenAlpha(picture* pic, picture_database target, picture_database scratch,
                                 const Rect& rect, float radius, FracProcPtr progress) {
  return SoftenFamily(Kind::Alpha, pic, target, scratch, rect, radius, progress, false);
}

// Colour is weighted by coverage here, so clear pixels do not bleed their colour into the covered
// ones.
bool CPixelDatabase::MaskedSoften(picture* pic, picture_database target, picture_database scratch,
                                  const Rect& rect, float radius, FracProcPtr progress) {
  return SoftenFamily(Kind::Masked, pic, target, scratch, rect, radius, progress, false);
}

// Keeps the unblurred pixels, so it has to run before the first pass overwrites the target. It
// fails only for an invalid store.
bool CPixelDatabase::CopyToSaved(Kind kind, picture_database saved) {
  if (!saved.valid()) return false;
  const long h = fRect.bottom - fRect.top;
  for (short y = fRect.top; y < fRect.bottom; ++y) {
    ReadTargetRow(kind, fTarget, y, fLine0);
    WriteTargetRow(kind, saved, y, fLine0);
    FracProc(float(y - fRect.top) / float(h));
  }
  fWkOffset += fWkStepFactor;
  return true;
}

// The target now holds the blur and `saved` the original. Each pair goes to combine as (kept,
// blurred, out), and the result replaces the blur in the target. Both line buffers are in use
// here, so combine must not run a pass.
template <typename Combine>
bool CPixelDatabase::CombineRows(Kind kind, picture_database saved, Combine combine) {
  const long h = fRect.bottom - fRect.top, w = fRect.right - fRect.left;
  for (short y = fRect.top; y < fRect.bottom; ++y) {
    ReadTargetRow(kind, fTarget, y, fLine0);
    ReadTargetRow(kind, saved, y, fLine1);
    for (long i = 0; i < w; ++i) {
      CPix blurred, kept, out;
      blurred.Put(fLine0[i]);
      kept.Put(fLine1[i]);
      // out starts fresh for each pixel, so combine has to set every channel, including those it
      // means to leave alone.
      combine(kept, blurred, out);
      fLine0[i] = out.Get();
    }
    WriteTargetRow(kind, fTarget, y, fLine0);
    FracProc(float(y - fRect.top) / float(h));
  }
  return true;
}

template <typename Combine>
bool CPixelDatabase::HighpassFamily(Kind kind, picture* pic, picture_database target,
                                    picture_database scratch, picture_database saved, const Rect& rect,
                                    float radius, FracProcPtr progress, bool alpha, Combine combine) {
  Plan plan;
  const Begin b = Start(kind, pic, target, scratch, rect, radius, progress, 3, plan);
  if (b != Begin::Go) return b == Begin::Done;
  if (!saved.valid()) return false;
  CopyToSaved(kind, saved);
  if (!RunPlan(kind, plan, alpha, true)) return false;
  return CombineRows(kind, saved, combine);
}

// ---- high pass ---------------------------------------------------------------------------------

namespace {

// No difference gives mid grey, 128. Kept 200 over blurred 150 gives 178, and differences beyond
// the range clamp, as 255 over 0 does to 255.
uint8_t HighpassByte(uint8_t kept, uint8_t blurred) { return Clamp255(int(kept) - int(blurred) + 128); }

}  // namespace

bool CPixelDatabase::Highpass(picture* pic, picture_database target, picture_database scratch,
                              picture_database saved, const Rect& rect, float radius, FracProcPtr progress,
                              bool alpha) {
  return HighpassFamily(Kind::Colour, pic, target, scratch, saved, rect, radius, progress, alpha,
                        [alpha](const CPix& o, const CPix& s, CPix& out) {
                          out.blue = HighpassByte(o.blue, s.blue);
                          out.green = HighpassByte(o.green, s.green);
                          out.red = HighpassByte(o.red, s.red);
                          out.top = alpha ? HighpassByte(o.top, s.top) : o.top;
                        });
}

// The mask value sits in blue; copying the kept pixel first carries its other bytes through.
bool CPixelDatabase::HighpassUserMask(picture* pic, picture_database target, picture_database scratch,
                                      picture_database saved, const Rect& rect, float radius,
                                      FracProcPtr progress) {
  return HighpassFamily(Kind::UserMask, pic, target, scratch, saved, rect, radius, progress, false,
                        [](const CPix& o, const CPix& s, CPix& out) {
                          out = o;
                          out.blue = HighpassByte(o.blue, s.blue);
                        });
}

bool CPixelDatabase::HighpassAlpha(picture* pic, picture_database target, picture_database scratch,
                                   picture_database saved, const Rect& rect, float radius,
                                   FracProcPtr progress) {
  return HighpassFamily(Kind::Alpha, pic, target, scratch, saved, rect, radius, progress, false,
                        [](const CPix& o, const CPix& s, CPix& out) {
                          out = o;
                          out.top = HighpassByte(o.top, s.top);
                        });
}

// ---- sharpen ------------------------------------------------------------------------------------

namespace {

struct Gains {
  int32_t highlight = 0, shadow = 0;  // 16.16
};

// Rounded to the nearest 1/65536, so a gain of 1.5 becomes 98304.
Gains GainsOf(float highlight, float shadow) {
  return Gains{int32_t(std::floor(double(highlight) * 65536.0 + 0.5)),
               int32_t(std::floor(double(shadow) * 65536.0 + 0.5))};
}

// A pixel brighter than its blur is lifted by the highlight gain, and any other is lowered by the
// shadow gain. Kept 150 over blurred 100 at 1.5 gives 225; kept 100 under blurred 150 at 0.5 gives
// 75. The product is 64-bit because gains above about 128 would overflow 32 bits.
uint8_t SharpenByte(uint8_t kept, uint8_t blurred, const Gains& g) {
  const int64_t d = int64_t(kept) - int64_t(blurred);
  const int64_t lift = (d > 0 ? d * g.highlight : d * g.shadow) >> 16;
  return uint8_t(std::clamp<int64_t>(int64_t(kept) + lift, 0, 255));
}

}  // namespace

// The blur runs on all the colours whichever flags are set, so a channel that is switched off must
// be put back from the kept pixel, and the top byte likewise without alpha.
bool CPixelDatabase::Sharpen(picture* pic, picture_database target, picture_database scratch,
                             picture_database saved, const Rect& rect, float radius, float highlight,
                             float shadow, bool red, bool green, bool blue, FracProcPtr progress,
                             bool alpha) {
  const Gains g = GainsOf(highlight, shadow);
  return HighpassFamily(Kind::Colour, pic, target, scratch, saved, rect, radius, progress, alpha,
                        [&](const CPix& o, const CPix& s, CPix& out) {
                          out.blue = blue ? SharpenByte(o.blue, s.blue, g) : o.blue;
                          out.green = green ? SharpenByte(o.green, s.green, g) : o.green;
                          out.red = red ? SharpenByte(o.red, s.red, g) : o.red;
                          out.top = alpha ? SharpenByte(o.top, s.top, g) : o.top;
                        });
}

bool CPixelDatabase::SharpenUserMask(picture* pic, picture_database target, picture_database scratch,
                                     picture_database saved, const Rect& rect, float radius, float highlight,
                                     float shadow, FracProcPtr progress) {
  const Gains g = GainsOf(highlight, shadow);
  return HighpassFamily(Kind::UserMask, pic, target, scratch, saved, rect, radius, progress, false,
                        [&](const CPix& o, const CPix& s, CPix& out) {
                          out = o;
                          out.blue = SharpenByte(o.blue, s.blue, g);
                        });
}

// Starting from the blurred pixel is enough here: alpha passes change only the top byte, so its
// colour is still the original one.
bool CPixelDatabase::SharpenAlpha(picture* pic, picture_database target, picture_database scratch,
                                  picture_database saved, const Rect& rect, float radius, float highlight,
                                  float shadow, FracProcPtr progress) {
  const Gains g = GainsOf(highlight, shadow);
  return HighpassFamily(Kind::Alpha, pic, target, scratch, saved, rect, radius, progress, false,
                        [&](const CPix& o, const CPix& s, CPix& out) {
                          out = s;
                          out.top = SharpenByte(o.top, s.top, g);
                        });
}
