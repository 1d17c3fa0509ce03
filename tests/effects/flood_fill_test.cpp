// The seed fill over regions drawn as text: every span it delivers must be inside the region,
// reachable from the seed through 4-neighbours, and delivered exactly once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "effects/core/FloodFill.h"

namespace {

// The region under test: '.' is interior, anything else a wall. A pixel handed to the span routine
// is marked so that the fill does not take it again (the caller's side of the contract).
struct Raster {
  std::vector<std::string> rows;
  std::vector<std::vector<int>> visits;
  int spans = 0;
  int abortAfter = -1;  // abort_flood after this many spans
};
Raster* raster = nullptr;

int Interior(int x, int y) {
  if (y < 0 || y >= int(raster->rows.size()) || x < 0 || x >= int(raster->rows[size_t(y)].size())) return 0;
  return raster->rows[size_t(y)][size_t(x)] == '.' && raster->visits[size_t(y)][size_t(x)] == 0;
}

void Span(int left, int right, int y) {
  ASSERT_LE(left, right);
  for (int x = left; x <= right; ++x) {
    ASSERT_EQ(raster->rows[size_t(y)][size_t(x)], '.') << "wall delivered at " << x << "," << y;
    ++raster->visits[size_t(y)][size_t(x)];
  }
  if (++raster->spans == raster->abortAfter) abort_flood();
}

// What a plain 4-connected fill from the seed reaches.
std::vector<std::vector<int>> Reachable(const std::vector<std::string>& rows, int x, int y) {
  std::vector<std::vector<int>> seen(rows.size(), std::vector<int>(rows.empty() ? 0 : rows[0].size(), 0));
  auto inside = [&](int px, int py) {
    return py >= 0 && py < int(rows.size()) && px >= 0 && px < int(rows[size_t(py)].size()) &&
           rows[size_t(py)][size_t(px)] == '.' && !seen[size_t(py)][size_t(px)];
  };
  std::vector<std::pair<int, int>> stack;
  if (inside(x, y)) {
    seen[size_t(y)][size_t(x)] = 1;
    stack.emplace_back(x, y);
  }
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      if (inside(px + dx, py + dy)) {
        seen[size_t(py + dy)][size_t(px + dx)] = 1;
        stack.emplace_back(px + dx, py + dy);
      }
  }
  return seen;
}

class FloodFillTest : public ::testing::Test {
 protected:
  int Fill(std::vector<std::string> rows, int x, int y, int abortAfter = -1) {
    r_.rows = std::move(rows);
    r_.visits.assign(r_.rows.size(), std::vector<int>(r_.rows.empty() ? 0 : r_.rows[0].size(), 0));
    r_.abortAfter = abortAfter;
    r_.spans = 0;
    raster = &r_;
    const int result = flood_fill(x, y, Interior, Span);
    raster = nullptr;
    return result;
  }
  void ExpectExactlyReachable(int x, int y) {
    const auto want = Reachable(r_.rows, x, y);
    for (size_t row = 0; row < want.size(); ++row)
      for (size_t col = 0; col < want[row].size(); ++col)
        ASSERT_EQ(r_.visits[row][col], want[row][col]) << "pixel " << col << "," << row;
  }
  Raster r_;
  const FloodBlockAllocator original_ = flood_block_allocator;
  ScopedRestore<FloodBlockAllocator> allocator_{flood_block_allocator};
};

struct Case {
  const char* name;
  std::vector<std::string> rows;
  int x, y;
  int spans;  // spans expected
};

TEST_F(FloodFillTest, DeliversEachReachablePixelOnce) {
  const Case cases[] = {
      {"seed on a wall", {"...", ".#.", "..."}, 1, 1, 0},
      {"seed outside the raster", {"..."}, 5, 0, 0},
      {"one pixel", {"###", "#.#", "###"}, 1, 1, 1},
      {"U from the top of an arm", {".#.", ".#.", ".#.", "..."}, 0, 0, 4 + 3},
      {"U from the base", {".##.", ".##.", "...."}, 2, 2, 5},
      {"one-pixel wall between rows", {".....", "#####", "....."}, 2, 0, 1},
      {"one-pixel wall between columns", {"..#..", "..#..", "..#.."}, 0, 1, 3},
      {"spiral", {".......", "######.", "......#", ".####.#", ".#....#", ".######"}, 0, 0, 0},
      {"diagonal neighbours do not join", {".#", "#."}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fill(c.rows, c.x, c.y), 0);
    ExpectExactlyReachable(c.x, c.y);
    if (c.spans) {
      EXPECT_EQ(r_.spans, c.spans);
    }
  }
}

TEST_F(FloodFillTest, RandomWallsMatchAPlainFill) {
  std::mt19937 random(76);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const int width = 5 + int(random() % 60), height = 5 + int(random() % 40);
    const unsigned density = 20 + random() % 40;  // percent of walls
    std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
    for (auto& row : rows)
      for (char& c : row)
        if (random() % 100 < density) c = '#';
    const int x = int(random() % unsigned(width)), y = int(random() % unsigned(height));
    rows[size_t(y)][size_t(x)] = '.';
    EXPECT_EQ(Fill(rows, x, y), 0);
    ExpectExactlyReachable(x, y);
  }
}

TEST_F(FloodFillTest, AbortAfterTheFirstSpanStopsThere) {
  EXPECT_EQ(Fill({".....", ".....", "....."}, 2, 1, 1), -1);
  EXPECT_EQ(r_.spans, 1);
  // The next fill starts clean.
  EXPECT_EQ(Fill({"...", "..."}, 0, 0), 0);
  EXPECT_EQ(r_.spans, 2);
}

// Fails every block after the first `allowed` ones.
int blocksAllowed = 0;
void* Rationed(std::size_t bytes) { return blocksAllowed-- > 0 ? std::malloc(bytes) : nullptr; }

TEST_F(FloodFillTest, RunningOutOfMemoryGivesUpCleanly) {
  // A comb whose teeth cast more shadows than one block of records holds.
  std::vector<std::string> comb(3, std::string(2001, '.'));
  for (size_t x = 1; x < comb[0].size(); x += 2) comb[0][x] = comb[2][x] = '#';
  flood_block_allocator = Rationed;
  for (int allowed : {0, 1}) {
    SCOPED_TRACE(allowed);
    blocksAllowed = allowed;
    EXPECT_EQ(Fill(comb, 0, 1), -1);
    // What was delivered was delivered once and lies in the region.
    for (const auto& row : r_.visits)
      for (int v : row) ASSERT_LE(v, 1);
    if (allowed == 0) {
      EXPECT_EQ(r_.spans, 0);
    }
  }
  flood_block_allocator = original_;
  EXPECT_EQ(Fill(comb, 0, 1), 0);
  ExpectExactlyReachable(0, 1);
}

}  // namespace
