// Conditioning of the depth paint well before it is laid down: re-saturation pushes the carried
// heights by the dab's depth, smoothing averages them along the stroke's direction. A well entry
// is a depth word (height in the low 16 bits).
#pragma once

#include <cstdint>

// Entries from one well row to the next; the depth well preparation and the depth clone store
// set it.
extern int16_t clone_buf_depth_org_width;

// Re-saturates count entries from well on. The row and column are the caller's and unused.
void process_depth_well_resat(uint32_t* well, int16_t row, int16_t column, int16_t count);
// Smooths rows x cols entries (rows clone_buf_depth_org_width apart) along the displacement of
// drow rows and dcol columns since the previous dab, through the scratch well wellbuf2_depth.
void process_depth_well_smoothing(uint32_t* well, int16_t rows, int16_t cols, int16_t drow, int16_t dcol);

// Clamps *value to 0 .. max.
void rangeit(int* value, int max);
