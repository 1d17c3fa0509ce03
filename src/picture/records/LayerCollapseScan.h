// Merging one run of an item's pixels into a destination run while a group is collapsed or an item
// is drawn into its layer-mask cache.
#pragma once

#include <cstdint>

// Merges n source pixels into n destination pixels in place. The source's coverage is full without
// `item_mask`, else its opacity (255 - transparency), or its transparency when `item_inverted`; it
// is scaled by `opacity` (0..65535). With `use_proc` the combine procedure of the last set-up is
// applied, except that onto a fully transparent destination with `copy_onto_empty` the source is
// copied at its coverage. Without it the source is blended over the destination by coverage.
void collapse_scan(uint32_t const* src, uint32_t* dst, short n, bool item_mask, bool item_inverted,
                   unsigned short opacity, bool use_proc, bool copy_onto_empty);
