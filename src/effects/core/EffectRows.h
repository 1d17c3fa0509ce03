// The row loop of an effect's worker: each row of the rectangle read, computed, kept inside a
// shaped selection, then written back with progress (and a stop taken back with undo(true)) or,
// for the dialog's pane, handed to the preview. A worker that samples around each pixel would
// read pixels it has already replaced: its rows go into a scratch store of the target's size and
// the finished rectangle is copied into the target after the last row.
#pragma once

#include <cstdint>
#include <functional>

#include "raster/RasterTypes.h"

class picture;
class IPictureDatabase;
struct user_mask;

namespace effects {

// Computes one row in place: `row` holds the target's pixels of row `y` from column `left`.
using EffectRowProc = std::function<void(uint32_t* row, short y, short left, short count)>;
// Computes one row from the unchanged target `source` into `row` (which holds that row as read).
using EffectSourceRowProc =
    std::function<void(IPictureDatabase* source, uint32_t* row, short y, short left, short count)>;

// What the rows are: the colour store's pixels, those pixels with their top bytes (a layer's
// transparency) as what changes, or the values of a mask channel in the low byte of each word
// (with a shaped selection over the image's pixels, so that the selection's blend can read them).
// The pane shows a transparency or a mask's values as grey.
struct EffectRowsOn {
  user_mask* mask = nullptr;
  bool alpha = false;
};

// True when every row was done; false after a stop (the frame taken back, `aborted` set) or when
// memory ran out (alert 11), or in preview when the pane has no rows.
bool effect_rows(picture* pic, const Rect& rect, bool use_mask, bool preview, short title,
                 const EffectRowProc& compute, EffectRowsOn on = {});
bool effect_rows_via_scratch(picture* pic, const Rect& rect, bool use_mask, bool preview, short title,
                             const EffectSourceRowProc& compute);

}  // namespace effects
