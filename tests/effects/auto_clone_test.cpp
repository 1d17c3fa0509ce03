// Auto Clone's rain: the count a script asks for (at least one dab), dabs only inside the area,
// the stop at a press, the division of an area too large for memory into cells (3 x 2 cells of 83
// for a count of 500), the tile estimate, and the auto_clone step's text and bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/paint/AutoClone.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace effecttest {
namespace {

class RainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RainServices& s = rain_services();
    s.lay_dab = [this](int32_t x, int32_t y) { dabs.push_back({x, y}); };
    s.fits = [this](const Rect& area, Rect* grown) {
      *grown = area;
      return area.right - area.left <= fitWidth && area.bottom - area.top <= fitHeight;
    };
    s.redisplay = [this](const Rect&) { ++redisplays; };
    s.mouse_down = [this] { return pressAfter >= 0 && int(dabs.size()) >= pressAfter; };
    s.ticks = [this] { return tick++; };
    s.tiles = [](short* across, short* down) {
      *across = 3;
      *down = 2;
    };
  }
  ScopedRestore<RainServices> saved{rain_services()};
  std::vector<std::pair<int32_t, int32_t>> dabs;
  int fitWidth = 10000, fitHeight = 10000;
  int pressAfter = -1;
  int redisplays = 0;
  uint32_t tick = 0;
};

TEST_F(RainTest, AScriptLaysItsCountAndAtLeastOneDabInsideTheArea) {
  const Rect r{10, 20, 50, 80};
  struct Case {
    long count, laid;
  } const cases[] = {{500, 500}, {1, 1}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    dabs.clear();
    EXPECT_EQ(rain_over(r, 0, 0, true, true, c.count), c.laid);
    ASSERT_EQ(long(dabs.size()), c.laid);
    for (auto [x, y] : dabs) {
      ASSERT_GE(x, 20 << 16);
      ASSERT_LT(x, 80 << 16);
      ASSERT_GE(y, 10 << 16);
      ASSERT_LT(y, 50 << 16);
    }
  }
  // Interactively the rain runs until a press; the press ends it at once.
  dabs.clear();
  pressAfter = 37;
  EXPECT_EQ(rain_over(r, 0, 0, true, false, 0), 37);
  EXPECT_GT(redisplays, 0);
}

TEST_F(RainTest, AnAreaTooLargeForMemoryIsPaintedCellByCell) {
  const Rect r{0, 0, 400, 600};
  fitWidth = fitHeight = 200;  // only cells of 200 x 200 fit: 3 across, 2 down
  short nx = 0, ny = 0;
  rain_cells(
      r, 3, 2,
      [&](const Rect& cell) {
        return cell.right - cell.left <= fitWidth && cell.bottom - cell.top <= fitHeight;
      },
      &nx, &ny);
  EXPECT_EQ(nx, 3);
  EXPECT_EQ(ny, 2);
  // A count of 500 over six cells: 83 each, 498 in all; every cell gets its share.
  EXPECT_EQ(rain_over(r, 0, 0, false, true, 500), 498);
  std::vector<int> perCell(6, 0);
  for (auto [x, y] : dabs) ++perCell[size_t((y >> 16) / 200 * 3 + (x >> 16) / 200)];
  for (int n : perCell) EXPECT_EQ(n, 83);
  EXPECT_EQ(redisplays, 6) << "each cell shown after it is painted";
  // The refinement stops at the tile counts even when cells still do not fit.
  fitWidth = fitHeight = 1;
  rain_cells(
      r, 3, 2,
      [&](const Rect& cell) {
        return cell.right - cell.left <= fitWidth && cell.bottom - cell.top <= fitHeight;
      },
      &nx, &ny);
  EXPECT_EQ(nx, 3);
  EXPECT_EQ(ny, 2);
}

TEST(RainTiles, OneRowAndColumnMoreThanTheRectangleSpans) {
  ASSERT_TRUE(RIP_init());
  layer* l = make_picture_scrap(500, 700, 0);
  ASSERT_NE(l, nullptr);
  struct Case {
    Rect r;
    short tiles;
  } const cases[] = {
      {{10, 10, 20, 20}, 4},         // within one tile
      {{0, 0, 240, 240}, 4},         // exactly one tile
      {{0, 0, 241, 240}, 6},         // one row further
      {{-50, -50, 1000, 1000}, 16},  // clipped to the picture: 3 by 3 tiles, one more each way
  };
  for (const Case& c : cases) EXPECT_EQ(n_tiles_touched(l, &c.r), c.tiles) << c.r.bottom;
  EXPECT_EQ(n_tiles_touched(l, nullptr), 16);
  dispose_picture(l);
}

std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_auto_clone(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST(AutoCloneToken, TheCountReadsWithoutAKeywordAndPrintsBack) {
  script_handler const handlers[] = {proc_auto_clone};
  ASSERT_TRUE(initialize_scripts(handlers));
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("auto_clone"))];
  for (const char* line : {" 500\r", " 0\r", " 123456789\r"}) {
    SCOPED_TRACE(line);
    std::string l = line;
    char* cursor = l.data();
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
    const Bytes bytes = bytes_of(*writer);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[7], 12);
    EXPECT_EQ(Printed(bytes), "auto_clone " + std::string(line + 1, std::strlen(line) - 2) + "\n");
  }
  std::string bad = " many\r";
  char* cursor = bad.data();
  auto refused = open_memory_writer(false);
  EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &cursor, false));
  EXPECT_TRUE(bytes_of(*refused).empty());
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
