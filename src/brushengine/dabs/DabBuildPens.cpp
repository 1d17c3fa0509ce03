// One pen set and its phase pens: each dab image copied from the dab function's buffer into a
// relocatable block behind its 8-byte header.
#include <cstdlib>
#include <cstring>
#include <new>

#include "brushengine/dabs/DabBuild.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/MemoryHelpers.h"

// Turns the definition in glbTessary into relocatable pen blocks. make_pen picks a shape function
// by dab type and packs its image, and make_aa_pen calls it once per pair of sub-pixel phases to
// fill a set. dispose_aa_pen takes such a set apart, also when a build stops halfway, and
// dispose_brush does so for the whole vector. Both builders ask the hook below before they
// allocate a block or a set; a null hook permits the allocation.
bool (*pen_allocation_check)() = nullptr;

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kProfileWaterColor = 5;
constexpr int16_t kPenTypeWetRemoveDensity = 36;
constexpr int32_t kSmallWaterRadius = 334232;  // 5.1 pixels: below it the rim is drawn to size

bool allocation_allowed() { return !pen_allocation_check || pen_allocation_check(); }

const BrushDefinition* definition() { return glbTessary.bdef; }

}  // namespace

pen_header** make_pen(PenPicture pen_picture, int32_t radius, int32_t angle, int32_t x_squeeze,
                      int32_t y_squeeze, int32_t h_phase, int32_t v_phase, const uint8_t* rim_table,
                      int32_t bristle_scale, bool squeezed) {
  const BrushDefinition* d = definition();
  if (!d || d->thinness == 0 || d->radius == 0 || d->dab_type > 4) return nullptr;
  DabExtent e;
  DabBuffer dab;
  switch (d->dab_type) {
    case 1:
      dab = compute_single_pixel_pen_dab(pen_picture, radius, angle, x_squeeze, y_squeeze, h_phase, v_phase,
                                         rim_table, bristle_scale, e, squeezed);
      break;
    case 2:
      dab = compute_bristle_pen_dab(radius, angle, h_phase, v_phase, rim_table, bristle_scale, e);
      break;
    // Types 3 and 4 land here as well as 0; the circular function itself decides whether a type 3
    // dab samples the captured picture.
    default:
      dab = compute_circular_pen_dab(pen_picture, radius, angle, x_squeeze, y_squeeze, h_phase, v_phase,
                                     rim_table, bristle_scale, e, squeezed);
      break;
  }
  if (!dab) return nullptr;
  long bytes = long(e.rows) * long(e.cols);
  if (bytes < 0 || !allocation_allowed()) return nullptr;
  auto** pen = reinterpret_cast<pen_header**>(FullNewHandle(long(sizeof(pen_header)) + bytes));
  if (!pen) return nullptr;
  // This reference points into a relocatable block, so nothing that could move the block may run
  // before the copy below is done.
  pen_header& h = **pen;
  h.nrows = e.rows;
  h.ncols = e.cols;
  // The extent gives the top edge relative to the centre, the header the centre relative to the
  // top: top -7 becomes row_origin 7.
  h.row_origin = int16_t(-e.top);
  h.col_origin = int16_t(-e.left);
  if (bytes) std::memcpy(reinterpret_cast<uint8_t*>(*pen) + sizeof(pen_header), dab.get(), size_t(bytes));
  return pen;
}

aa_pen* make_aa_pen(PenPicture pen_picture, int32_t radius, int32_t angle, int32_t x_squeeze,
                    int32_t y_squeeze, int phases, const uint8_t* rim_table, int32_t bristle_scale,
                    bool squeezed) {
  const BrushDefinition* d = definition();
  if (!d || phases < 1 || phases > 8 || !allocation_allowed()) return nullptr;
  auto* set = new (std::nothrow) aa_pen{};
  if (!set) return nullptr;
  // The recorded radius is the one along y: 10 pixels at a y squeeze of 0.5 is stored as 5. The
  // product needs 64 bits.
  set->radius = y_squeeze != kOne ? int32_t(int64_t(radius) * y_squeeze / kOne) : radius;
  set->profile = uint16_t(d->profile);
  if (glbTessary.n_ang_steps && *glbTessary.n_ang_steps > 1)
    std::memcpy(set->backward, pdef_backwards, sizeof set->backward);
  // Must be set before the loop: if a phase fails, dispose_aa_pen uses this count to find the pens
  // already made.
  set->nphases = uint16_t(phases);

  // Small watercolour dabs and most digital-wet ones draw their rim to their own size.
  uint8_t own_rim[kRimTableSize];
  if ((d->is_digital_wet_brush() && d->pen_type != kPenTypeWetRemoveDensity) ||
      (d->profile == kProfileWaterColor && radius <= kSmallWaterRadius)) {
    fill_rim_table(own_rim, radius / 65536.0);
    rim_table = own_rim;
  }

  // With 4 phases the step is 16384, so the pens sit at offsets of 0, 1/4, 1/2 and 3/4 pixel.
  int32_t step = kOne / phases;
  for (int v = 0; v < phases; ++v) {
    for (int h = 0; h < phases; ++h) {
      pen_header** pen = make_pen(pen_picture, radius, angle, x_squeeze, y_squeeze, h * step, v * step,
                                  rim_table, bristle_scale, squeezed);
      if (!pen) {
        dispose_aa_pen(set);
        return nullptr;
      }
      // The vertical phase picks the row: with 4 phases, v = 2 and h = 1 go to slot 9.
      set->phase_pens[v * phases + h] = pen;
    }
  }
  return set;
}

void dispose_aa_pen(aa_pen* pen) {
  if (!pen) return;
  int n = pen->nphases <= 8 ? pen->nphases : 8;
  for (int i = 0; i < n * n; ++i) FullDisposeHandle(reinterpret_cast<char**>(pen->phase_pens[i]));
  delete pen;
}

void dispose_brush() {
  if (!glbTessary.pen_vector) return;
  aa_pen**& vector = *glbTessary.pen_vector;
  if (vector) {
    int n = glbTessary.nvector ? *glbTessary.nvector : 0;
    for (int i = 0; i < n; ++i) dispose_aa_pen(vector[i]);
    // The vector is released with free and the sets with delete, so whoever builds them must
    // allocate to match.
    std::free(vector);
    // No pens are left of the definition built: the same one installed again is built anew.
    if (glbTessary.built_bdef) {
      glbTessary.built_bdef->radius = 0;
      glbTessary.built_bdef->min_radius_fraction = 0;
    }
  }
  vector = nullptr;
}
