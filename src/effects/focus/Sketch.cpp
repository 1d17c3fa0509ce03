/*
 * Turns a picture area into a line drawing: it is copied to a work store, reduced to luminance,
 * softened, edge-detected, optionally grained, thresholded at two levels and converted back to
 * pixels. The result goes either to a preview pane or into the picture, which is not written until
 * that last step. A command run resolves its target, lets a dialog adjust the settings, does the
 * work inside an undo frame and then records itself for scripts. One settings object is shared by
 * the dialog, the presets, the script tables and the pixel work.
 */
#include "effects/focus/Sketch.h"

#include <algorithm>
#include <cstring>

#include "base/ResourceStore.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/DatabaseConversions.h"
#include "effects/focus/FloatDatabase.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"

namespace effects {

// The object lives until the program ends and never moves, which the command tables rely on
// because they keep pointers to its fields.
SketchSettings& sketch_settings() {
  static SketchSettings settings;
  return settings;
}

// A grain byte of 100 is neutral: it cancels the offset o. With grain 1, byte 0 takes 0.5 down to
// about 0.108, and byte 200 takes it up to about 0.892. Values from 0.9 up are returned as they
// are, and the rest are held within 0 .. 1.
float sketch_grain_value(float v, uint8_t g, float grain) {
  const float k = grain / 255.0f, o = k * 100.0f;
  if (double(v) >= 0.9) return v;
  const float moved = (v - o) + float(g) * k;
  return moved > 1.0f ? 1.0f : moved < 0.0f ? 0.0f : moved;
}

namespace {

// The next of the eight stages of a real run.
void NextStage() { wk_offset += wk_stepfactor; }

}  // namespace

// An empty rectangle counts as success. False means an unusable picture, no memory, or a preview
// without a pane to draw in.
bool sketch_rect(picture* pic, Rect* rp, bool use_mask, bool preview) {
  if (!pic || !rp || !pic->color_db.valid()) return false;
  const Rect r = *rp;
  const short w = short(r.right - r.left);
  const long rows = r.bottom - r.top;
  if (w <= 0 || rows <= 0) return true;
  const SketchSettings& s = sketch_settings();
  picture_database work, scratch;
  // Both stores have the full size of the picture, so the rectangle's coordinates apply to them
  // unchanged. If the first cannot be made the second is never tried, so the cleanup tests each
  // one.
  const bool stores = picture_database::new_database(work, nullptr, pic->width, pic->height, 0xFF000000u,
                                                     kTileDataColour, false, 0, 0) &&
                      picture_database::new_database(scratch, nullptr, pic->width, pic->height, 0xFF000000u,
                                                     kTileDataColour, false, 0, 0);
  // The grain row holds bytes in four-byte elements, so its size is rounded up: 10 pixels take 3
  // elements, or 12 bytes.
  RowBuffer grain{size_t((w + 3) / 4)}, a{size_t(w)}, b{size_t(w)};
  if (!stores || !grain || !a || !b) {
    if (work.valid()) work.dispose();
    if (scratch.valid()) scratch.dispose();
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  constexpr int kBusyCursor = 4, kArrowCursor = -1;
  const PreviewRows& pane = effects_state().preview_rows;
  uint32_t* first_scan = nullptr;
  CFloatDatabase::FracProcPtr progress = nullptr;
  if (preview) {
    first_scan = pane.start ? pane.start() : nullptr;
  } else {
    host_set_cursor(kBusyCursor);
    wk_start(kSketchProgressTitle);
    wk_stepfactor = 1.0f / 8.0f;
    wk_offset = 0;
    progress = fracproc;
  }
  IPictureDatabase* p = pic->color_db;
  copy_database(pic->color_db, work, &r, progress, false);
  if (!preview) NextStage();
  convert_to_luminance(work, &r, progress);
  if (!preview) NextStage();
  CFloatDatabase kernels;
  kernels.Soften(work, scratch, r, s.smoothing, progress);
  if (!preview) NextStage();
  kernels.EdgeDetect(work, r, s.sensitivity, progress);
  if (!preview) NextStage();
  if (s.grain != 0.0f) {
    auto* bytes = reinterpret_cast<uint8_t*>(grain.data());
    EffectsHooks& host = effects_hooks();
    for (short y = r.top; y < r.bottom; ++y) {
      work->pb_get(y, r.left, w, b.data());
      // Without a grain source each byte is the neutral 100, so the stage leaves the values as
      // they were.
      if (host.grain_get) host.grain_get(y, r.left, w, bytes);
      else std::fill_n(bytes, w, uint8_t(100));
      for (short x = 0; x < w; ++x) {
        float v;
        // Each 32-bit pixel of the work store holds the bits of a float at this stage; memcpy
        // reads them without breaking the aliasing rules.
        std::memcpy(&v, &b[size_t(x)], 4);
        v = sketch_grain_value(v, bytes[x], s.grain);
        std::memcpy(&b[size_t(x)], &v, 4);
      }
      work->pb_put(y, r.left, w, b.data());
      if (progress) progress(float(y - r.top) / float(rows));
    }
    if (!preview) NextStage();
  }
  // The settings run opposite to the kernel's levels: a threshold of 0.7 is passed on as 0.3.
  kernels.HysteresisThreshold(work, r, 1.0f - s.threshold_high, 1.0f - s.threshold_low, progress);
  if (!preview) NextStage();
  convert_to_pixel_classic(work, &r, progress);
  if (!preview) NextStage();
  const bool layer = pic != canvas::main_buffer;
  uint32_t* scan = first_scan;
  for (short y = r.top; y < r.bottom && (!preview || scan); ++y) {
    work->pb_get(y, r.left, w, b.data());
    // The picture's own row has to be read before it is overwritten, since the mask step and the
    // layer's alpha both need it.
    if (use_mask || layer) p->pb_get(y, r.left, w, a.data());
    if (use_mask) restore_frisket_mask(pic, y, r.left, w, b.data(), a.data(), false);
    if (preview) {
      std::copy_n(b.data(), w, scan);
      // Without a next_scan routine the pane's rows are taken to lie directly one after another. A
      // null from that routine ends the loop early.
      scan += pane.next_scan ? pane.next_scan(scan, w) : w;
      continue;
    }
    p->pb_put(y, r.left, w, b.data());
    // A layer keeps its transparency.
    if (layer) p->pb_put_alpha(y, r.left, w, a.data());
    // Counting the row just finished brings the last report of this stage to its full 1.0.
    if (progress) progress(float(y - r.top + 1) / float(rows));
  }
  if (preview) {
    if (first_scan && pane.end) pane.end(first_scan, short(rows));
  } else {
    wk_done();
    host_set_cursor(kArrowCursor);
  }
  work.dispose();
  scratch.dispose();
  return !preview || first_scan != nullptr;
}

namespace {

bool Worker(picture* pic, Rect* rect, bool use_mask, bool preview) {
  return sketch_rect(pic, rect, use_mask, preview);
}

}  // namespace

int16_t get_SKPS_resid() { return platform::ResourceStore::Instance().UniqueID(kSketchPresetType); }

void sketch_preset_unpacker(std::span<const uint8_t> body) {
  // A preset that is too short is ignored and the settings stay as they are; bytes beyond the
  // expected size are not read.
  if (body.size() < kSketchPresetSize) return;
  std::memcpy(static_cast<void*>(&sketch_settings()), body.data(), kSketchPresetSize);
}

const EffectCommand& sketch_command() {
  SketchSettings& s = sketch_settings();
  // The script editor's labels (list 24) have numbers of their own: Distress and Spot Color name
  // other fields with 461-463 and 476-477.
  static const EffectSetting settings[] = {
      {"sensitivity", SettingKind::Float, &s.sensitivity, 1.0, 4.0, 4476, 0.01, 3, "%8.5f"},
      {"smoothing", SettingKind::Float, &s.smoothing, 1.0, 6.0, 4477, 0.01, 3, "%8.5f"},
      {"grain", SettingKind::Float, &s.grain, 0.0, 2.0, 4461, 0.01, 3, "%8.5f"},
      {"threshold_high", SettingKind::Float, &s.threshold_high, 0.0, 1.0, 4462, 0.01, 0, "%8.5f"},
      {"threshold_low", SettingKind::Float, &s.threshold_low, 0.0, 1.0, 4463, 0.01, 0, "%8.5f"},
  };
  // The second number is the index of the setting, and the limits repeat that setting's range in
  // 16.16, so 4L << 16 is the 4.0 of sensitivity. A range has to be changed in both tables.
  static const EffectSlider sliders[] = {
      {4, 0, 1L << 16, 4L << 16, 256, 178, 1}, {5, 1, 1L << 16, 6L << 16, 256, 179, 1},
      {6, 2, 0, 2L << 16, 256, 180, 1},        {7, 3, 0, 1L << 16, 256, 181, 0},
      {8, 4, 0, 1L << 16, 256, 182, 0},
  };
  static const EffectPresets kPresets{
      kSketchPresetType,     &s, kSketchPresetSize, kSketchPresetMenu, 9, 10, 11, get_SKPS_resid,
      sketch_preset_unpacker};
  static const EffectCommand command{.token = kTokenSketch,
                                     .keyword = "sketch",
                                     .dialog = kSketchDialog,
                                     .progress_title = kSketchProgressTitle,
                                     .settings = settings,
                                     .sliders = sliders,
                                     .popups = {},
                                     .worker = Worker,
                                     .handler = proc_sketch,
                                     .use_mask = &s.use_mask,
                                     .run = [](short from_script) { do_sketch(from_script); },
                                     .presets = &kPresets};
  return command;
}

void do_sketch(short from_script, EffectCommandDialog dialog) {
  EffectTarget t;
  if (!resolve_target(t, from_script != 0)) return;
  SketchSettings& s = sketch_settings();
  // Set before the dialog opens, because the command table hands the dialog a pointer to this
  // flag; the value read afterwards is the one used for the run.
  s.use_mask = !t.plain;
  // An interactive run stops here, before any undo is saved, if there is no dialog or the user
  // declines it. A script goes straight on with the current settings.
  if (!from_script && (!dialog || !dialog(sketch_command(), t.pic, t.rect))) return;
  Rect r = t.rect;
  // If the undo save or the effect fails, the run is neither recorded nor marked as a change to
  // the document.
  if (!run_in_undo_frame(
          t.doc, [&] { return save_target_for_undo(t, t.rect, short(kTokenSketch)); },
          [&] { return sketch_rect(t.pic, &r, s.use_mask, false); }))
    return;
  done_with_undo();
  rec_sketch();
  Rect shown = t.doc->effect_rect;
  inval_picture_rect(t.doc, &shown);
  if (t.layer) host_inval_floating_selection(t.doc, t.doc->current_layer);
  t.doc->changed = true;
}

void rec_sketch() { rec_effect(sketch_command()); }

// Playback uses the same command table as recording, so a change to its keywords affects both.
bool proc_sketch(short op, session_channel* channel, token_header* header, char** text, bool) {
  return proc_effect(sketch_command(), op, channel, header, text);
}

}  // namespace effects
