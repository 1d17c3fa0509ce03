// The capture dialog's live preview: a copy of the source 48 pixels on its longer side, drawn
// tiled as the chosen type and offset will tile the pattern.
#pragma once

#include <cstdint>
#include <vector>

#include "materials/patterns/PatternCapture.h"

constexpr short kPatternPreviewSide = 48;

// The preview state lives in the capture state (PatternCapture.h).
inline PatternPreviewState& pattern_preview_state = pattern_capture_state.preview;

struct PreviewCopySize {
  short height = 0;
  short width = 0;
};
// The longer side becomes 48, the other (other x 48 + longer / 2) / longer.
PreviewCopySize preview_copy_size(short height, short width);

// Reading the source rectangle's rows in order for the resampling, and taking the preview copy's
// rows; the traversal is a PreviewTraversal.
struct PreviewTraversal {
  PatternCaptureSource source;
  short row = 0;
};
short getpatternscan(void* traversal, std::uint32_t* row);
short putpreviewscan(void* traversal, std::uint32_t* row);
// Resamples `source` into the preview copy; false (no copy) when it could not be made.
bool make_pattern_preview_copy(const PatternCaptureSource& source);

// The offset in preview pixels for the dialog's type and `offset` (16.16): the copy's width (type
// 2) or height (type 3) times the offset, rounded; 0 for type 1.
short preview_drop_offset(short type, std::int32_t offset);
// `count` pixels of preview row `row` from column `column`, tiled by the dialog's type with
// `preview_half_drop_offset`; nothing without a copy.
void preview_pattern_get(short row, short column, short count, std::uint32_t* out);
// Fills `height` rows of `width` pixels (the preview item) tiled from its top-left corner.
void pattern_preview(std::uint32_t* pixels, short height, short width);
