// The maze as a bit grid: a random spanning tree over a grid of nodes, grown by Kruskal's method
// over a shuffled stream of edges from one fixed generator (so a seed is the whole maze), an
// optional 8 x 8 pattern forbidding some edges, the border joined in advance with a gap at each
// end; and the way through it, found by a walk that keeps to its left, as a stack of two-bit moves.
#pragma once

#include <cstdint>
#include <vector>

class picture;
struct Rect;

namespace maze {

// The minimal standard generator (Schrage's decomposition), handed out from a table of 64.
struct Generator {
  int32_t rnfseed = 1;
  int32_t rnftab[64] = {};
  int rnfptr = 64, rnfend = 64;
};
Generator& generator();
// One step of the generator's state.
int32_t next_state(int32_t s);
void randbuf(int32_t* table, int n);
void initrnf(int32_t seed);
int32_t rnf();
// Seeds that keep the generator at its fixed point (multiples of 2147483647).
inline bool still_seed(int64_t seed) { return seed % 2147483647 == 0; }

void bit_set(uint8_t* bits, long i);
void bit_clr(uint8_t* bits, long i);
bool bit_tst(const uint8_t* bits, long i);

// The three patterns, row 0 first, column 0 the top bit of each byte.
extern const uint8_t kPatterns[3][8];

struct net {
  int32_t next = 0;  // the next member of the same set (the members form a cycle)
  int32_t root = 0;  // the node naming the set
  int32_t size = 1;
};

struct Maze {
  int32_t nrows = 0, ncols = 0, nverts = 0;
  int32_t rowbits = 0, rowbitsize = 0;
  int32_t numarcs = 0, firstvert = 0, numnets = 0;
  int32_t seed_shift = 0, seed_mask = 0;
  const uint8_t* curpat = nullptr;  // none: every edge allowed
  bool want_solution = false;
  std::vector<uint8_t> grid;
  std::vector<uint8_t> arcbitmap;
  std::vector<net> nets;
  // The solution stack: two bits a move, the high bit first.
  std::vector<uint8_t> path;
  long pathloc = 0, maxpath = 0;

  long position(int32_t y, int32_t x) const { return long(y) * rowbitsize + x; }
  bool set_at(int32_t y, int32_t x) const { return bit_tst(grid.data(), position(y, x)); }
};

// Sizes the maze for nrows x ncols nodes (both at least 2); false when memory runs out.
bool mazeinit(Maze& m, int32_t nrows, int32_t ncols, const uint8_t* pattern, bool want_solution);
void connect(Maze& m, int32_t a, int32_t b);
// Draws edges until one set is left; false when the user stopped it.
bool mazeloop(Maze& m);
void mazeterm(Maze& m);

// The way through.
constexpr int kRowDel[4] = {-1, 0, 1, 0};
constexpr int kColDel[4] = {0, 1, 0, -1};
enum class Solved { kWay, kStackFull, kEnclosed };
void pushpath(Maze& m, int d);
int poppath(Maze& m);
int getpath(const Maze& m, long i);
Solved solve_maze(Maze& m);
// Every grid position of the way in order, the two gaps included.
using PathDraw = void (*)(int32_t row, int32_t col, picture* target, const Rect& rect, int thickness);
void get_solution_path(const Maze& m, PathDraw draw, picture* target, const Rect& rect, int thickness);
// Paints one grid position red in the colour plane, keeping each pixel's top byte.
void putpathpix(int32_t row, int32_t col, picture* target, const Rect& rect, int thickness);

}  // namespace maze
