// build_brush: the pens of the current definition, every squeeze, angle and radius step. The size
// is estimated before anything is released, so a brush too large for memory leaves the old one.
#include "brushengine/dabs/DabBuild.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/dabs/DabBuildSteps.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "kvcore/strings/KVString.h"
#include "base/ResourceStore.h"
#include "raster/MemoryHelpers.h"
#include "raster/RIP.h"

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kCapturedDab = 3;
constexpr int32_t kProfileWaterColor = 5;
constexpr double kBuildRimRadius = 6.0;

void alert(short number) {
  if (glbFunc.stop_alert) glbFunc.stop_alert(number);
}

void record_built(const BrushDefinition& d) {
  if (glbTessary.built_bdef) *glbTessary.built_bdef = d;
}

// A failed or cancelled build leaves a built_bdef that no definition matches, so the next
// comparison asks for a rebuild.
void forget_built() {
  if (!glbTessary.built_bdef) return;
  glbTessary.built_bdef->radius = 0;
  glbTessary.built_bdef->min_radius_fraction = 0;
}

// Refuses more than eight tenths of the application's memory, then asks the host's memory hook, or
// the built-in one when no hook is set.
bool room_for(uint64_t total) {
  if (total == kBrushUnbuildable) return false;
  if (total > RIP_instance()->GetTotalMemForApp() * 8 / 10) return false;
  return glbFunc.RIP_memory_prep ? glbFunc.RIP_memory_prep(total) : RIP_memory_prep(total);
}

// The progress display and the cursor, shown only with a title.
class Progress {
 public:
  explicit Progress(const TKVStringUTF8* title) : shown_(title != nullptr) {
    if (!shown_) return;
    if (glbFunc.set_wait_cursor) glbFunc.set_wait_cursor();
    unsigned char text[256];
    title->ToPPtr(text);
    if (glbFunc.wk_start) glbFunc.wk_start(text);
  }
  ~Progress() {
    if (!shown_) return;
    if (glbFunc.wk_done) glbFunc.wk_done();
    if (glbFunc.set_arrow_cursor) glbFunc.set_arrow_cursor();
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // True when the user asked to stop.
  bool Report(int index, int count) {
    if (!shown_ || !glbFunc.wk_fraction) return false;
    // The fraction is 16.16 without its whole part: index 3 of 12 gives 16384, a quarter. The
    // index must stay below count, or the result no longer fits 16 bits.
    return glbFunc.wk_fraction(uint16_t(int64_t(index) * 65536 / count), true);
  }

 private:
  bool shown_;
};

// The running maxima and union of the pens built, for sizing the brush buffers.
struct PenBounds {
  int16_t rows = 0, cols = 0;
  Rect rect{0, 0, 0, 0};

  // Extents are relative to the reference pixel: 9 rows with row_origin 4 span -4 to 5. The union
  // starts from an empty rectangle at 0, so it always contains that point.
  void Add(const aa_pen& set) {
    for (int i = 0; i < set.nphases * set.nphases; ++i) {
      if (!set.phase_pens[i]) continue;
      const pen_header& p = **set.phase_pens[i];
      if (p.nrows <= 0 || p.ncols <= 0) continue;
      rows = std::max(rows, p.nrows);
      cols = std::max(cols, p.ncols);
      rect.top = std::min<int16_t>(rect.top, int16_t(-p.row_origin));
      rect.left = std::min<int16_t>(rect.left, int16_t(-p.col_origin));
      rect.bottom = std::max<int16_t>(rect.bottom, int16_t(p.nrows - p.row_origin));
      rect.right = std::max<int16_t>(rect.right, int16_t(p.ncols - p.col_origin));
    }
  }
};

void store_counts(const DabSteps& steps) {
  if (glbTessary.nvector) *glbTessary.nvector = short(steps.nvector);
  if (glbTessary.n_rad_steps) *glbTessary.n_rad_steps = short(steps.n_rad);
  if (glbTessary.n_ang_steps) *glbTessary.n_ang_steps = short(steps.n_ang);
  if (glbTessary.n_squeeze_steps) *glbTessary.n_squeeze_steps = short(steps.n_squeeze);
}

// The entries are zeroed so that a build stopped halfway leaves null, not garbage, where no set
// was made.
aa_pen** allocate_pen_vector(int n) {
  if (pen_allocation_check && !pen_allocation_check()) return nullptr;
  auto** vector = static_cast<aa_pen**>(FullNewPtr(long(n) * long(sizeof(aa_pen*))));
  if (vector) std::memset(vector, 0, size_t(n) * sizeof(aa_pen*));
  return vector;
}

enum class Walk { kDone, kNoMemory, kCancelled };

// Steps 10 to 13: every set into the vector, in squeeze, angle, radius order.
Walk build_sets(const BrushDefinition& d, const DabSteps& steps, PenPicture pen_picture,
                const uint8_t* rim_table, aa_pen** vector, Progress& progress, PenBounds& bounds) {
  // The set of steps s, a, i lands at (s x n_ang + a) x n_rad + i: with 4 angles and 3 radii,
  // steps 1, 2, 1 give 19.
  int index = 0;
  int32_t xs = steps.first_x_squeeze, ys = steps.first_y_squeeze;
  for (int s = 0; s < steps.n_squeeze; ++s) {
    // Preparing copies keeps xs and ys on their even increments, whatever is done to sx and sy.
    int32_t sx = xs, sy = ys;
    prepare_squeeze_step(d, steps, sx, sy);
    int32_t angle = steps.first_angle;
    for (int a = 0; a < steps.n_ang; ++a) {
      // The matrices take no radius, so one call per angle serves the whole radius loop.
      compute_dab_matrices(steps, angle, sx, sy, pdef_forwards, pdef_backwards);
      int32_t r = steps.first_radius;
      for (int i = 0; i < steps.n_rad; ++i) {
        int phases = dab_phase_count(d.dab_type, steps.squeezed, r, sx, sy);
        // The radius as a 16.16 fraction of steps.radius16: half of it gives 32768. Other dab
        // types pass 0.
        int32_t bristle = d.dab_type == 2 ? int32_t(int64_t(r) * kOne / steps.radius16) : 0;
        aa_pen* set = make_aa_pen(pen_picture, r, angle, sx, sy, phases, rim_table, bristle, steps.squeezed);
        if (!set) return Walk::kNoMemory;
        vector[index++] = set;
        bounds.Add(*set);
        // Radii grow geometrically: 2.0 pixels (131072) with factor 0x18000 becomes 3.0 (196608).
        // The product needs 64 bits.
        r = int32_t(int64_t(r) * steps.radius_factor / kOne);
      }
      if (glbTessary.main_rsrcid) platform::ResourceStore::Instance().UseFile(*glbTessary.main_rsrcid);
      // Progress counts angles, so it starts again at each squeeze step. Cancelling is possible
      // only between angles, and only when a title was given.
      if (progress.Report(a, steps.n_ang)) return Walk::kCancelled;
      angle += steps.angle_increment;
    }
    xs += steps.x_squeeze_increment;
    ys += steps.y_squeeze_increment;
  }
  return Walk::kDone;
}

}  // namespace

short build_brush(PenPicture pen_picture, const TKVStringUTF8* title) {
  if (!glbTessary.bdef) return kBuildDone;
  // A copy, so that the definition recorded at the end is the one read here even if a host hook
  // changes bdef meanwhile.
  const BrushDefinition d = *glbTessary.bdef;

  if (d.dab_type == kCapturedDab && !pen_picture) {
    // Whatever this hook achieves, the call still ends with 292.
    if (glbFunc.try_reuse_dab_from_current_variant) glbFunc.try_reuse_dab_from_current_variant();
    alert(kBuildNoPenPicture);
    return kBuildNoPenPicture;
  }
  if (glbFunc.build_brush_notify_change) glbFunc.build_brush_notify_change();
  // Computed variants and image hoses paint without pens: only the definition is recorded.
  if (d.is_computed_brush() || d.stroke_type == kStrokeImageHose) {
    // Pens already in the vector are not released on this path.
    record_built(d);
    return kBuildDone;
  }

  // Refused before anything is released: no radius or thinness, counts beyond 16 bits, or too big
  // (and no host to keep pens).
  DabSteps steps;
  // The order matters: compute_dab_steps fills the steps used below, and the memory hook runs only
  // for a brush that can be built.
  if (!glbTessary.pen_vector || !compute_dab_steps(d, steps) || !room_for(compute_brush_size())) {
    alert(kBuildNoMemory);
    return kBuildNoMemory;
  }

  // Progress does not exist yet, so the wait cursor is set here and the early return below must
  // restore the arrow itself.
  if (title && glbFunc.set_wait_cursor) glbFunc.set_wait_cursor();
  // The old pens go before the new vector is allocated, so both are never held at once. From here
  // on a failure cannot fall back to the old brush.
  dispose_brush();
  aa_pen** vector = allocate_pen_vector(steps.nvector);
  if (!vector) {
    forget_built();
    if (title && glbFunc.set_arrow_cursor) glbFunc.set_arrow_cursor();
    alert(kBuildNoMemory);
    return kBuildNoMemory;
  }
  *glbTessary.pen_vector = vector;
  // Stored only once the new vector is in place; a refused build leaves the old counts with the
  // old pens.
  store_counts(steps);

  uint8_t rim_table[kRimTableSize] = {};
  // For other brushes the table stays all zero.
  if (d.is_digital_wet_brush() || d.profile == kProfileWaterColor) fill_rim_table(rim_table, kBuildRimRadius);

  PenBounds bounds;
  Walk walk;
  {
    platform::CurrentResourceFileScope keep_resource_file;
    // Its destructor closes the display and restores the arrow on every outcome, before the
    // buffers are allocated. The no-memory alert below still appears while the display is open.
    Progress progress(title);
    walk = build_sets(d, steps, pen_picture, rim_table, vector, progress, bounds);
    if (walk != Walk::kDone) {
      // The host's pen_vector already points at the partial vector, so this releases the sets made
      // so far.
      dispose_brush();
      forget_built();
      if (walk == Walk::kNoMemory) alert(kBuildNoMemory);
    }
  }
  if (walk == Walk::kCancelled) return kBuildCancelled;
  if (walk == Walk::kNoMemory) return kBuildNoMemory;

  // The largest height and width may come from different pens. All three bounds must be stored
  // before allocate_brush_buffers runs.
  if (glbTessary.clone_buf_height) *glbTessary.clone_buf_height = bounds.rows;
  if (glbTessary.clone_buf_width) *glbTessary.clone_buf_width = bounds.cols;
  if (glbTessary.wellbuf_rect) *glbTessary.wellbuf_rect = bounds.rect;
  allocate_brush_buffers();
  // Recorded last, so built_bdef names this definition only after the whole walk has succeeded.
  record_built(d);
  return kBuildDone;
}
