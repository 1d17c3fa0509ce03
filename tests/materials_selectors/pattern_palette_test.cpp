// The Patterns card's own controls: the square shows the clone source from its origin, and the
// offset slider moves the library pattern's offset while it is dragged.

#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "materials/patterns/PatternSource.h"
#include "materials/patterns/PatternState.h"
#include "materials_selectors/PatternPalette.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "selection/FillSourceHooks.h"

namespace {

// A clone source whose pixel (row, column) tells where it was read.
void Source(short row, short column, short count, std::uint32_t* out) {
  for (short i = 0; i < count; ++i) out[i] = std::uint32_t((row + 1000) << 16 | (column + i + 1000));
}

TEST(PatternPalette, TheSquareStartsAtItsOriginInTheCloneSource) {
  ScopedRestore<FillSourceHooks> keepHooks(fill_source_hooks());
  ScopedRestore<PatternSourceState> keepState(pattern_source_state);
  fill_source_hooks().clone_get = Source;
  pattern_source_state.pat_x_org = -7;
  pattern_source_state.pat_y_org = 12;
  char** pic = make_new_pic(8, 10);
  ASSERT_NE(pic, nullptr);
  Rect r{0, 0, 8, 10};
  compute_pattern_square(pic, &r, 1);  // another fill type leaves it alone
  const std::vector<std::uint32_t> untouched(pic_pixels(pic), pic_pixels(pic) + 80);
  compute_pattern_square(pic, &r, 2);
  const std::uint32_t* pixels = pic_pixels(pic);
  for (int row : {0, 7})
    for (int column : {0, 9}) {
      SCOPED_TRACE(testing::Message() << row << "," << column);
      EXPECT_EQ(pixels[row * 10 + column], std::uint32_t((12 + row + 1000) << 16 | (-7 + column + 1000)));
    }
  EXPECT_NE(std::vector<std::uint32_t>(pixels, pixels + 80), untouched);
  FullDisposeHandle(pic);
}

TEST(PatternPalette, TheOffsetSliderMovesThePatternsOffsetAsItGoes) {
  ScopedRestore<PatternSourceState> keepState(pattern_source_state);
  ScopedRestore<PatternLibraryState> keepLibrary(pattern_library_state);
  picture pattern;
  pattern.width = 75;
  pattern.height = 40;
  pattern.wrap_mode = 2;
  pattern_library_state.current_pattern_from_library = &pattern;
  pattern_source_state.pattern_offset = 16384;
  slider s{};
  pat_offset_stuffer(&s);
  ASSERT_NE(s.value, nullptr);
  EXPECT_EQ(*s.value, 16384);
  EXPECT_EQ(s.min, 0);
  EXPECT_EQ(s.max, 65536);
  *s.value = 32768;  // the slider moved
  pat_offset_changeproc();
  EXPECT_EQ(pattern_source_state.pattern_offset, 32768);
  EXPECT_EQ(pattern.wrap_shift, 38);
  pattern_library_state.current_pattern_from_library = nullptr;
}

}  // namespace
