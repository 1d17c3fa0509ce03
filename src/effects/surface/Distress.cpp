/*
 * Gives a rectangle a worn, high-contrast look by thresholding a softened and textured copy of its
 * luminance. The work runs in scratch planes: copy, luminance, optional edge boost, softening,
 * texture and conversion back to pixels, each stage taking the result of the one before. Only the
 * last loop writes to the target or to the preview pane, so the original pixels remain available
 * for the mask and for layer transparency. The stages report through shared progress globals,
 * which are set at the start and put back at the end.
 */
#include "effects/surface/Distress.h"

#include <algorithm>
#include <cstring>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/DatabaseConversions.h"
#include "effects/focus/FloatDatabase.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "picture/pixels/SelectionWrites.h"

namespace effects {

DistressSettings& distress_settings() {
  static DistressSettings settings;
  return settings;
}

namespace {

constexpr int kBusyCursor = 4, kArrowCursor = -1;

// Scratch planes have the size of the whole picture, not of the rectangle, so the target's row and
// column numbers work in them unchanged.
bool NewScratch(picture_database& db, const picture* like) {
  return picture_database::new_database(db, nullptr, like->width, like->height, 0xFF000000u, kTileDataColour,
                                        false, 0, 0) &&
         db.valid();
}

// Adds the chosen texture to one row of luminance floats; a mask choice adds none.
void AddTexture(picture* target, short y, short left, short count, uint32_t* words, uint8_t* grain,
                uint32_t* clone) {
  const DistressSettings& s = distress_settings();
  // Texture values run from 0 to 255, so a full one adds `variance` to the luminance; with
  // variance 0.5 a grain of 128 adds about 0.25.
  const float k = s.variance / 255.0f;
  EffectsHooks& host = effects_hooks();
  // Grain and clone source lie in canvas coordinates.
  const short dv = target->is_document ? 0 : target->origin_v;
  const short dh = target->is_document ? 0 : target->origin_h;
  // The words hold float bits, not numbers. Copying them with memcpy reads and writes those bits
  // without breaking the aliasing rules.
  auto add = [&](short i, float t) {
    float v = 0;
    std::memcpy(&v, &words[i], sizeof v);
    v += t * k;
    std::memcpy(&words[i], &v, sizeof v);
  };
  switch (source_of(kDistressSources, s.di_using)) {
    case StrengthSource::Paper:
      if (!host.grain_get) return;
      host.grain_get(short(y + dv), short(left + dh), count, grain);
      for (short i = 0; i < count; ++i) add(i, float(grain[i]));
      return;
    case StrengthSource::Clone:
      // When a hook or the clone source is absent the row keeps its luminance and the effect
      // carries on without texture.
      if (!host.clone_get || !(host.has_clone_source && host.has_clone_source())) return;
      host.clone_get(short(y + dv), short(left + dh), count, clone);
      for (short i = 0; i < count; ++i) {
        const uint32_t p = clone[i];
        // The weights add up to 1, so the result has the same 0 to 255 range as a grain byte. Pure
        // green gives about 150.
        add(i, 0.3f * float(p >> 16 & 0xFF) + 0.59f * float(p >> 8 & 0xFF) + 0.11f * float(p & 0xFF));
      }
      return;
    default:
      return;
  }
}

bool DistressWorker(picture* target, Rect* rect, bool use_mask, bool preview) {
  return distress_rect(target, rect, use_mask, preview);
}

}  // namespace

// Sliders, the popup and source_setting refer to settings by position, so the order of the
// settings array is fixed by them. The array points into the one static settings object.
const EffectCommand& distress_command() {
  DistressSettings& s = distress_settings();
  static const EffectSetting settings[] = {
      {"edge_size", SettingKind::Float, &s.edge_size, 0.0, 100.0, 476, 0.1, 1, "%8.5f"},
      {"edge_amount", SettingKind::Float, &s.edge_amount, 0.0, 100.0, 477, 0.01, 0, "%8.5f"},
      {"smoothing", SettingKind::Float, &s.smoothing, 0.0, 100.0, 461, 0.1, 1, "%8.5f"},
      {"variance", SettingKind::Float, &s.variance, 0.0, 2.0, 462, 0.003, 0, "%8.5f"},
      {"threshold", SettingKind::Float, &s.threshold, 0.0, 3.0, 463, 0.003, 0, "%8.5f"},
      {"using", SettingKind::Short, &s.di_using, 1, 2, 0, 0, 0},
  };
  // 16.16: 1 .. 100 by 0.1, 0 .. 1 by 0.01, 0 .. 2 and 0 .. 3 by 1/256.
  static const EffectSlider sliders[] = {
      {4, 0, 0x10000, 100 << 16, 6554, 169, 1}, {5, 1, 0, 0x10000, 655, 170, 0},
      {6, 2, 0x10000, 100 << 16, 6554, 160, 1}, {7, 3, 0, 2 << 16, 256, 161, 0},
      {8, 4, 0, 3 << 16, 256, 162, 0},
  };
  static const EffectPopup popups[] = {{10, 5, kDistressMenu}};
  static const EffectCommand command{.token = kTokenDistress,
                                     .keyword = "distress",
                                     .dialog = kDistressDialog,
                                     .progress_title = kDistressProgressTitle,
                                     .settings = settings,
                                     .sliders = sliders,
                                     .popups = popups,
                                     .worker = DistressWorker,
                                     .handler = proc_distress,
                                     .use_mask = &s.use_mask,
                                     .readout_sample = "100.00",
                                     .sources = &kDistressSources,
                                     .source_setting = 5};
  return command;
}

bool distress_rect(picture* target, Rect* rect, bool use_mask, bool preview) {
  if (!target || !rect || !target->color_db.valid()) return false;
  const DistressSettings& s = distress_settings();
  const Rect r = *rect;
  const short W = short(r.right - r.left);
  const long H = r.bottom - r.top;
  // An empty rectangle counts as success and changes nothing, while a missing target, rectangle or
  // colour plane is a failure.
  if (W <= 0 || H <= 0) return true;
  // With an edge amount of 0 the high-pass stage is skipped, and the third plane, which only that
  // stage uses, is not created.
  const bool edges = s.edge_amount != 0;
  picture_database a, b, c;
  // Each plane is tested first, so the same call serves after a partly failed setup and at the
  // normal end.
  auto release = [&] {
    if (a.valid()) a.dispose();
    if (b.valid()) b.dispose();
    if (c.valid()) c.dispose();
  };
  // All planes and row buffers are obtained before the busy cursor and the progress display start,
  // so these early exits have only memory to give back.
  if (!NewScratch(a, target) || !NewScratch(b, target) || (edges && !NewScratch(c, target))) {
    release();
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  // The grain's bytes share a row of words; the texture's floats are the row's own words.
  RowBuffer row{size_t(W)}, old{size_t(W)}, grain{size_t(W)};
  if (!grain || !row || !old) {
    release();
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }

  const PreviewRows& pane = effects_state().preview_rows;
  uint32_t* scan = nullptr;
  uint32_t* next = nullptr;
  short rows = 0;
  DatabaseProgress progress = nullptr;
  if (preview) {
    // The pane may give no buffer; `next` is then null and the final loop drops its rows. In a
    // preview `progress` also stays null, so no stage reports.
    scan = next = pane.start ? pane.start() : nullptr;
  } else {
    host_set_cursor(kBusyCursor);
    wk_start(kDistressProgressTitle);
    progress = fracproc;
  }
  const float share = edges ? 1.0f / 6.0f : 1.0f / 5.0f;
  wk_stepfactor = share;
  wk_offset = 0.0f;
  auto report = [&](short y) {
    if (progress) progress(float(y - r.top) / float(H));
  };

  // From here to the final loop the work is done on this copy. The target must stay unchanged
  // because its pixels are read again for the mask and the layer's alpha.
  copy_database(target->color_db, a, &r, progress, false);
  wk_offset += share;
  // After this step the words of `a` are floats until convert_to_pixel turns them back, so nothing
  // in between may treat them as colours.
  convert_to_luminance(a, &r, progress);
  wk_offset += share;
  if (edges) {
    // `b` and `c` are work space here. Later stages read only `a`, so the outcome has to end up
    // there.
    CFloatDatabase floats;
    floats.Highpass(a, b, c, r, s.edge_size, s.edge_amount, progress);
    wk_offset += share;
  }
  {
    CFloatDatabase floats;
    floats.Soften(a, b, r, s.smoothing, progress);
  }
  wk_offset += share;
  for (short y = r.top; y < r.bottom; ++y) {
    a->pb_get(y, r.left, W, row.data());
    // `old` is borrowed as the row for clone pixels; its contents are replaced in the final loop
    // before they are used as original pixels. `grain` is used as bytes and has four for each
    // pixel, more than the one needed.
    AddTexture(target, y, r.left, W, row.data(), reinterpret_cast<uint8_t*>(grain.data()), old.data());
    a->pb_put(y, r.left, W, row.data());
    report(y);
  }
  wk_offset += share;
  // The texture can raise luminance by up to `variance`, so the level grows with it: variance 0.5
  // and threshold 0.8 give 1.2, and variance 0 leaves the threshold as set.
  convert_to_pixel(a, &r, (s.variance + 1.0f) * s.threshold, progress);
  wk_offset += share;
  const bool on_layer = !target->is_document;
  for (short y = r.top; y < r.bottom; ++y) {
    a->pb_get(y, r.left, W, row.data());
    // The original row is needed only to restore masked pixels or a layer's alpha, so a document
    // without a mask skips the read.
    if (use_mask || on_layer) target->color_db->pb_get(y, r.left, W, old.data());
    // The mask is applied before the preview branch, so the pane shows protected pixels unchanged
    // too.
    if (use_mask) restore_frisket_mask(target, y, r.left, W, row.data(), old.data(), false);
    if (preview) {
      if (!next) continue;
      std::copy_n(row.data(), W, next);
      // The step is counted in pixels. Without a next_scan hook the rows lie directly one after
      // another, W pixels apart.
      next += pane.next_scan ? pane.next_scan(next, W) : W;
      ++rows;
      continue;
    }
    // A layer keeps its transparency.
    if (on_layer)
      for (short i = 0; i < W; ++i)
        row[size_t(i)] = (row[size_t(i)] & 0x00FFFFFFu) | (old[size_t(i)] & 0xFF000000u);
    target->color_db->pb_put(y, r.left, W, row.data());
    report(y);
  }
  // These globals outlive the call, so they are put back to the full range for whatever reports
  // progress next.
  wk_stepfactor = 1.0f;
  wk_offset = 0.0f;
  if (preview) {
    // The pane gets back the pointer its start returned, not `next`, which has moved on, together
    // with the number of rows filled.
    if (scan && pane.end) pane.end(scan, rows);
  } else {
    wk_done();
    host_set_cursor(kArrowCursor);
  }
  release();
  // A preview counts as done even when the pane gave no buffer; otherwise the answer is false if
  // `aborted` is set by now.
  return preview || !aborted;
}

void do_distress(short from_script, EffectCommandDialog dialog) {
  do_effect(distress_command(), from_script, dialog);
}

void rec_distress() { rec_effect(distress_command()); }

// The script and token forms of this effect follow from the settings table alone, so a new setting
// there needs no code here.
bool proc_distress(short op, session_channel* channel, token_header* header, char** text, bool) {
  return proc_effect(distress_command(), op, channel, header, text);
}

}  // namespace effects
