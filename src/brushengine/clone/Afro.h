// The affine item rotation: a rectangular cell of a source picture laid rotated and scaled about a
// point, row by row. The image hose lays its turned or scaled nozzle items through it.
#pragma once

#include <cstdint>

#include "brushengine/clone/StructuredCloneParams.h"
#include "raster/RasterTypes.h"

class picture;
class IMip;

// Where the laid rows go: the image hose composites each into the destination. Rows are item
// pixels 0xAARRGGBB, count of them from first_column of destination row `row`.
using ImageHoseSpanProc = void (*)(picture* destination, uint32_t* item_row, short first_column, short row,
                                   short count, bool grain_varies, bool by_opacity,
                                   StructuredCloneParams& params);
extern ImageHoseSpanProc image_hose_span_proc;  // none until the image hose installs it

// An affine matrix of six 16.16 words, (x, y) -> (a x + b y + tx, c x + d y + ty), then two zeros.
enum AffineWord { kAffA, kAffB, kAffTx, kAffC, kAffD, kAffTy };

struct Afro {
  int32_t src_x = 0, src_y = 0;                  // 16.16, the cell's centre in the source
  int32_t dst_x = 0, dst_y = 0;                  // 16.16, where that centre is laid
  int32_t scale_x = 0x10000, scale_y = 0x10000;  // 16.16, at least 1/256
  int32_t angle = 0;                             // 16 bits of a turn
  int32_t dst_to_src[8] = {};
  int32_t src_to_dst[8] = {};
  int32_t corners[8] = {};  // (x, y) 16.16 of the topmost, rightmost, lowest and leftmost corner

  // Stores the placement, computes the matrices and corners, and returns the laid cell's bounds.
  // The cell and the source centre are in the item's own coordinates.
  static Rect Prepare(Afro& afro, Rect* cell, int32_t dst_x, int32_t dst_y, int32_t src_x, int32_t src_y,
                      int32_t scale, int32_t angle);
  void ComputeAffineMatrices();
  void SetDabcd(Rect* cell);
  // Scan-converts the prepared cell into rows of `destination` and hands each, clipped to the
  // destination, to image_hose_span_proc. Samples come from `sampler` when the nozzle has one
  // (positions relative to the item, at the level of the scale), else bilinearly from `source`
  // at the item's place in the nozzle grid.
  static void RotatePictureClip(Afro& afro, picture* destination, picture* source, Rect* cell, IMip* sampler,
                                bool grain_varies, bool by_opacity, long item, StructuredCloneParams& params);
};
extern Afro g_afro;

// Turns (x, y) about (cx, cy) by angle (16 bits of a turn), 16.16 in and out.
void fix_rotate(int32_t* x, int32_t* y, int32_t angle, int32_t cx, int32_t cy);

namespace Affine {
// out = matrix applied to the 16.16 point in; each product truncated.
void TransformPoint(const int32_t* matrix, int32_t* out, const int32_t* in);
}  // namespace Affine
