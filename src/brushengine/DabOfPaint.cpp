/*
 * Lays one dab, or one image hose item, at a 16.16 position. dab_of_paint lets the clone source's
 * luminance replace or weigh the given fractions, picks a pen from the size and angle grid,
 * settles the colour, fills the shared brush state pBSR and then lays the mark through the pattern
 * symmetries. The rectangle it reports starts empty and stays so when nothing is laid. pBSR and
 * glbTessary.bdef must be set before the call.
 */
#include "brushengine/DabOfPaint.h"

#include <algorithm>
#include <cmath>

#include "brushengine/Animation.h"
#include "brushengine/ImageHose.h"
#include "brushengine/PaintWell.h"
#include "brushengine/StrokeOutput.h"
#include "brushengine/clone/PatternSymmetries.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenSet.h"
#include "brushengine/stores/PixelWell.h"
#include "brushengine/wet/DigitalWet.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"

namespace {

constexpr int32_t kOne = 0x10000;

int32_t Round16(float v) { return int32_t(std::lround(double(v) * kOne)); }
int32_t Times(int64_t a, int64_t b) { return int32_t(a * b / kOne); }
// A missing or non-positive count becomes one step, so the pen grid has at least one entry.
short Steps(short* n) { return n && *n > 0 ? *n : 1; }

// The step of a fraction among n steps, held to the steps there are.
int StepOf(long fraction, int n) {
  // Step 0 stands for 0 and step n - 1 for 1.0: with 5 steps, 32768 gives step 2. The clamp
  // catches fractions outside that range.
  return std::clamp(int(std::lround(double(fraction) * (n - 1) / kOne)), 0, n - 1);
}

bool Clone(int8_t animator) { return animator == kAnimatorClone; }

picture* CloneSource() { return glbTessary.clone_source ? *glbTessary.clone_source : nullptr; }

// The layer switches a stroke's first point sets beside the brush state.
void SetLayerSwitches() {
  picture* p = DrawingPicture();
  const bool in_layer = p && !p->is_document;
  const bool preserve = glbTessary.preserve_transparency && *glbTessary.preserve_transparency;
  const bool pick_up = glbTessary.pick_up_underlying_color && *glbTessary.pick_up_underlying_color;
  // Layer alpha is written only in a layer whose transparency isn't preserved; a document has no
  // such alpha to write.
  pBSR->layer_alpha_write = in_layer && !preserve ? 1 : 0;
  pBSR->pick_up_underlying = in_layer && pick_up ? 1 : 0;
}

// The grain, opacity and depth of the dab from the given fractions, the variant's grain range
// left aside; L (0 .. 65535) weighs those driven by the clone source.
void SetAmounts(const BrushDefinition& d, long grain, long opacity, int32_t luminance) {
  int32_t g = Times(Round16(d.grain), grain);
  int32_t o = Times(Round16(d.opacity), opacity);
  int32_t depth = Round16(d.depth);
  // A negative luminance means none was read, and the amounts stand as given. Otherwise a grain of
  // 32768 under a luminance of 32896 becomes 16448.
  if (luminance >= 0) {
    if (Clone(d.grain_animator)) g = Times(g, luminance);
    if (Clone(d.opacity_animator)) o = Times(o, luminance);
    if (Clone(d.depth_animator)) depth = Times(depth, luminance);
  }
  set_brush_state_grain_forms(g);
  set_brush_state_opacity(o);
  pBSR->depth = depth;
  pBSR->depth8 = uint16_t(depth >> 8);
}

void LayDab(aa_pen* set, long* pos, Rect* out) {
  Point pt;
  pen_header** dab = nullptr;
  aa_brush_coerce(pos, set, &pt, &dab);
  if (!dab || !*dab) return;
  // The origin is the pen's hot spot within its own rows and columns: at v = 100, a row origin of
  // 8 and 17 rows cover 92 up to, but not including, 109.
  const pen_header& h = **dab;
  *out = Rect{short(pt.v - h.row_origin), short(pt.h - h.col_origin), short(pt.v - h.row_origin + h.nrows),
              short(pt.h - h.col_origin + h.ncols)};
  // The flag is raised for this dab only, and the earlier value goes back at the end, so a replay
  // already under way stays marked.
  short* replaying = glbTessary.replaying_stroke;
  const short was_replaying = replaying ? *replaying : 0;
  if (replaying) *replaying = 1;
  // Asked once, so that the init, preparation and finishing steps of each well stay paired even if
  // the answer would change while the dab is laid.
  const bool pixel = use_pixel_well(), depth = use_pixel_well_depth();
  if (pixel) pixel_well_init(pt);
  if (depth) pixel_well_depth_init(pt);
  if (pixel) pixel_well_preproc(pt, *dab);
  if (depth) pixel_well_depth_preproc(pt, *dab);
  StoreWrapContext context{dab, 1, out};
  enumerate_pattern_symmetries(DrawingPicture(), pt, pos, &context, sd_proc);
  if (pixel) pixel_well_postproc(pt, *dab);
  if (depth) pixel_well_depth_postproc(pt, *dab);
  if (replaying) *replaying = was_replaying;
}

int32_t HoseRank(int8_t animator, long given, int32_t luminance) {
  if (animator == kAnimatorSequential) return kSequentialRank;
  int64_t r = given;
  if (Clone(animator) && luminance >= 0) r = r * luminance / kOne;
  // Holds the rank below 1.0, so a full fraction of 65536 becomes 65535.
  return int32_t(std::min<int64_t>(r, kOne - 1));
}

void LayItem(const BrushDefinition& d, long* pos, Rect* out, long size, long angle, long rank1, long rank2,
             long rank3, int32_t luminance, StructuredCloneParams& params) {
  ihd_context context;
  context.data.rank1 = HoseRank(d.rank1_animator, rank1, luminance);
  context.data.rank2 = HoseRank(d.rank2_animator, rank2, luminance);
  context.data.rank3 = HoseRank(d.rank3_animator, rank3, luminance);
  // The angle wraps, so a full turn is the same as 0.
  context.data.angle = uint32_t(angle) & 0xFFFF;
  context.data.scale = int32_t(size);
  context.data.params = &params;
  // Adding half before the shift rounds to the nearest pixel, also for negative positions.
  const short x = short((pos[0] + kOne / 2) >> 16), y = short((pos[1] + kOne / 2) >> 16);
  context.laid = Rect{y, x, y, x};
  enumerate_pattern_symmetries_fixed(DrawingPicture(), pos, &context, ihd_proc);
  *out = context.laid;
}

}  // namespace

void dab_of_paint(long* pos, Rect* out, long size, long angle, long grain, long opacity, long rank1,
                  long rank2, long rank3, bool keep_angle, StructuredCloneParams& params) {
  const BrushDefinition& d = *glbTessary.bdef;
  *out = Rect{0, 0, 0, 0};
  const uint32_t saved_cur = pBSR->cur_color;
  uint32_t scratch = saved_cur;
  // Without a host foreground colour, the changes go to scratch and the code below needs no null
  // checks.
  uint32_t& fore_rgb = glbTessary.fore_rgb_color ? *glbTessary.fore_rgb_color : scratch;
  const uint32_t saved_rgb = fore_rgb;

  const short n_rad = Steps(glbTessary.n_rad_steps), n_ang = Steps(glbTessary.n_ang_steps);
  BrushSavePnt at;
  at.x = int32_t(pos[0]);
  at.y = int32_t(pos[1]);
  at.pressure = kOne;
  BrushTrackingState bts{&at, 0, 0, 0};
  // Reading the source costs an average over many pixels, so it is skipped unless a setting listed
  // here uses it. Size and angle count only when the pen set has more than one step to choose
  // from.
  const bool drives = (Clone(d.radius_animator) && n_rad > 1) || (Clone(d.angle_animator) && n_ang > 1) ||
                      Clone(d.grain_animator) || Clone(d.opacity_animator);
  const int32_t luminance = drives ? clone_luminance(&bts) : -1;
  if (luminance >= 0) {
    // Size and angle are replaced by the luminance, whereas grain and opacity are multiplied by it
    // in SetAmounts.
    if (Clone(d.radius_animator)) size = luminance;
    if (Clone(d.angle_animator) && !keep_angle) angle = luminance;
  }

  aa_pen* set = nullptr;
  aa_pen** sets = glbTessary.pen_vector ? *glbTessary.pen_vector : nullptr;
  const short count = glbTessary.nvector ? *glbTessary.nvector : 0;
  // Pens are stored angle by angle, with all sizes of one angle together: with 5 sizes and 4
  // angles, a full angle and a size of 32768 give 3 * 5 + 2 = 17.
  const int entry = StepOf(angle, n_ang) * n_rad + StepOf(size, n_rad);
  if (sets && entry < count) set = sets[entry];
  // Without a pen the radius comes from the variant: 10 pixels with a minimum fraction of 0.2 at
  // half size give 6 pixels.
  int32_t radius =
      set ? set->radius
          : int32_t(std::lround(d.radius *
                                (d.min_radius_fraction + (1 - d.min_radius_fraction) * double(size) / kOne) *
                                kOne));
  // Set before the colour steps. The luminance above was averaged over the radius that stood here
  // earlier.
  if (glbTessary.cur_radius) *glbTessary.cur_radius = radius;

  // Returning here is possible without restoring, as neither colour has changed yet.
  if (d.clone_sample && !CloneSource()) return;
  if (d.clone_sample) clone_sample_color(pos);
  if (ColorModifyProc modify =
          glbTessary.colormodifyproc ? as_color_modify_proc(*glbTessary.colormodifyproc) : nullptr)
    modify_dab_colour(modify, &bts, fore_rgb);
  if (!d.clone_sample && glbFunc.printable_color_check) glbFunc.printable_color_check(&pBSR->cur_color);

  refresh_brush_state(d);
  SetLayerSwitches();
  // Comes after the refresh, so this dab's own amounts are written over whatever the refresh sets.
  SetAmounts(d, grain, opacity, luminance);
  if (d.is_digital_wet_brush()) brush_wet::ensure_digital_wet(DrawingPicture());

  if (d.stroke_type == kStrokeImageHose)
    LayItem(d, pos, out, size, angle, rank1, rank2, rank3, luminance, params);
  else if (set) LayDab(set, pos, out);

  // Puts both colours back, so that one dab's variation doesn't become the starting colour of the
  // next.
  pBSR->cur_color = saved_cur;
  fore_rgb = saved_rgb;
}
