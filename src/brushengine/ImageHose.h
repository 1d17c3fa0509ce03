// The image hose: at each dab position a stroke lays one item of a nozzle, a picture holding a grid
// of equally sized images with their masks. Up to three ranks choose the item; it is laid upright
// at its own size, or turned and scaled through the affine item rotation, into the drawing picture
// or into a painted mask.
#pragma once

#include <cstdint>

#include "brushengine/clone/StructuredCloneParams.h"
#include "brushengine/core/BrushTracking.h"
#include "raster/RasterTypes.h"

class picture;
class IPictureDatabase;

// A rank selector that steps through the rank's items in turn instead of following an expression.
constexpr int32_t kSequentialRank = int32_t(0x80000000u);
// The stop alerts: a nozzle cell outside the nozzle picture; row buffers that cannot grow.
constexpr short kAlertNozzleCellOutside = 388;
constexpr short kAlertHoseOutOfMemory = 11;

// What the output step hands to ihs_proc.
struct ih_data {
  int32_t rank1 = 0, rank2 = 0, rank3 = 0;  // 16.16 fractions, or kSequentialRank
  uint32_t angle = 0;                       // 16 bits of a turn
  int32_t scale = 0x10000;                  // 16.16
  StructuredCloneParams* params = nullptr;
};

// The dab of paint's context: the record, and the union of the rectangles laid (empty at first:
// left == right).
struct ihd_context {
  ih_data data;
  Rect laid{0, 0, 0, 0};
};

// Fills the record from the variant's expressions; false when no item is to be laid.
bool compute_image_hose_animators(BrushTrackingState* bts, ih_data* out);
// The item's angle in 16 bits of a turn.
uint16_t compute_animation_angle(BrushTrackingState* bts);

// Lays the item with advancing sequential ranks and reports its rectangle to the host; context is
// an ih_data.
void ihs_proc(picture* p, long* pos, void* context);
// The same without advancing, uniting the rectangle into an ihd_context.
void ihd_proc(picture* p, long* pos, void* context);

// Chooses, places and lays one item at pos (16.16); its rectangle goes to out. False when nothing
// was laid.
bool structured_clone_store(picture* p, long* pos, int32_t rank1, int32_t rank2, int32_t rank3,
                            uint32_t angle, int32_t scale, Rect* out, bool advance,
                            StructuredCloneParams& params);

// Combines a row of item pixels into a picture row through the host's compositing: by opacity or
// by maximum, without the selection, through it, or through its inverse as the picture's limits say.
void CombineBuffers(picture* p, uint32_t* destination, uint32_t* source, short count, bool by_opacity);

// Saves every tile of `store` that the rectangle touches for undo; `flag` withholds the undo copy,
// `mask` says the store is a packed mask (four values to a word).
void save_rt_for_undo(IPictureDatabase* store, Rect* r, bool flag, bool mask);

// Composites one row of a turned or scaled item into the picture; installed as the affine item
// rotation's span procedure.
void output_image_hose_span(picture* p, uint32_t* item_row, short first_column, short row, short count,
                            bool grain_varies, bool by_opacity, StructuredCloneParams& params);

// Makes output_image_hose_span the affine item rotation's span procedure (a start-up step).
void install_image_hose_span();
