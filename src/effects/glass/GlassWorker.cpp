/*
 * Runs the whole distortion over one rectangle and answers the mean slope it used, or 0 when it
 * could not run or was stopped. With softening it first builds a scaled map in a temporary store
 * and blurs it; then, unless a mean is supplied, one pass measures the map, and a last pass
 * samples the pixels. A preview writes straight into the pane's rows, while a real run collects
 * its result and copies it to the picture or mask at the end. Map rows are handled in pairs, so
 * each pass begins with the row above the rectangle and swaps the two buffers as it moves down.
 */
#include "effects/glass/GlassWorker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/glass/GlassSoftening.h"
#include "effects/glass/GlassMap.h"
#include "effects/glass/GlassSampler.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/records/PictureStores.h"
#include "selection/masks/MaskStore.h"

namespace {

constexpr short kBusyCursor = 4;
constexpr short kArrowCursor = -1;
constexpr short kTitleMap = 94, kTitleDistorting = 177, kTitleMeasuring = 178;

// Decides which bytes the run changes. The selected mask is asked first, so it wins over a
// floating layer's moving transparency; if nothing matches, the kind stays Colour.
GlassTarget Classify(const GlassRun& run) {
  GlassTarget t;
  t.pic = run.target;
  t.canvas_pic = run.canvas_pic;
  t.behind = run.behind;
  if (run.target && !run.target->is_document) {
    t.offset_h = run.target->origin_h;
    t.offset_v = run.target->origin_v;
  }
  canvas* doc = canvas::main_buffer;
  mask_entry* entry = doc ? doc->selected_mask : nullptr;
  if (entry && entry->mask &&
      (entry->type == kMaskUser || entry->type == kMaskFloaterUser || entry->type == kMaskLayer)) {
    t.kind = GlassTargetKind::Mask;
    t.mask = entry->mask;
  } else if (entry && entry->type == kMaskFloater) {
    t.kind = GlassTargetKind::Transparency;
  } else if (auto* l = dynamic_cast<layer*>(run.target);
             l && l->floating && l->use_mask &&
             !(effects_hooks().preserve_transparency && effects_hooks().preserve_transparency())) {
    t.kind = GlassTargetKind::Moving;
  }
  return t;
}

struct Stage {
  bool preview;
  int h;
  // One row done: false when the user stopped the run.
  bool Step(int done) const {
    // A preview shows no progress and cannot be stopped here. Otherwise the share done is passed
    // in 16.16, so row 50 of 200 gives 16384.
    return preview || !effects::wk_fraction(long((int64_t(done) << 16) / h), true);
  }
};

float Run(const GlassRun& run, bool softened) {
  picture* pic = run.target;
  if (!pic || !pic->color_db.valid()) return 0.0f;
  const Rect r = run.rect;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return 0.0f;
  GlassTarget target = Classify(run);
  // The samples read the picture as it was until the copy-back, so its rows can be kept.
  GlassRowCache rows;
  if (target.kind == GlassTargetKind::Colour && run.quality == kGlassBilinear &&
      rows.attach(target.behind && target.canvas_pic ? target.canvas_pic : pic))
    target.rows = &rows;
  const bool inMask = target.kind == GlassTargetKind::Mask;
  const bool alpha = target.kind == GlassTargetKind::Moving || target.kind == GlassTargetKind::Transparency;
  auto fail = [&](bool alert) {
    if (alert) host_stop_alert(kAlertEffectOutOfMemory);
    host_set_cursor(kArrowCursor);
    return 0.0f;
  };

  // The result waits here until the copy-back: the sampler reads the live target meanwhile.
  std::vector<uint32_t> result;
  picture_database store;
  const short side = softened ? effects::soften_sidebearing(run.soften) : short(0);
  // The blur reads beyond the rectangle, so the map is built with a margin, cut off at the
  // picture's edge. Columns 100 to 200 with a margin of 24 in a picture 210 wide become 76 to 210.
  const int top2 = std::max(r.top - side, 0), bottom2 = std::min(r.bottom + side, int(pic->height));
  const int left2 = std::max(r.left - side, 0), right2 = std::min(r.right + side, int(pic->width));
  const int w2 = right2 - left2;
  // One entry more than the width, for the right-hand neighbour the slope needs; the softened path
  // must also fit the row with its margins.
  const int L = std::max(w + 1, softened ? w2 + 1 : 0);
  GlassLines lines;
  std::vector<int16_t> curRow, prevRow;
  try {
    if (!run.preview) result.assign(size_t(w) * size_t(h), inMask ? 0xFFu : 0xFF000000u);
  } catch (const std::bad_alloc&) {
    return fail(softened);
  }
  if (softened && !new_picture_store(store, pic, pic->width, pic->height, 0, kTileDataColour, true))
    return fail(true);
  const GlassTables tables = make_glass_tables(run.map, run.direction);
  try {
    lines.line1.assign(size_t(L), 0);
    lines.line2.assign(size_t(L), 0);
    lines.grain.assign(size_t(L), 0);
    curRow.assign(size_t(L), 0);
    prevRow.assign(size_t(L), 0);
  } catch (const std::bad_alloc&) {
    if (softened) store.dispose();
    return fail(softened);
  }
  host_set_cursor(kBusyCursor);
  const Stage stage{run.preview, h};
  // Every stop comes before the copy-back, so the target still has its old pixels and only the
  // progress display, the store and the cursor need attention.
  auto stopped = [&]() {
    if (!run.preview) effects::wk_done();
    if (softened) store.dispose();
    return fail(false);
  };

  if (softened) {
    if (!run.preview) effects::wk_start(kTitleMap);
    for (int y = top2; y < bottom2; ++y) {
      compute_delbuf(lines, pic, short(y), short(left2), short(w2), run.using_source, run.inverted,
                     curRow.data());
      // The factor leaves six bits for the blur's fractions and still fits 16 bits when read back:
      // 255 * 64 = 16320. line1 can be reused here because this pass has no need of the picture's
      // pixels in it.
      for (int i = 0; i < w2; ++i) lines.line1[size_t(i)] = uint32_t(int32_t(curRow[size_t(i)]) * 64);
      store->pb_put(short(y), short(left2), short(w2), lines.line1.data());
      if (!stage.Step(y - top2 + 1)) return stopped();
    }
    if (!run.preview) effects::wk_done();
    // Wrapping makes sense only when the rectangle is the whole picture; for a part of it,
    // opposite edges are not neighbours.
    const bool wrap = h == pic->height && w == pic->width && pic->wrap_enabled;
    // soften_long closes its own progress display, so this exit does not go through stopped(),
    // which would close it a second time.
    if (!soften_long(r, run.soften, wrap, store, run.preview)) {
      if (softened) store.dispose();
      return fail(false);
    }
  }
  // Besides the map values, each call refills line1 with the picture's row, which the last pass
  // uses as its output line.
  auto fetch = [&](int y, int16_t* out) {
    if (softened) load_delbuf(lines, pic, store, short(h), short(w), short(w + 1), out, short(y), r.left);
    else compute_delbuf(lines, pic, short(y), r.left, short(w + 1), run.using_source, run.inverted, out);
  };

  float n = run.normalizer ? *run.normalizer : 0.0f;
  // Zero stands for not measured. A caller that passes back an earlier mean skips this pass and
  // gets the same strength.
  if (n == 0.0f) {
    if (!run.preview) effects::wk_start(softened ? kTitleMap : kTitleMeasuring);
    double sum = 0;
    fetch(r.top - 1, prevRow.data());
    for (int y = r.top; y < r.bottom; ++y) {
      fetch(y, curRow.data());
      sum += gl_account_line(curRow.data(), prevRow.data(), w, run.map);
      if (!stage.Step(y - r.top + 1)) return stopped();
      std::swap(curRow, prevRow);
    }
    n = float(sum / (double(w) * double(h)));
    // A flat softened map answers a tiny mean instead of 0, so passing it back does not start
    // another measurement.
    if (softened && n == 0.0f) n = 1e-10f;
    if (!run.preview) effects::wk_done();
  }

  const effects::PreviewRows& pane = effects::effects_state().preview_rows;
  uint32_t* pp = nullptr;
  uint32_t* previewBase = nullptr;
  if (run.preview) {
    pp = previewBase = pane.start ? pane.start() : nullptr;
    if (!pp) {
      if (softened) store.dispose();
      return fail(false);
    }
  } else {
    effects::wk_start(kTitleDistorting);
  }
  const int32_t scale = glass_scale(run.amount, n);
  // Has to be read again: after measuring, prevRow holds the last row of the rectangle, not the
  // one above it.
  fetch(r.top - 1, prevRow.data());
  for (int y = r.top; y < r.bottom; ++y) {
    fetch(y, curRow.data());
    uint32_t* outLine = lines.line1.data();
    if (run.preview) {
      // The sampler keeps some bytes of its output line, so the pane's row must hold the picture's
      // pixels first.
      std::copy(outLine, outLine + w, pp);
      outLine = pp;
    }
    // Saved before gl_line overwrites the row, since restore_frisket_mask needs the old pixels.
    // line2 is free once the map row has been fetched.
    if (run.mask) std::copy(outLine, outLine + w + (run.preview ? 0 : 1), lines.line2.data());
    gl_line(target, int32_t(r.left) << 16, int32_t(y) << 16, curRow.data(), prevRow.data(), outLine, w, scale,
            run.nsamples, run.map, run.quality, tables, softened ? run.soften : 0);
    if (run.mask) restore_frisket_mask(pic, short(y), r.left, short(w), outLine, lines.line2.data(), alpha);
    if (!run.preview) {
      std::copy(outLine, outLine + w, result.begin() + ptrdiff_t(y - r.top) * w);
      if (!stage.Step(y - r.top + 1)) return stopped();
    } else {
      for (int i = 0; i < w; ++i) {
        uint32_t v = outLine[i];
        // Mask and transparency previews appear as opaque grey: a value of 0x80, taken from the
        // low or the top byte, is shown as 0xFF808080. Other kinds are shown as sampled.
        if (inMask) v &= 0xFF;
        else if (target.kind == GlassTargetKind::Transparency) v >>= 24;
        else continue;
        outLine[i] = 0xFF000000u | v << 16 | v << 8 | v;
      }
      // The pane may say how far its next row lies; without that hook the rows are taken to be w
      // pixels apart.
      pp += pane.next_scan ? pane.next_scan(outLine, short(w)) : w;
    }
    std::swap(curRow, prevRow);
  }
  if (run.preview) {
    if (pane.end) pane.end(previewBase, short(h));
  } else {
    effects::wk_done();
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = result.data() + ptrdiff_t(y - r.top) * w;
      if (inMask) put_mask_span(target.mask, short(y), r.left, short(w), row, 0);
      else pic->color_db->pb_put(short(y), r.left, short(w), row);
    }
  }
  if (softened) store.dispose();
  host_set_cursor(kArrowCursor);
  return n;
}

}  // namespace

// Strength is the amount squared over the mean slope, in 16.16. Amount 1 with mean 4 gives 16384,
// amount 2 gives 65536. On the softened path a slope map's factor of 64 is in the mean as well, so
// it cancels out in the displacement. A mean of 0 leaves the squared amount alone.
int32_t glass_scale(float amount, float mean_slope) {
  const double a2 = double(amount) * double(amount);
  const double v = std::trunc((mean_slope == 0.0f ? a2 : a2 / double(mean_slope)) * 65536.0 + 0.5);
  // Infinity becomes the largest scale and NaN becomes 0, because converting either to an integer
  // is undefined.
  if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<int32_t>::max() : 0;  // a script's odd values
  return int32_t(std::clamp<double>(v, 0.0, double(std::numeric_limits<int32_t>::max())));
}

float apply_glass_distortion(const GlassRun& run) { return Run(run, false); }
float apply_glass_distortion_soften(const GlassRun& run) { return Run(run, true); }
