/*
 * Blurs each pixel with an aperture chosen by a source value at that pixel. do_depth_of_field
 * resolves the target, runs the dialog unless a script calls, widens the work area for a layer
 * with coverage, and passes depth_of_field_rect as the worker of finish_spreading_blur. The worker
 * builds 256 apertures, then for each row reads the source values and a band of surrounding rows,
 * and integrates one aperture per pixel. Finished rows go through BlurRowOutput, so a real run
 * does not change the picture while it is still being read. The settings are one shared object,
 * which the dialog, scripts and worker reach through dof_settings and dof_command.
 */
#include "effects/focus/DepthOfField.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/Aperture.h"
#include "effects/focus/BlurModes.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/records/UserMask.h"
#include "raster/RIP.h"
#include "selection/SelectionQueries.h"
#include "selection/masks/MaskStore.h"

namespace effects {

DofSettings& dof_settings() {
  static DofSettings settings;
  return settings;
}

// Level 0 gives min exactly and 128 is added to round. With radii of 1 and 20 pixels, level 128
// gives 10.5 pixels and level 255 about 19.93. A minimum above the maximum makes the difference
// negative, and the radius then falls as the level rises.
long dof_level_radius(long min, long max, int level) {
  // 64 bits: (max - min) * level passes 32 bits above about 128 pixels.
  return long(int64_t(min) + ((int64_t(max - min) * level + 128) >> 8));
}

namespace {

// The source value is a byte, so one aperture per value makes 255 - value a valid index without a
// check.
constexpr int kLevels = 256;

// The side of the square an aperture of this 16.16 radius fills. The shift rounds down, also for
// negative values: 1 pixel gives (32768 - 65536) >> 16 = -1 and a side of 3, 20 pixels a side of
// 41, and 0.5 pixel a side of 1.
long SideOf(long radius) { return std::max<long>(0, 1 - 2 * ((32768 - radius) >> 16)); }

// The source row of a run: the ordinary ones, or a usable mask of the document.
bool SourceUsable(short code) {
  // Sources other than masks pass without further checks; a mask row must both exist in the menu
  // and be usable now.
  if (code == kDofSeparator) return false;
  if (source_of(kDofSources, code) != StrengthSource::Mask) return true;
  return source_mask_row(kDofSources, code) && source_usable(kDofSources, code);
}

// Takes the undo step back after a failed real run. A preview writes to the pane and not to the
// picture, so it has nothing to undo.
void Rollback(bool preview) {
  if (!preview) undo(true);
}

}  // namespace

// Nine bytes a column cover two rows of 32-bit words and one row of depth bytes. Each aperture
// counts four bytes per cell: with both radii at 1 pixel the sides are 3, so the 256 apertures
// take 256 * 36 = 9216 bytes.
long memory_needed_for_radius(const Rect& r, long min, long max) {
  const long width = r.right - r.left;
  long largest = 0, sum = 0;
  for (int i = 0; i < kLevels; ++i) {
    const long side = SideOf(dof_level_radius(min, max, i));
    largest = std::max(largest, side);
    sum += 4 * side * side;
  }
  return width * 9 + 4 * largest * largest + sum;
}

// Each try assumes a minimum radius of one pixel. 58982 / 65536 is about 0.9, so the tries run
// 100, 90, 81 and so on; the product needs 64 bits.
long dof_slider_maximum(const Rect& r) {
  long m = 100L << 16;
  while (m > (20L << 16) &&
         !RIP_memory_prep(static_cast<unsigned long long>(memory_needed_for_radius(r, 1L << 16, m))))
    m = long(int64_t(m) * 58982 / 65536);
  return m;
}

// An empty rectangle counts as success. The failures found before the output object exists roll
// back here, while a stop during the rows is rolled back inside put, so that path must not call
// Rollback again.
bool depth_of_field_rect(picture* pic, Rect* rp, const Rect& bounds, bool obey_selection, bool preview) {
  if (!pic || !rp || !pic->color_db.valid()) return false;
  const Rect r = *rp;
  const short width = short(r.right - r.left);
  const long rows = r.bottom - r.top;
  if (width <= 0 || rows <= 0) return true;
  const DofSettings& s = dof_settings();
  const BlurModes modes = blur_modes(pic);
  if (!SourceUsable(s.using_source) || (modes.mask_editing && !modes.mask)) {
    Rollback(preview);
    return false;
  }
  // The finished rows wait here until the last one, so every neighbourhood reads the old picture.
  std::unique_ptr<RowBuffer> scratch;
  if (!preview) {
    scratch = std::make_unique<RowBuffer>(size_t(width) * size_t(rows));
    if (!*scratch) {
      Rollback(preview);
      return false;
    }
  }
  std::vector<std::unique_ptr<CAperture>> apertures;
  apertures.reserve(kLevels);
  long reach = 0, weights = 0;
  for (int i = 0; i < kLevels; ++i) {
    apertures.push_back(std::make_unique<CAperture>(dof_level_radius(s.min_radius, s.max_radius, i)));
    // Sides are odd, so half a side, rounded down, is the distance from the centre to the edge: 41
    // gives 20. The largest sets the margin of the band.
    reach = std::max<long>(reach, apertures.back()->side() / 2);
    weights += apertures.back()->GetMemoryRequired();
  }
  // The answer is not used: this asks for room, and a real shortage shows up in Compute or in the
  // buffers below.
  RIP_memory_prep(static_cast<unsigned long long>(weights));
  bool computed = true;
  for (auto& a : apertures) computed = computed && a->Compute();
  // Every neighbourhood of a row lies in one band of source rows, `reach` past the row all round.
  const long band_width = width + 2 * reach, band_rows = 2 * reach + 1;
  RIP_memory_prep(static_cast<unsigned long long>(band_width * band_rows * 4 + long(width) * 9));
  RowBuffer band{size_t(band_width * band_rows)}, row{size_t(width)}, saved{size_t(width)};
  std::vector<uint8_t> depth;
  bool buffers = computed && band && row && saved;
  if (buffers) {
    // The vector reports a lack of memory by throwing, the row buffers by testing false; catching
    // it here sends both to the same alert.
    try {
      depth.resize(size_t(width));
    } catch (const std::bad_alloc&) {
      buffers = false;
    }
  }
  if (!buffers) {
    host_stop_alert(kAlertEffectOutOfMemory);
    Rollback(preview);
    return false;
  }

  // Created after the allocations, so a run that lacks memory ends before the busy cursor and
  // progress appear.
  BlurRowOutput out(pic, r, modes, preview, scratch.get(), kDofProgressTitle);
  if (!out.ok()) return false;
  user_mask* source_store = modes.mask_editing ? modes.mask : nullptr;
  for (short y = r.top; y < r.bottom; ++y) {
    if (modes.coverage) read_bounded_row(pic, bounds, y, r.left, width, row.data());
    else pic->color_db->pb_get(y, r.left, width, row.data());
    // The order counts: the source is worked out while the row still holds the picture's pixels,
    // then an edited mask's values replace them, and the copy for the selection is taken last so
    // that it holds the unblurred values of what is being blurred.
    source_row(kDofSources, s.using_source, pic, y, r.left, width, row.data(), depth.data());
    if (modes.mask_editing) get_mask_span(modes.mask, y, r.left, width, row.data(), 0);
    if (obey_selection) std::copy_n(row.data(), width, saved.data());
    for (long b = 0; b < band_rows; ++b)
      CAperture::PBGetExtended(pic, source_store, short(y - reach + b), short(r.left - reach),
                               short(band_width), band.data() + size_t(b * band_width));
    for (short x = 0; x < width; ++x) {
      // White (255) picks aperture 0, the minimum radius, and black (0) picks aperture 255.
      const CAperture& a = *apertures[size_t(255 - depth[size_t(x)])];
      // Centres a smaller aperture in the band. With a reach of 20 and a side of 3, off is 19: the
      // square starts at row 19, column x + 19, and its centre at row 20, column x + 20 is the
      // pixel itself.
      const long off = reach - a.side() / 2;
      const uint32_t* at = band.data() + size_t(off * band_width + x + off);
      // With coverage the whole word is replaced, transparency included. The other two cases keep
      // the bits they do not blur: all but the low byte for a mask, the top byte for colour.
      if (modes.coverage) {
        row[size_t(x)] = a.IntegrateRows(at, band_width, true, modes.inverted, false);
      } else if (modes.mask_editing) {
        row[size_t(x)] = (row[size_t(x)] & 0xFFFFFF00u) | a.IntegrateRows(at, band_width, false, false, true);
      } else {
        row[size_t(x)] =
            (row[size_t(x)] & 0xFF000000u) | a.IntegrateRows(at, band_width, false, false, false);
      }
    }
    if (obey_selection) restore_frisket_mask(pic, y, r.left, width, row.data(), saved.data(), modes.coverage);
    if (!out.put(y, row.data())) return false;
  }
  out.finish();
  return true;
}

namespace {

bool DofWorker(picture* pic, Rect* rect, bool use_mask, bool preview) {
  return depth_of_field_rect(pic, rect, *rect, use_mask, preview);
}

// The sliders' top follows the memory a run over the target would need.
std::span<EffectSlider> DofSliders() {
  // Static and not const, because do_depth_of_field rewrites each max before it opens the dialog.
  static EffectSlider sliders[] = {{4, 0, 1L << 16, 100L << 16, 6553, kDofMaximumLabel, 4},
                                   {5, 1, 1L << 16, 100L << 16, 6553, kDofMinimumLabel, 4}};
  return sliders;
}

// The intersection of two rectangles; where they do not meet, the result has a bottom or right
// that is not past its top or left.
Rect Clipped(Rect r, const Rect& to) {
  return Rect{std::max(r.top, to.top), std::max(r.left, to.left), std::min(r.bottom, to.bottom),
              std::min(r.right, to.right)};
}

}  // namespace

const EffectCommand& dof_command() {
  DofSettings& s = dof_settings();
  // Radii from a script are held to the sliders' range; a minimum above the maximum may stay.
  static const EffectSetting settings[] = {
      {"maximum", SettingKind::Fixed, &s.max_radius, 1.0, 100.0, 385, 0.1, 2, "%8.3f"},
      {"minimum", SettingKind::Fixed, &s.min_radius, 1.0, 100.0, 386, 0.1, 2, "%8.3f"},
      {"using", SettingKind::Short, &s.using_source, 1, 8, 0, 0, 0, "%d", true},
  };
  static const EffectPopup popups[] = {{7, 2, kDofSourceMenu, kDofEditorMenu}};
  static const EffectCommand command{.token = kTokenDepthOfField,
                                     .keyword = "variable_blur_concentration",
                                     .dialog = kDepthOfFieldDialog,
                                     .progress_title = kDofProgressTitle,
                                     .settings = settings,
                                     .sliders = DofSliders(),
                                     .popups = popups,
                                     .worker = DofWorker,
                                     .handler = proc_depth_of_field,
                                     .use_mask = &s.use_mask,
                                     .readout_sample = "100.00",
                                     .sources = &kDofSources,
                                     .source_setting = 2,
                                     .load_alert = 0,
                                     .run = [](short from_script) { do_depth_of_field(from_script); }};
  return command;
}

void do_depth_of_field(short from_script, EffectCommandDialog dialog) {
  EffectTarget t;
  if (!resolve_target(t, from_script != 0)) return;
  DofSettings& s = dof_settings();
  const bool clone = effects_hooks().has_clone_source && effects_hooks().has_clone_source();
  // The fallback is stored in the shared settings, so later runs and the recording see source 3 as
  // well.
  if (s.using_source == 4 && !clone) s.using_source = 3;
  s.use_mask = !t.plain;
  if (!from_script) {
    const long top = dof_slider_maximum(t.rect);
    for (EffectSlider& slider : DofSliders()) slider.max = top;
    if (!dialog || !dialog(dof_command(), t.pic, t.rect)) return;
  }
  canvas* doc = t.doc;
  auto* l = t.layer ? dynamic_cast<layer*>(t.pic) : nullptr;
  // Kept at the size before growth: the worker reads rows through it, and the columns and rows
  // added around the layer then count as clear.
  const Rect bounds = t.rect;
  Rect work = t.rect;
  const bool coverage = l && blur_modes(t.pic).coverage;
  if (coverage) {
    // Rounded up to whole pixels so that the margin holds the full radius: 20.0 gives 20 and 20.1
    // gives 21.
    const int c = int(std::ceil(s.max_radius / 65536.0));
    // Only a run without a selection spreads past the target. With a margin of 20, columns 10 to
    // 50 become -10 to 70 and are then cut to the layer, starting at 0.
    if (!is_selection(doc, nullptr))
      work = Clipped(
          Rect{short(work.top - c), short(work.left - c), short(work.bottom + c), short(work.right + c)},
          Rect{0, 0, l->height, l->width});
    grow_layer_rects(doc, l, c);
  }
  // A step that was not made or a stopped run returns before recording, so scripts hold completed
  // runs only.
  if (!finish_spreading_blur(t, l, coverage, work, short(kTokenDepthOfField), [&](Rect* r) {
        return depth_of_field_rect(t.pic, r, bounds, s.use_mask, false);
      }))
    return;
  rec_depth_of_field();
}

void rec_depth_of_field() { rec_effect(dof_command()); }

bool proc_depth_of_field(short op, session_channel* channel, token_header* header, char** text, bool) {
  return proc_effect(dof_command(), op, channel, header, text);
}

}  // namespace effects
