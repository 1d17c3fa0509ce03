// The cursors the shell ships in its resource file: every one decodes, and the
// colour painting cursor takes the tint on its ring and nowhere else.
#include <gtest/gtest.h>

#include "app/dialogs/Cursor.h"
#include "base/ResourceStore.h"
#include "framework/mac/MacBrushMRU.h"
#include "TestPaths.h"

namespace {

// The fixture opens the shipped resource file and gives CCursor a loader that reads from it, so
// the tests look cursors up by id in the real resources. CCursor's loader and state are static and
// outlive a single test, so both SetUp and TearDown reset them. The tests take a result equal to
// the arrow's pointer as a cursor that was not found.
class ShippedCursors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(store_.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", platform::kResPermRead), 0);
    CCursor::Reset();
    CCursor::SetResourceLoader(
        [this](platform::ResType type, int id) -> std::optional<std::vector<std::uint8_t>> {
          platform::ResourceHandle res = store_.Get(type, static_cast<std::int16_t>(id));
          if (!res) return std::nullopt;
          return res->data;
        });
  }
  void TearDown() override {
    // The loader captured this fixture, so it has to go before store_ is destroyed; left in place,
    // a later lookup would call into a dead object.
    CCursor::SetResourceLoader({});
    CCursor::Reset();
  }
  platform::ResourceStore store_;
};

TEST_F(ShippedCursors, EveryCursorOfTheShellIsThere) {
  std::vector<int> ids = {CCursor::kModalDocument, CCursor::kPainting};
  for (int i = 0; i < CCursor::kBusyFrames; ++i) ids.push_back(CCursor::kFirstBusyFrame + i);
  const platform::BitCursor* arrow = CCursor::find_cursor(CCursor::kArrow);
  for (int id : ids) {
    const platform::BitCursor* cursor = CCursor::find_cursor(id);
    EXPECT_NE(cursor, arrow) << id;
    EXPECT_EQ(cursor->hotH, 7) << id;
    EXPECT_EQ(cursor->hotV, 7) << id;
  }
  // Each busy frame differs from the one before.
  for (int i = 1; i < CCursor::kBusyFrames; ++i)
    EXPECT_NE(*CCursor::find_cursor(CCursor::kFirstBusyFrame + i),
              *CCursor::find_cursor(CCursor::kFirstBusyFrame + i - 1));
}

TEST_F(ShippedCursors, TheCursorsTheControlsAskForAreThere) {
  struct Case {
    const char* what;
    int id;
    int hotH, hotV;
  } cases[] = {
      {"copy arrow over the drawer's favourites", Vonti::Tessary::Framework::Mac::Brush_MRU::kCopyArrowCursor,
       1, 1},
  };
  const platform::BitCursor* arrow = CCursor::find_cursor(CCursor::kArrow);
  for (const Case& c : cases) {
    const platform::BitCursor* cursor = CCursor::find_cursor(c.id);
    ASSERT_NE(cursor, arrow) << c.what;
    EXPECT_EQ(cursor->hotH, c.hotH) << c.what;
    EXPECT_EQ(cursor->hotV, c.hotV) << c.what;
  }
}

TEST_F(ShippedCursors, PaintingCursorTintsItsRingOnly) {
  platform::ColourCursor* cursor = CCursor::find_color_cursor(CCursor::kPainting);
  ASSERT_NE(cursor, nullptr);
  // Taken by value before tinting, because colorize_cursor changes the cursor in place.
  const platform::CursorPicture before = platform::PictureOf(CCursor::kPainting, *cursor);
  CCursor::colorize_cursor(cursor, 0x3366CC);
  const platform::CursorPicture after = platform::PictureOf(CCursor::kPainting, *cursor);
  int tinted = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    if (before.argb[i] == after.argb[i]) continue;
    ++tinted;
    EXPECT_EQ(before.argb[i], 0xFF000000u) << i;  // only the black ring changes
    // The tint is given without alpha, and the opaque pixel keeps its own: 0xFF000000 becomes
    // 0xFF3366CC.
    EXPECT_EQ(after.argb[i], 0xFF3366CCu) << i;
  }
  EXPECT_GT(tinted, 10);
  // Pixels run row by row, 16 to a row, so row 7, column 7 is index 119, the same point as the hot
  // spot.
  EXPECT_EQ(after.argb[7 * 16 + 7], 0xFF3366CCu);  // the centre dot
  EXPECT_EQ(after.argb[0], 0u);                    // the corner stays clear
}

}  // namespace
