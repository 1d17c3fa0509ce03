/*
 * Filters a rectangle with a disc or a slanted ellipse, for blur, motion blur, high pass and
 * sharpening. apply_disc_filter turns the kind and the current mask or layer state into a pair of
 * procedures from kSpanProcs, and apply_disc_filter_inner runs them. The shape is a list of
 * horizontal spans, one per kernel row, over a ring of source rows; a sum procedure totals each
 * span at the start of a row, and a slide procedure writes one pixel and moves the spans one
 * column on. The divisor, the sharpening amounts and the reuse flags live in the shared effects
 * state, so two runs must not be interleaved.
 */
#include "effects/focus/DiscFilter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/RowBuffer.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/colour/ColourModel.h"
#include "raster/RIP.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

// The number of pixels in the kernel and the divisor of the means. It must be set from the kernel
// before the first slide of a run.
int32_t& ret_pixels = effects::effects_state().focus.ret_pixels;
// Sharpening amounts with 8 fraction bits, so 256 stands for 1.0. SlideSharpen uses the first
// where the pixel is above the mean and the second elsewhere.
long& usm_h_amount = effects::effects_state().focus.usm_h_amount;
long& usm_s_amount = effects::effects_state().focus.usm_s_amount;

namespace {

// Tells the mean slides that last_pixel is out of date. It must be true at the start of a row,
// since the sums are then new and last_pixel belongs to the row before.
bool& different_from_last = effects::effects_state().run.different_from_last;
uint32_t& last_pixel = effects::effects_state().run.last_pixel;
// Set for a weighted run: the result keeps the centre's transparency.
bool& keep_centre_alpha = effects::effects_state().run.keep_centre_alpha;

constexpr short kBusyCursor = 4;
constexpr short kArrowCursor = -1;
constexpr short kTitleSoften = 169, kTitleSharpen = 170, kTitleHighPass = 171, kTitleMotionBlur = 188;

// Adding half the count rounds to nearest: a sum of 10 over 4 gives (10 + 2) / 4 = 3. n must not
// be 0; an empty kernel is turned away before any slide.
inline uint32_t Mean(int64_t sum, int32_t n) { return uint32_t((sum + n / 2) / n); }
inline uint32_t Clamp255(int64_t v) { return uint32_t(std::clamp<int64_t>(v, 0, 255)); }

// ---- one channel at bit `Shift` --------------------------------------------------------------

template <int Shift>
void SumOne(_span* s) {
  // Totals the window from the cursor on and leaves the cursor in place, ready for the first
  // slide.
  int64_t t = 0;
  for (short i = 0; i < s->width; ++i) t += (s->cursor[i] >> Shift) & 0xFF;
  s->sum1 = t;
}

template <int Shift>
inline void MoveOne(_span* s, bool& changed) {
  // The word at cursor[width] lies one past the window, so a ring row needs one extra word on the
  // right. For a width of 3 over 10 20 30 40, the sum 60 loses 10, gains 40 and becomes 90.
  const uint32_t out = (s->cursor[0] >> Shift) & 0xFF, in = (s->cursor[s->width] >> Shift) & 0xFF;
  if (out != in) {
    s->sum1 += int64_t(in) - int64_t(out);
    changed = true;
  }
  ++s->cursor;
}

// Adds the spans of all kernel rows and divides by the size of the whole kernel, not span by span.
template <int Shift>
inline uint32_t TotalMean(const _span* spans, short count) {
  int64_t t = 0;
  for (short i = 0; i < count; ++i) t += spans[i].sum1;
  return Mean(t, ret_pixels);
}

// Replaces one byte of the centre pixel and keeps the other 24 bits. v must be at most 255 or it
// would run into the bits above.
template <int Shift>
inline uint32_t WithChannel(uint32_t centre, uint32_t v) {
  return (centre & ~(0xFFu << Shift)) | (v << Shift);
}

// The mean, reused while no span's leaving and entering values differ.
template <int Shift>
void SlideMean(_span* spans, short count, uint32_t* out, uint32_t centre) {
  // Over flat areas the totals do not change, so the previous mean is reused and the loop over the
  // spans is skipped.
  if (different_from_last) last_pixel = TotalMean<Shift>(spans, count);
  *out = WithChannel<Shift>(centre, last_pixel);
  // The spans move after the pixel is written, so the sums used above belong to the current column
  // and the flag set here speaks for the next one.
  bool changed = false;
  for (short i = 0; i < count; ++i) MoveOne<Shift>(&spans[i], changed);
  different_from_last = changed;
}

template <int Shift>
void SlideHighPass(_span* spans, short count, uint32_t* out, uint32_t centre) {
  // The difference from the mean is centred on 128: a value of 200 over a mean of 180 gives 148,
  // and a flat area gives 128. The centre changes from pixel to pixel, so the result is not reused
  // as in SlideMean.
  const int64_t v = (centre >> Shift) & 0xFF, m = TotalMean<Shift>(spans, count);
  *out = WithChannel<Shift>(centre, Clamp255(v - m + 128));
  bool changed = false;
  for (short i = 0; i < count; ++i) MoveOne<Shift>(&spans[i], changed);
}

template <int Shift>
void SlideSharpen(_span* spans, short count, uint32_t* out, uint32_t centre) {
  // With a value of 200, a mean of 180 and an amount of 384 (1.5), the difference 20 becomes 30
  // and the result is 230. The shift rounds down, so a difference of -1 at the same amount gives
  // -2.
  const int64_t v = (centre >> Shift) & 0xFF, d = v - int64_t(TotalMean<Shift>(spans, count));
  const int64_t amount = d > 0 ? usm_h_amount : usm_s_amount;
  *out = WithChannel<Shift>(centre, Clamp255(v + ((d * amount) >> 8)));
  bool changed = false;
  for (short i = 0; i < count; ++i) MoveOne<Shift>(&spans[i], changed);
}

// ---- red, green and blue ----------------------------------------------------------------------

void SumColour(_span* s) {
  int64_t r = 0, g = 0, b = 0;
  for (short i = 0; i < s->width; ++i) {
    const uint32_t p = s->cursor[i];
    r += (p >> 16) & 0xFF;
    g += (p >> 8) & 0xFF;
    b += p & 0xFF;
  }
  s->sum1 = r;
  s->sum2 = g;
  s->sum3 = b;
}

void SlideColour(_span* spans, short count, uint32_t* out, uint32_t centre) {
  // Each mean is at most 255, so the three bytes pack without overlap. The top byte comes from the
  // centre pixel and is left out of last_pixel, which may serve several pixels.
  if (different_from_last) {
    int64_t r = 0, g = 0, b = 0;
    for (short i = 0; i < count; ++i) {
      r += spans[i].sum1;
      g += spans[i].sum2;
      b += spans[i].sum3;
    }
    last_pixel = Mean(r, ret_pixels) << 16 | Mean(g, ret_pixels) << 8 | Mean(b, ret_pixels);
  }
  *out = (centre & 0xFF000000u) | last_pixel;
  bool changed = false;
  for (short i = 0; i < count; ++i) {
    _span& s = spans[i];
    // The top byte is masked off, so pixels that differ only there do not force a new mean.
    const uint32_t o = s.cursor[0] & 0xFFFFFF, n = s.cursor[s.width] & 0xFFFFFF;
    if (o != n) {
      s.sum1 += int64_t((n >> 16) & 0xFF) - int64_t((o >> 16) & 0xFF);
      s.sum2 += int64_t((n >> 8) & 0xFF) - int64_t((o >> 8) & 0xFF);
      s.sum3 += int64_t(n & 0xFF) - int64_t(o & 0xFF);
      changed = true;
    }
    ++s.cursor;
  }
  different_from_last = changed;
}

// ---- colour weighted by opacity ---------------------------------------------------------------

template <bool Inverted>
inline uint32_t Weight(uint32_t p) {
  // The opacity of a pixel, 0 to 255. Without inversion a top byte of 0 is opaque and weighs 255;
  // with it the top byte is the weight.
  return Inverted ? p >> 24 : 255 - (p >> 24);
}

template <bool Inverted>
void SumWeighted(_span* s) {
  // A channel times its weight reaches 65025, so a signed 32-bit sum could overflow after about
  // 33000 pixels; 64 bits leave ample room.
  int64_t r = 0, g = 0, b = 0, w = 0;
  for (short i = 0; i < s->width; ++i) {
    const uint32_t p = s->cursor[i], wt = Weight<Inverted>(p);
    r += int64_t((p >> 16) & 0xFF) * wt;
    g += int64_t((p >> 8) & 0xFF) * wt;
    b += int64_t(p & 0xFF) * wt;
    w += wt;
  }
  s->sum1 = r;
  s->sum2 = g;
  s->sum3 = b;
  s->weight_sum = w;
}

template <bool Inverted>
void SlideWeighted(_span* spans, short count, uint32_t* out, uint32_t centre) {
  int64_t r = 0, g = 0, b = 0, w = 0;
  for (short i = 0; i < count; ++i) {
    r += spans[i].sum1;
    g += spans[i].sum2;
    b += spans[i].sum3;
    w += spans[i].weight_sum;
  }
  uint32_t result;
  // No pixel under the kernel has any opacity. The result is clear black, and the division by w
  // below is avoided.
  if (w == 0) {
    result = Inverted ? 0u : 0xFF000000u;
  } else {
    // Opacity is averaged over the whole kernel, colour over the weights alone. For one opaque red
    // pixel and one clear pixel, opacity is (1 + 255) / 2 = 128 while red stays 255, so clear
    // pixels do not darken an edge.
    const uint32_t opacity = uint32_t((ret_pixels / 2 + w) / ret_pixels);
    const uint32_t top = Inverted ? opacity : 255 - std::min<uint32_t>(opacity, 255);
    result = top << 24 | uint32_t((r + w / 2) / w) << 16 | uint32_t((g + w / 2) / w) << 8 |
             uint32_t((b + w / 2) / w);
  }
  // Must follow the calculation above, since it swaps in the centre's transparency and keeps the
  // averaged colour.
  if (keep_centre_alpha) result = (result & 0xFFFFFF) | (centre & 0xFF000000u);
  *out = result;
  for (short i = 0; i < count; ++i) {
    _span& s = spans[i];
    const uint32_t o = s.cursor[0], n = s.cursor[s.width];
    // Both weights are taken before the update because each channel moves by a difference of
    // products. A clear pixel adds 0 whatever colour it holds.
    const int64_t wo = Weight<Inverted>(o), wn = Weight<Inverted>(n);
    s.sum1 += int64_t((n >> 16) & 0xFF) * wn - int64_t((o >> 16) & 0xFF) * wo;
    s.sum2 += int64_t((n >> 8) & 0xFF) * wn - int64_t((o >> 8) & 0xFF) * wo;
    s.sum3 += int64_t(n & 0xFF) * wn - int64_t(o & 0xFF) * wo;
    s.weight_sum += wn - wo;
    ++s.cursor;
  }
}

// ---- conversions -----------------------------------------------------------------------------

void ToHsl(uint32_t* row, short count) {
  // Converts a ring row in place. High pass and sharpening in colour then work on the byte at bit
  // 8 of the converted word, and FromHsl turns the result back.
  for (short i = 0; i < count; ++i) row[i] = rgb2hsv(row[i]);
}
void FromHsl(uint32_t* row, short count) {
  for (short i = 0; i < count; ++i) row[i] = hsv2rgb(row[i]);
}
// Spreads a mask value into red, green and blue for the preview pane: 0xC8 becomes 0x00C8C8C8.
void GreyFromLow(uint32_t* row, short count) {
  for (short i = 0; i < count; ++i) {
    const uint32_t v = row[i] & 0xFF;
    row[i] = v << 16 | v << 8 | v;
  }
}
void GreyFromTop(uint32_t* row, short count) {
  for (short i = 0; i < count; ++i) {
    const uint32_t v = row[i] >> 24;
    row[i] = v << 16 | v << 8 | v;
  }
}

// ---- the family as one table -----------------------------------------------------------------

enum class Mode : uint8_t { Colour, Weighted, WeightedInverted, Transparency, Mask };
// Which slide formula applies; soften and motion blur share Mean and differ in the shape of their
// kernels.
enum class Family : uint8_t { Mean, HighPass, Sharpen };

// The two procedures of a row belong together: the slide updates the very sums that its partner
// filled, for the same channel and weighting.
struct SpanProcs {
  Mode mode;
  Family family;
  span_sum_proc sum;
  span_slide_proc slide;
};

// The weighted modes have a Mean row only. apply_disc_filter chooses them for that family alone,
// so each pair it asks for is present.
constexpr SpanProcs kSpanProcs[] = {
    {Mode::Colour, Family::Mean, SumColour, SlideColour},
    {Mode::Weighted, Family::Mean, SumWeighted<false>, SlideWeighted<false>},
    {Mode::WeightedInverted, Family::Mean, SumWeighted<true>, SlideWeighted<true>},
    {Mode::Colour, Family::HighPass, SumOne<8>, SlideHighPass<8>},
    {Mode::Colour, Family::Sharpen, SumOne<8>, SlideSharpen<8>},
    {Mode::Transparency, Family::Mean, SumOne<24>, SlideMean<24>},
    {Mode::Transparency, Family::HighPass, SumOne<24>, SlideHighPass<24>},
    {Mode::Transparency, Family::Sharpen, SumOne<24>, SlideSharpen<24>},
    {Mode::Mask, Family::Mean, SumOne<0>, SlideMean<0>},
    {Mode::Mask, Family::HighPass, SumOne<0>, SlideHighPass<0>},
    {Mode::Mask, Family::Sharpen, SumOne<0>, SlideSharpen<0>},
};

// Null for a pair without a row, on which apply_disc_filter returns false.
const SpanProcs* FindProcs(Mode mode, Family family) {
  for (const SpanProcs& p : kSpanProcs)
    if (p.mode == mode && p.family == family) return &p;
  return nullptr;
}

Family FamilyOf(short kind) {
  switch (kind) {
    case kDiscHighPass:
      return Family::HighPass;
    case kDiscSharpen:
      return Family::Sharpen;
    default:
      return Family::Mean;
  }
}

short TitleOf(short kind) {
  switch (kind) {
    case kDiscHighPass:
      return kTitleHighPass;
    case kDiscSharpen:
      return kTitleSharpen;
    case kDiscMotionBlur:
      return kTitleMotionBlur;
    default:
      return kTitleSoften;
  }
}

// A hook that is not set counts as false.
bool PreserveTransparency() {
  return effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
}

// The selected mask row and the mode it puts the filter in.
mask_entry* SelectedEntry() {
  // Null without a document or a selected row, so callers must test it.
  canvas* doc = canvas::main_buffer;
  return doc ? doc->selected_mask : nullptr;
}
bool MaskMode() { return effects::in_mask_mode(canvas::main_buffer); }
bool TransparencyMode() {
  mask_entry* e = SelectedEntry();
  return e && e->type == 1;
}

// A floating layer whose transparency counts.
const layer* WeightedLayer(picture* pic) {
  auto* l = dynamic_cast<layer*>(pic);
  return l && l->floating && l->use_mask ? l : nullptr;
}

// Reads source row `row` from `col` over `count` pixels into `buf`, edges repeated; in mask mode
// the channel's values go to bits 0 to 7 (over the colour row when the selection counts).
void ReadSource(picture* pic, user_mask* mask, bool obey, short row, short col, short count, uint32_t* buf) {
  if (count <= 0) return;
  const int h = pic->height, w = pic->width;
  if (h <= 0 || w <= 0) {
    std::fill_n(buf, count, 0u);
    return;
  }
  // Rows above or below the picture repeat its first or last row: row -3 reads row 0.
  const short r = short(std::clamp<int>(row, 0, h - 1));
  const int inLeft = std::clamp<int>(col, 0, w), inRight = std::clamp<int>(col + count, 0, w);
  // With a mask the colour row is read only when the selection counts; otherwise the words start
  // at 0 and hold the mask values alone.
  const bool colour = !mask || obey;
  auto read = [&](short c, short n, uint32_t* to) {
    if (colour && pic->color_db.valid()) pic->color_db->pb_get(r, c, n, to);
    else if (!colour) std::fill_n(to, n, 0u);
    if (mask) get_mask_span(mask, r, c, n, to, 0);
  };
  // Part of the span lies in the picture. For col -2, count 5 and a width of 10, columns 0 to 2
  // are read to buf + 2 and buf[0] and buf[1] repeat the first of them.
  if (inRight > inLeft) {
    uint32_t* inside = buf + (inLeft - col);
    read(short(inLeft), short(inRight - inLeft), inside);
    std::fill(buf, inside, inside[0]);
    std::fill(inside + (inRight - inLeft), buf + count, inside[inRight - inLeft - 1]);
  } else {
    // The span lies wholly outside, so one pixel fills it: the first column when the span ends at
    // or before 0, otherwise the last.
    uint32_t edge = 0;
    read(short(col + count <= 0 ? 0 : w - 1), 1, &edge);
    std::fill_n(buf, count, edge);
  }
}

}  // namespace

// Solves (c x - s y)^2 + ((s x + c y) / t)^2 <= R^2 for x on each row y: the span is centred on B
// y with half-width sqrt(E - D y^2). Both ends are rounded down. Radius 2 with angle 0 and
// thinness 1 gives widths 1, 4, 5, 4, 1 and 15 pixels.
DiscKernel disc_kernel(float radius, float angle, float thinness) {
  DiscKernel k;
  const float c = std::cos(angle), s = std::sin(angle), t = thinness, R = radius;
  const float st = s / t, ct = c / t;
  const float A = c * c + st * st;
  // A thinness of 0 makes A infinite or not a number; the kernel then stays empty and the filter
  // returns false.
  if (A == 0.0f || !std::isfinite(A)) return k;
  const float B = (c * s - st * ct) / A;
  const float num = c * ct + s * st;
  const float D = (num * num) / (A * A);
  const float E = R * R / A;
  const int reach = int(std::floor(R));
  bool any = false;
  for (int y = -reach; y <= reach; ++y) {
    const float q = E - D * float(y) * float(y);
    // D is not negative, so the rows that pass are consecutive and include y = 0. The ring relies
    // on this: span i belongs to kernel row first_y + i, and the centre row is present.
    if (q < 0.0f) continue;
    const float w = std::sqrt(q);
    const int left = int(std::floor(B * float(y) - w)), right = int(std::floor(B * float(y) + w));
    _span span;
    span.start = short(left);
    span.width = short(right - left + 1);
    if (!any) {
      k.first_y = short(y);
      k.min_left = short(left);
      k.max_right = short(right);
      any = true;
    }
    k.last_y = short(y);
    // The extents of all spans together set the width of the ring rows and the column where they
    // start.
    k.min_left = std::min(k.min_left, short(left));
    k.max_right = std::max(k.max_right, short(right));
    k.pixels += span.width;
    k.spans.push_back(span);
  }
  return k;
}

// The meaning of a and b depends on kind: two amounts for sharpening, angle and thinness for
// motion blur, and unused for the rest, which get a round disc.
bool apply_disc_filter(short kind, picture* pic, Rect* rect, float radius, float a, float b,
                       bool obey_selection, bool preview) {
  if (!pic || !rect) return false;
  float angle = 0.0f, thinness = 1.0f;
  if (kind == kDiscSharpen) {
    // Stored with 8 fraction bits: 1.5 becomes 384.
    usm_h_amount = long(a * 256.0f);
    usm_s_amount = long(b * 256.0f);
  } else if (kind == kDiscMotionBlur) {
    angle = a;
    thinness = b;
  }
  const bool mask = MaskMode(), transparency = !mask && TransparencyMode();
  const layer* floating = WeightedLayer(pic);
  const Family family = FamilyOf(kind);
  // A selected mask or transparency row takes priority over weighting, and high pass and
  // sharpening of a floating layer work on plain colour.
  const bool weighted = floating && family == Family::Mean && !mask && !transparency;
  Mode mode = Mode::Colour;
  if (mask) mode = Mode::Mask;
  else if (transparency) mode = Mode::Transparency;
  else if (weighted) mode = floating->mask_inverted ? Mode::WeightedInverted : Mode::Weighted;
  const SpanProcs* procs = FindProcs(mode, family);
  if (!procs) return false;
  // The colour rows for these two families read the byte at bit 8 of converted words, so the
  // conversions must go with them.
  const bool hsl = mode == Mode::Colour && family != Family::Mean;
  row_convert_proc show = mask ? GreyFromLow : transparency ? GreyFromTop : nullptr;
  return apply_disc_filter_inner(pic, rect, radius, obey_selection, weighted, preview, angle, thinness,
                                 TitleOf(kind), procs->sum, procs->slide, hsl ? ToHsl : nullptr,
                                 hsl ? FromHsl : nullptr, show);
}

// Runs one pair of procedures over the rectangle. An empty rectangle is a success; an empty
// kernel, a lack of memory, a missing pane or a stop gives false. sum and slide must be a matching
// pair, while the three conversions may be null.
bool apply_disc_filter_inner(picture* pic, Rect* rect, float radius, bool obey_selection, bool weighted,
                             bool preview, float angle, float thinness, short title, span_sum_proc sum,
                             span_slide_proc slide, row_convert_proc convert_in, row_convert_proc convert_out,
                             row_convert_proc show) {
  if (!pic || !rect || !sum || !slide) return false;
  const short width = short(rect->right - rect->left), height = short(rect->bottom - rect->top);
  if (width <= 0 || height <= 0) return true;
  DiscKernel kernel = disc_kernel(radius, angle, thinness);
  if (kernel.empty()) return false;
  ret_pixels = kernel.pixels;
  const short spans = short(kernel.spans.size());
  const long n = 2L * long(std::floor(radius)) + 1;
  // One word more than the kernel's extent needs, because a slide reads the word entering on the
  // right even after the last pixel. For a width of 100 and extents -2 to 2 that is 105 words, and
  // the last read is at index 104.
  const int ringWidth = width + kernel.max_right - kernel.min_left + 1;

  const bool mask = MaskMode();
  user_mask* channel = mask && SelectedEntry() ? SelectedEntry()->mask : nullptr;
  const bool transparencyOrWeighted = weighted || (!mask && TransparencyMode());
  // Set on each run, also to false, so that a setting from an earlier run does not carry over.
  keep_centre_alpha = weighted && PreserveTransparency();

  // Ask the raster engine to make room first, then take every buffer of the run.
  const unsigned long long wanted = (unsigned long long)(n * n + 2L * width + 7L * n) * 4ULL + 129024ULL;
  bool ok = RIP_memory_prep(wanted);
  effects::RowBuffer out(size_t(width) + 16), spare(size_t(width) + 16);
  std::vector<std::unique_ptr<effects::RowBuffer>> ring;
  ok = ok && out && spare;
  // Stops at the first buffer that fails; the buffers already taken are released with the vector.
  for (short i = 0; ok && i < spans; ++i) {
    ring.push_back(std::make_unique<effects::RowBuffer>(size_t(ringWidth) + 16));
    ok = bool(*ring.back());
  }
  if (!ok) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }

  const effects::PreviewRows& pane = effects::effects_state().preview_rows;
  uint32_t* pp = nullptr;
  uint32_t* previewBase = nullptr;
  host_set_cursor(kBusyCursor);
  if (preview) {
    pp = previewBase = pane.start ? pane.start() : nullptr;
    if (!pp) {
      host_set_cursor(kArrowCursor);
      return false;
    }
  } else {
    effects::wk_start(title);
  }

  const short col = short(rect->left + kernel.min_left);
  // Loads one source row into a ring slot and converts it there, so a row is read and converted
  // once though several output rows use it.
  auto fill = [&](short ringRow, short sourceRow) {
    uint32_t* buf = ring[size_t(ringRow)]->data();
    ReadSource(pic, channel, obey_selection, sourceRow, col, short(ringWidth), buf);
    if (convert_in) convert_in(buf, short(ringWidth));
  };
  // Slot i starts with the source row under kernel row first_y + i, which matches a head of 0.
  for (short i = 0; i < spans; ++i) fill(i, short(rect->top + kernel.first_y + i));

  short head = 0;
  short written = 0;
  for (short row = rect->top; row < rect->bottom; ++row) {
    uint32_t* dest = preview ? pp : out.data();
    for (short i = 0; i < spans; ++i) {
      _span& s = kernel.spans[size_t(i)];
      // The slot at head holds the topmost kernel row. Cursors moved along the previous row are
      // set back here, and subtracting min_left turns a column offset into an index in the ring
      // row.
      s.cursor = ring[size_t((head + i) % spans)]->data() + (s.start - kernel.min_left);
      sum(&s);
    }
    different_from_last = true;
    // Finds the slot of kernel row 0: with first_y -2, 5 spans and head 4, (4 + 2) % 5 is slot 1.
    // Taking off min_left makes centre[0] the pixel at rect->left.
    const uint32_t* centre =
        ring[size_t(((head - kernel.first_y) % spans + spans) % spans)]->data() - kernel.min_left;
    // Must run from left to right, one call per pixel, since each call moves the spans on.
    for (short x = 0; x < width; ++x) slide(kernel.spans.data(), spans, &dest[x], centre[x]);
    if (convert_out) {
      convert_out(dest, width);
      // The centre row is converted in a copy, because the ring row must stay in its converted
      // form for the output rows that still need it.
      std::copy_n(centre, width, spare.data());
      convert_out(spare.data(), width);
      centre = spare.data();
    }
    if (obey_selection)
      restore_frisket_mask(pic, row, rect->left, width, dest, centre, transparencyOrWeighted);
    if (preview) {
      // Greying comes after the selection is restored, so restored pixels are shown in grey too.
      if (show) show(dest, width);
      // The pane decides how far to move on to the next scan line; without that hook the rows are
      // packed at the row's width.
      const short step = pane.next_scan ? pane.next_scan(dest, width) : width;
      pp += step;
      ++written;
    } else if (channel) {
      put_mask_span(channel, row, rect->left, width, dest, 0);
    } else if (pic->color_db.valid()) {
      pic->color_db->pb_put(row, rect->left, width, dest);
    }
    // Replaces the topmost row, which the next output row does not need. Results go straight into
    // the source, and this is sound because last_y is at least 0: the row loaded here lies below
    // the one just written, and older rows are kept in the ring.
    fill(head, short(row + kernel.last_y + 1));
    head = short((head + 1) % spans);
    // The row's share of the height in 16.16. On a stop the display is closed and the rows already
    // written are undone before the stop flag is cleared.
    if (!preview && effects::wk_fraction((long(row - rect->top) << 16) / height, true)) {
      effects::wk_done();
      host_set_cursor(kArrowCursor);
      undo(true);
      effects::aborted = false;
      return false;
    }
  }
  // The pane is handed its first scan line and the number of rows written; a real run closes its
  // progress instead.
  if (preview) {
    if (pane.end) pane.end(previewBase, written);
  } else {
    effects::wk_done();
  }
  host_set_cursor(kArrowCursor);
  return true;
}
