/*
 * Runs soften, sharpen or high pass on a layer, the canvas or an edited mask, driven by one shared
 * settings object that the dialog, the script handler and the worker all use. do_image_processor
 * resolves the target, puts the wanted operation into those settings, widens the area if coverage
 * spreads, and calls image_processor_rect inside an undo frame. That worker either hands over to
 * the disc filter or runs a pixel kernel directly on the picture's store, with a copy of the old
 * values beside it. The copy serves to bring back what the selection protects and, after a
 * preview, to put the whole area back. The operation is swapped in for the run only, and recording
 * has to happen before it is swapped back.
 */
#include "effects/focus/ImageProcessor.h"

#include <algorithm>
#include <cmath>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/DatabaseConversions.h"
#include "effects/focus/DiscFilter.h"
#include "effects/focus/PixelDatabase.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/records/UserMask.h"
#include "raster/RIP.h"
#include "selection/SelectionQueries.h"

namespace effects {

// The command tables below keep pointers to fields of this object, so it must stay a single static
// that is never moved or replaced.
ImageProcessorSettings& image_processor_settings() {
  static ImageProcessorSettings settings;
  return settings;
}

Rect image_processor_reach(const Rect& r, float amount, short height, short width) {
  // The clamp comes before the conversion to int so that a huge amount cannot overflow, and an
  // infinite or NaN amount grows by nothing. For amount 3.7 in a picture 25 high and 32 wide, a
  // rectangle of top 2, left 10, bottom 20, right 30 becomes 0, 7, 23, 32.
  const int by = std::isfinite(amount) ? int(std::clamp(amount, 0.0f, 32767.0f)) : 0;
  return Rect{short(std::max(r.top - by, 0)), short(std::max(r.left - by, 0)),
              short(std::min<int>(r.bottom + by, height)), short(std::min<int>(r.right + by, width))};
}

namespace {

// How a run treats its target.
struct ProcessorModes {
  user_mask* mask = nullptr;   // mask mode: the edited mask's values change
  bool transparency = false;   // the current layer's transparency is the selected mask
  bool masked_soften = false;  // a floating layer whose coverage takes part
};

// At most one of the three modes comes out set, and the order decides which: an edited mask wins,
// then a layer's transparency, then the coverage-aware soften. A host without the
// preserve_transparency hook counts as not preserving.
ProcessorModes ModesOf(picture* pic) {
  ProcessorModes m;
  canvas* doc = canvas::main_buffer;
  mask_entry* e = doc ? doc->selected_mask : nullptr;
  if (doc && in_mask_mode(doc) && e) {
    m.mask = e->mask;
    return m;
  }
  m.transparency = e && e->type == kMaskFloater && !pic->is_document;
  if (m.transparency) return m;
  const bool preserve = effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
  auto* l = dynamic_cast<layer*>(pic);
  m.masked_soften = l && !pic->is_document && l->floating && !preserve && l->use_mask;
  return m;
}

// The kernel of the operation over `r` of the picture's colour store (or the mask store).
bool RunKernel(short op, const ProcessorModes& m, picture* pic, picture_database target, picture_database d0,
               picture_database d1, const Rect& r, CPixelDatabase::FracProcPtr progress) {
  // masked_soften picks a kernel for the soften only; sharpen and high pass of such a layer take
  // the plain colour kernel at the end of their case. The three channel switches reach only the
  // plain sharpen. The default case can stand for high pass because image_processor_rect has
  // already turned other values away.
  const ImageProcessorSettings& s = image_processor_settings();
  CPixelDatabase k;
  canvas* doc = canvas::main_buffer;
  switch (op) {
    case kImageSoften:
      if (m.masked_soften) return k.MaskedSoften(pic, target, d0, r, s.amount, progress);
      if (m.transparency) return k.SoftenAlpha(pic, target, d0, r, s.amount, progress);
      if (m.mask) return k.SoftenUserMask(doc, target, d0, r, s.amount, progress);
      return k.Soften(pic, target, d0, r, s.amount, progress, false);
    case kImageSharpen:
      if (m.transparency)
        return k.SharpenAlpha(pic, target, d0, d1, r, s.amount, s.highlight, s.shadow, progress);
      if (m.mask) return k.SharpenUserMask(doc, target, d0, d1, r, s.amount, s.highlight, s.shadow, progress);
      return k.Sharpen(pic, target, d0, d1, r, s.amount, s.highlight, s.shadow, s.sharpen_red != 0,
                       s.sharpen_green != 0, s.sharpen_blue != 0, progress, false);
    default:
      if (m.transparency) return k.HighpassAlpha(pic, target, d0, d1, r, s.amount, progress);
      if (m.mask) return k.HighpassUserMask(doc, target, d0, d1, r, s.amount, progress);
      return k.Highpass(pic, target, d0, d1, r, s.amount, progress, false);
  }
}

// Row `y` of the run's values: colour, with the mask's values over it in mask mode.
void ReadValues(const ProcessorModes& m, picture* pic, picture_database store, short y, short left,
                short count, uint32_t* row) {
  pic->color_db->pb_get(y, left, count, row);
  if (m.mask) RIP_pb_get_mask(store, y, left, count, row, 0, false);
}

}  // namespace

// The kernel writes into the live store even for a preview, so the old values must be copied back
// before a preview returns. A preview succeeds only if the pane supplied a row to write to.
bool image_processor_rect(picture* pic, Rect* rp, bool use_mask, bool preview) {
  if (!pic || !rp || !pic->color_db.valid()) return false;
  const ImageProcessorSettings& s = image_processor_settings();
  const short kind = s.operation == kImageSoften     ? kDiscSoften
                     : s.operation == kImageSharpen  ? kDiscSharpen
                     : s.operation == kImageHighPass ? kDiscHighPass
                                                     : -1;
  if (kind < 0) return false;
  // The circular aperture leaves here before any database is made, and the disc filter receives no
  // channel switches.
  if (s.aperture_type == 1)
    return apply_disc_filter(kind, pic, rp, s.amount, s.highlight, s.shadow, use_mask, preview);

  const ProcessorModes m = ModesOf(pic);
  const bool mask_mode = m.mask != nullptr;
  picture_database store = mask_mode ? m.mask->database : pic->color_db;
  if (!store.valid()) return false;
  const short w = pic->width, h = pic->height;
  picture_database d0, d1;
  // A mask store holds four values to a 32-bit word, so its width is rounded up: 10 pixels need 3
  // words. The working databases must have the same shape as the store they stand in for.
  const short store_width = mask_mode ? short((w + 3) / 4) : w;
  const uint32_t fill = mask_mode ? 0xFFFFFFFFu : 0xFF000000u;
  if (!picture_database::new_database(d0, nullptr, store_width, h, fill, kTileDataColour, false, 0, 0) ||
      !picture_database::new_database(d1, nullptr, store_width, h, fill, kTileDataColour, false, 0, 0)) {
    // The second database is only tried if the first succeeded, so d0 is the one that may need
    // disposing. The later exits dispose of both by hand.
    if (d0.valid()) d0.dispose();
    return false;
  }
  const Rect r = *rp;
  // Kernel, copies and the final write all cover this grown rectangle; only the preview rows are
  // cut back to `r`.
  const Rect big = image_processor_reach(r, s.amount, h, w);
  const short rw = short(r.right - r.left), bw = short(big.right - big.left);
  // An empty rectangle still asks for one word, so a buffer that tests false points to failed
  // memory and not to zero width.
  RowBuffer a{size_t(std::max<short>(bw, 1))}, b{size_t(std::max<short>(bw, 1))};
  if (!a || !b) {
    host_stop_alert(kAlertEffectOutOfMemory);
    d0.dispose();
    d1.dispose();
    return false;
  }
  constexpr int kBusyCursor = 4, kArrowCursor = -1;
  const PreviewRows& pane = effects_state().preview_rows;
  uint32_t* first_scan = nullptr;
  CPixelDatabase::FracProcPtr progress = nullptr;
  if (preview) {
    first_scan = pane.start ? pane.start() : nullptr;
  } else {
    host_set_cursor(kBusyCursor);
    wk_start(kImageProcessorProgressTitle);
    wk_stepfactor = 1.0f / 3.0f;
    wk_offset = 0;
    progress = fracproc;
  }
  // This has to precede the kernel. d1 is read afterwards as the state before the run, by
  // `restore` and by the preview's copy back, so a kernel given d1 must leave the old values of
  // `big` in it.
  copy_database(store, d1, &big, nullptr, mask_mode);
  RunKernel(s.operation, m, pic, store, d0, d1, big, progress);
  // The final run asks the canvas itself whether there is a selection; `use_mask` steers the
  // preview rows.
  const bool selection = canvas::main_buffer && is_selection(canvas::main_buffer, nullptr);
  const bool alpha = m.transparency || m.masked_soften;
  // Expects the new row in `b` and fetches the old one into `a`. In mask mode the colour row is
  // read first and the old mask values laid over it, so the two rows differ only in the mask's
  // part.
  auto restore = [&](short y, short left, short count) {
    if (mask_mode) {
      pic->color_db->pb_get(y, left, count, a.data());
      RIP_pb_get_mask(d1, y, left, count, a.data(), 0, false);
    } else {
      d1->pb_get(y, left, count, a.data());
    }
    restore_frisket_mask(pic, y, left, count, b.data(), a.data(), alpha);
  };
  if (!preview) {
    for (short y = big.top; y < big.bottom; ++y) {
      ReadValues(m, pic, store, y, big.left, bw, b.data());
      if (selection) restore(y, big.left, bw);
      if (mask_mode) RIP_pb_put_mask(store, y, big.left, bw, b.data(), 0, false);
      else store->pb_put(y, big.left, bw, b.data());
      // Progress is a 16.16 fraction: row 50 of 200 gives 16384, a quarter. The result is not
      // looked at, so the write runs to the end once begun.
      wk_fraction(((long(y) - big.top) << 16) / std::max(1, big.bottom - big.top), false);
    }
    wk_done();
    host_set_cursor(kArrowCursor);
  } else if (first_scan) {
    uint32_t* scan = first_scan;
    for (short y = r.top; y < r.bottom; ++y) {
      ReadValues(m, pic, store, y, r.left, rw, b.data());
      if (use_mask) restore(y, r.left, rw);
      std::copy_n(b.data(), rw, scan);
      // Mask and transparency values are shown as grey: the byte is repeated in three channels,
      // 0x80 giving 0x808080. A mask's value lies in the low byte here, a layer's transparency in
      // the top one.
      for (short x = 0; x < rw && (mask_mode || m.transparency); ++x) {
        const uint32_t v = mask_mode ? scan[x] & 0xFF : scan[x] >> 24;
        scan[x] = v * 0x10101u;
      }
      // The pane says how many words to move on, which allows for rows wider than `rw`; without
      // the hook the rows are packed.
      scan += pane.next_scan ? pane.next_scan(scan, rw) : rw;
    }
    if (pane.end) pane.end(first_scan, short(r.bottom - r.top));
  }
  // The pane's run leaves the target as it was.
  if (preview) copy_database(d1, store, &big, nullptr, mask_mode);
  d0.dispose();
  d1.dispose();
  return !preview || first_scan != nullptr;
}

namespace {

bool Worker(picture* pic, Rect* rect, bool use_mask, bool preview) {
  return image_processor_rect(pic, rect, use_mask, preview);
}

}  // namespace

// The tables are built on the first call and shared from then on. The three rows have the same
// keyword, settings and handler and differ in dialog, sliders and check boxes, which is why
// recording and script handling can use any one of them.
const EffectCommand& image_processor_command(short operation) {
  ImageProcessorSettings& s = image_processor_settings();
  static const EffectSetting settings[] = {
      {"operation", SettingKind::Short, &s.operation, 0, 2, 460, 0, 0, "%d"},
      {"aperture_type", SettingKind::Short, &s.aperture_type, 0, 1, 472, 0, 0, "%d"},
      {"amount", SettingKind::Float, &s.amount, 0.0, 100.0, 459, 0.1, 3, "%8.5f"},
      {"highlight", SettingKind::Float, &s.highlight, 0.0, 1.0, 466, 0.01, 0, "%8.5f"},
      {"shadow", SettingKind::Float, &s.shadow, 0.0, 1.0, 467, 0.01, 0, "%8.5f"},
      {"sharpen_red", SettingKind::Short, &s.sharpen_red, 0, 1, 473, 0, 0, "%d"},
      {"sharpen_green", SettingKind::Short, &s.sharpen_green, 0, 1, 474, 0, 0, "%d"},
      {"sharpen_blue", SettingKind::Short, &s.sharpen_blue, 0, 1, 475, 0, 0, "%d"},
  };
  // Slider ranges are 16.16 values, so 100L << 16 matches the upper limit of 100 given for
  // "amount" above.
  static const EffectSlider amount[] = {{4, 2, 0, 100L << 16, 6553, 159, 1}};
  static const EffectSlider sharpen[] = {{4, 2, 0, 100L << 16, 6553, 159, 1},
                                         {7, 3, 0, 1L << 16, 655, 163, 0},
                                         {8, 4, 0, 1L << 16, 655, 164, 0}};
  static const EffectRadios apertures[] = {{5, 2, 1}};
  // With the circular aperture the channels do not apply: dimmed and shown checked.
  static const EffectCheckBox channels[] = {{9, 5, 1, 1}, {10, 6, 1, 1}, {11, 7, 1, 1}};
  auto row = [&](short op) {
    return EffectCommand{.token = kTokenImageProcessor,
                         .keyword = "image_processor",
                         .dialog = kImageProcessorDialogs[op],
                         .progress_title = kImageProcessorProgressTitle,
                         .settings = settings,
                         .sliders = op == kImageSharpen ? std::span<const EffectSlider>(sharpen)
                                                        : std::span<const EffectSlider>(amount),
                         .popups = {},
                         .worker = Worker,
                         .handler = proc_image_processor,
                         .use_mask = &s.use_mask,
                         .readout_sample = "100.00",
                         .radios = apertures,
                         .run = [](short) { do_image_processor(image_processor_settings().operation, 1); },
                         .checks = op == kImageSharpen ? std::span<const EffectCheckBox>(channels)
                                                       : std::span<const EffectCheckBox>()};
  };
  // The order must follow ImageOperation, because the operation is the index. Out-of-range
  // requests are clamped: 5 yields the high pass row.
  static const EffectCommand rows[3] = {row(kImageSoften), row(kImageSharpen), row(kImageHighPass)};
  return rows[std::clamp<short>(operation, 0, 2)];
}

// A call not from a script needs a dialog and its consent; a null dialog ends the command. The
// operation is restored on the ways out after it was set, while other settings changed by the
// dialog stay.
void do_image_processor(short operation, short from_script, EffectCommandDialog dialog) {
  if (operation < kImageSoften || operation > kImageHighPass) return;
  EffectTarget t;
  if (!resolve_target(t, from_script != 0)) return;
  ImageProcessorSettings& s = image_processor_settings();
  s.use_mask = !t.plain;
  const ProcessorModes m = ModesOf(t.pic);
  const short saved_operation = s.operation;
  s.operation = operation;
  if (!from_script && (!dialog || !dialog(image_processor_command(operation), t.pic, t.rect))) {
    s.operation = saved_operation;
    return;
  }
  canvas* doc = t.doc;
  auto* l = t.layer ? dynamic_cast<layer*>(t.pic) : nullptr;
  Rect work = t.rect;
  // Only a soften that involves a layer's coverage can put paint beyond the old edge; other runs
  // keep the resolved rectangle.
  const bool grows = l && operation == kImageSoften && (m.masked_soften || m.transparency);
  if (grows) {
    const short by = CPixelDatabase::SoftenSidebearing(s.amount);
    // With a selection the work area stays as it is. Without one it is widened by the sidebearing
    // and then passed through image_processor_reach with amount 0, which only clips it to the
    // layer.
    if (!is_selection(doc, nullptr))
      work = image_processor_reach(
          Rect{short(work.top - by), short(work.left - by), short(work.bottom + by), short(work.right + by)},
          0, l->height, l->width);
    grow_layer_rects(doc, l, by);
  }
  const short undo_label = kImageProcessorUndo[operation];
  // The step keeps what the worker writes: the target, grown where the soften spreads.
  const auto save = [&] {
    if (l) return save_floating_for_undo_inner(doc, l, &work, m.transparency, undo_label);
    return save_for_undo_inner(doc, &work, m.mask != nullptr, undo_label);
  };
  // The worker gets its own copy, since it takes a pointer, while `save` refers to `work`.
  Rect r = work;
  if (!run_in_undo_frame(doc, save, [&] { return image_processor_rect(t.pic, &r, s.use_mask, false); })) {
    s.operation = saved_operation;
    return;
  }
  // No recorder is passed here; recording follows by hand below, once the bounds are settled and
  // while `operation` still names what was run.
  finish_effect(t, nullptr);
  Rect shown = doc->effect_rect;
  inval_picture_rect(doc, &shown);
  if (grows) recompute_mask_bounds(l, false);
  rec_image_processor();
  s.operation = saved_operation;
}

// The soften row serves for all three operations, because "operation" is itself one of the
// recorded settings.
void rec_image_processor() { rec_effect(image_processor_command(kImageSoften)); }

bool proc_image_processor(short op, session_channel* channel, token_header* header, char** text, bool) {
  return proc_effect(image_processor_command(kImageSoften), op, channel, header, text);
}

}  // namespace effects
