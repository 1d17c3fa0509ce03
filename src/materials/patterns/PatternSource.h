// A picture as the clone source and as a pattern: the pattern controls' shared state (the offset
// as a fraction of the tile, the origin of the palette's pattern square), the call that makes a
// picture the source the cloning brushes and fills copy from, the current library pattern's type
// and offset, and Define Pattern on the current document.
#pragma once

#include <cstdint>

class picture;

// What the pattern controls show: the offset slider (16.16), the pattern square, the scale slider
// (16.16) and the type radio buttons (0 to 2).
constexpr short kPatternOffsetUpdate = 280;
constexpr short kPatternSquareUpdate = 281;
constexpr short kPatternScaleUpdate = 283;
constexpr short kPatternTypeUpdate = 284;

struct PatternSourceState {
  // The offset as a 16.16 fraction of the tile's width (type 2) or height (type 3); 0 for type 1.
  std::int32_t pattern_offset = 0;
  // Where the palette's pattern square starts in the clone source.
  short pat_x_org = 0;
  short pat_y_org = 0;
  // What the card's offset slider points at while it shows the offset.
  long offset_slider = 0;
};

extern PatternSourceState pattern_source_state;

// Makes `p` the clone source: the Clone Source menu checks its pattern item, tracing paper goes,
// the source points move to its corners, the impasto reflection follows, and `p` is marked a
// pattern with `pattern_offset` taken from its offset. A null picture leaves no clone source.
void set_clone_to_pattern(picture* p);

// The offset of `p` as a 16.16 fraction of its width (type 2) or height (type 3); 0 otherwise.
std::int32_t pattern_offset_fraction(const picture* p);

// The current library pattern's type - 1 (0 to 2); 1 without a current pattern.
short get_pattern_type();
// The current library pattern tiles by type `type` + 1 (type 0 to 2; another does nothing); type
// 0 also clears the offset. The controls follow and the options are recorded. Nothing without a
// current pattern.
void set_pattern_type(short type);
// `pattern_offset` becomes `fraction` (16.16, clamped to 0 .. 1); a current pattern of type 2 or
// 3 takes it in pixels of its width or height.
void set_pat_offset(std::int32_t fraction);
// After the offset slider let go: the pattern square follows and the options are recorded.
void pat_offset_respond();
// The current pattern's pixel offset from `pattern_offset`, for type 2 or 3; false otherwise.
bool apply_pattern_offset();
// The pattern controls take the current type and scale.
void init_patterns();

// The current document becomes the clone source and a pattern of type 1 (the movie flag is kept
// only with `keepMovie` when it already was the source); "define_pattern" is recorded.
void do_define_pattern(bool keepMovie);
// As do_define_pattern, recording "toggle_pattern"; a document that is a pattern already stops
// being one instead, unrecorded. Nothing without a current document.
void toggle_pattern(bool keepMovie);
