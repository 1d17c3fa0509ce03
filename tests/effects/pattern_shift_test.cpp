// Pattern shift: the whole picture scrolled within itself, the offset of a shifted repeat carried
// across the wrapped edge, the depth store moved with the colour, and the script step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ListedRows.h"
#include "effect_document.h"
#include "effects/canvas/PatternShift.h"
#include "picture/model/PictureWrap.h"
#include "picture/records/Frisket.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "selection/marquee/MarqueeEdges.h"
#include "selection/paths/FrisketSet.h"

namespace effecttest {
namespace {

class PatternShiftTest : public EffectDocument {
 protected:
  void MakePattern(short mode, short shift) {
    picture_wrap w;
    w.enabled = true;
    w.mode = mode;
    w.shift = shift;
    set_wrap(doc, w);
  }
  // Where the pixel now at (x, y) came from: its colour is its old index.
  std::pair<int, int> From(int x, int y) const {
    const uint32_t v = At(x, y) & 0xFFFFFF;
    return {int(v % kWidth), int(v / kWidth)};
  }
  void TearDown() override {
    cleanup_edges(doc);  // the outline that marking the selection changed traced
    EffectDocument::TearDown();
  }
  static int Mod(int v, int n) { return ((v % n) + n) % n; }
};

TEST(RotateLine, MovesContentTowardsHigherIndicesForAPositiveShift) {
  struct Case {
    int by;
    std::vector<uint32_t> want;
  } const cases[] = {
      {0, {0, 1, 2, 3, 4}}, {1, {4, 0, 1, 2, 3}}, {-1, {1, 2, 3, 4, 0}},
      {4, {1, 2, 3, 4, 0}}, {5, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> line{0, 1, 2, 3, 4};
    rotate_line(line.data(), 5, c.by);
    EXPECT_EQ(line, c.want) << "by " << c.by;
  }
}

TEST_F(PatternShiftTest, APlainGridScrollsCyclicallyAndBackAgain) {
  MakePattern(1, 0);
  Paint(0x12);
  const std::vector<uint32_t> before = All();
  struct Case {
    const char* what;
    short dx, dy;
  } const cases[] = {{"right", 10, 0},
                     {"up and left", -7, -3},
                     {"one pixel each way", 1, 1},
                     {"past half the width", 45, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(shift_pattern(doc, kShiftPatternColourStore, c.dx, c.dy));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(From(x, y), std::make_pair(Mod(x - c.dx, kWidth), Mod(y - c.dy, kHeight))) << x << "," << y;
    EXPECT_EQ(At(0, 0) >> 24, 0x12u) << "the top byte moves with the pixel";
    ASSERT_TRUE(shift_pattern(doc, kShiftPatternColourStore, short(-c.dx), short(-c.dy)));
    EXPECT_EQ(All(), before);
  }
  // A shift by the whole width or height leaves the picture as it was.
  ASSERT_TRUE(shift_pattern(doc, kShiftPatternColourStore, kWidth, kHeight));
  EXPECT_EQ(All(), before);
}

// Rows of tiles offset sideways by the repeat's shift: rows that wrap from the bottom to the top
// are moved back by the shift as well, so the repeat stays continuous; columns likewise for type 3.
TEST_F(PatternShiftTest, AShiftedRepeatCarriesItsOffsetAcrossTheWrappedEdge) {
  constexpr short kShift = 6;
  struct Case {
    const char* what;
    short mode, dx, dy;
  } const cases[] = {
      {"rows shifted, moved down", 2, 0, 5},         {"rows shifted, moved up", 2, 0, -4},
      {"columns shifted, moved right", 3, 7, 0},     {"columns shifted, moved left", 3, -3, 2},
      {"rows shifted, one pixel each way", 2, 1, 1}, {"columns shifted, one pixel each way", 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakePattern(c.mode, kShift);
    Paint();
    ASSERT_TRUE(shift_pattern(doc, kShiftPatternColourStore, c.dx, c.dy));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        int sx = Mod(x - c.dx, kWidth), sy = Mod(y - c.dy, kHeight);
        if (c.mode == 2) {
          // A row that wrapped (its source lies on the other side of the edge) is moved by the shift.
          const bool wrapped = (c.dy > 0 && y < c.dy) || (c.dy < 0 && y >= kHeight + c.dy);
          if (wrapped) sx = Mod(x - c.dx + (c.dy > 0 ? kShift : -kShift), kWidth);
        } else {
          const int before = Mod(x - c.dx, kWidth);  // the column's own place before the move
          const bool wrapped = (c.dx > 0 && x < c.dx) || (c.dx < 0 && x >= kWidth + c.dx);
          if (wrapped) sy = Mod(y - c.dy + (c.dx > 0 ? kShift : -kShift), kHeight);
          sx = before;
        }
        ASSERT_EQ(From(x, y), std::make_pair(sx, sy)) << x << "," << y;
      }
  }
}

TEST_F(PatternShiftTest, TheDepthStoreMovesWithTheColour) {
  MakePattern(1, 0);
  Paint();
  ASSERT_TRUE(
      picture_database::new_database(doc->depth_db, doc, kWidth, kHeight, 0, kTileDataInt, true, 0.0, 1.0));
  for (int x = 0; x < kWidth; ++x) {
    uint32_t v = uint32_t(x);
    doc->depth_db->pb_put(0, x, 1, &v);
  }
  ASSERT_TRUE(shift_pattern_stores(doc, 3, 1));
  EXPECT_EQ(doc->depth_db->GetPixel(1, 3), 0u);
  EXPECT_EQ(doc->depth_db->GetPixel(1, 10), 7u);
  EXPECT_EQ(From(3, 1), std::make_pair(0, 0));
}

TEST_F(PatternShiftTest, TheTokenPrintsParsesAndPlaysBackAsOneUndoStep) {
  script_handler const handlers[] = {proc_shift_pattern};
  ASSERT_TRUE(initialize_scripts(handlers));
  MakePattern(1, 0);
  Paint();
  const std::vector<uint32_t> before = All();
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("shift_pattern"))];
  EXPECT_EQ(script_tables()->to_table[kTokenShiftPattern].requirements, kNeedsDocument);

  std::string line = " dx -5 dy 3\r";
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  const Bytes bytes{0, 144, 0, 0, 0, 0, 0, 12, 0xFF, 0xFB, 0, 3};
  EXPECT_EQ(bytes_of(*writer), bytes);

  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto printing = open_memory_reader(bytes);
  token_header header;
  ASSERT_EQ(session_get_bytes(printing.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(e.handler(kHandlerPrintText, printing.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  EXPECT_EQ(std::string(text, size), "shift_pattern dx -5 dy 3\n");
  std::free(text);

  // Played back: the shift brought into the picture (-5 → 55), one undo step, recorded again.
  recording = open_memory_writer(true);
  auto playing = open_memory_reader(bytes);
  ASSERT_EQ(session_get_bytes(playing.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(e.handler(kHandlerPlayBack, playing.get(), &header, nullptr, false));
  EXPECT_EQ(From(0, 3), std::make_pair(5, 0));
  EXPECT_EQ(Frames(), 1);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextShiftPattern);
  EXPECT_EQ(bytes_of(*recording), (Bytes{0, 144, 0, 0, 0, 0, 0, 12, 0, 55, 0, 3}));
  undo(false);
  EXPECT_EQ(All(), before);

  // Opened in the script list: the two shorts with labels 107 and 116 of list 24 (the string
  // tables are not loaded here, so a label reads as its list and number).
  bool readAll = false;
  const std::vector<ListedRow> rows = RowsOf(proc_shift_pattern, bytes, &readAll);
  EXPECT_TRUE(readAll);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kind, kSlShort);
  EXPECT_EQ(rows[0].offset, 8);
  EXPECT_EQ(rows[0].label, "~24_107~");
  EXPECT_EQ(rows[1].offset, 10);
  EXPECT_EQ(rows[1].label, "~24_116~");
  EXPECT_TRUE(RowsOf(proc_shift_pattern, Bytes(bytes.begin(), bytes.end() - 2)).empty()) << "cut short";

  // Text that stops short or runs out of range writes nothing.
  for (const char* bad : {" dx 4\r", " dy 4 dx 1\r", " dx 1 dy 2 more\r"}) {
    std::string b = bad;
    char* c = b.data();
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &c, false)) << bad;
    EXPECT_TRUE(bytes_of(*refused).empty()) << bad;
  }
  terminate_scripts();
}

TEST_F(PatternShiftTest, AfterAShiftTheSelectionPathsAreGoneAndItsBoundsLieInsideTheCanvas) {
  MakePattern(1, 0);
  doc->selection_bounds = Rect{-5, -3, kHeight + 8, kWidth + 2};
  finish_pattern_shift(doc);
  EXPECT_EQ(doc->friskets.next, &doc->friskets);
  EXPECT_EQ(doc->selection_bounds.top, 0);
  EXPECT_EQ(doc->selection_bounds.left, 0);
  EXPECT_EQ(doc->selection_bounds.bottom, kHeight);
  EXPECT_EQ(doc->selection_bounds.right, kWidth);
}

}  // namespace
}  // namespace effecttest
