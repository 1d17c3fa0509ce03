/*
 * Builds a maze by joining wall nodes at random until they form a single piece, then finds and
 * paints the way through. Nodes sit at the even positions of a bit grid, wall edges between them,
 * and corridor cells at the odd positions. Call initrnf first, then mazeinit, mazeloop, solve_maze
 * and get_solution_path in that order, and mazeterm at the end. The random state is shared by all
 * mazes, while everything else lives in the Maze passed in.
 */
#include "effects/esoterica/MazeGenerator.h"

#include <algorithm>
#include <new>

#include "effects/core/EffectFrame.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "raster/tiles/PictureDatabase.h"

namespace maze {

namespace {

constexpr short kStrings = 400, kProgressBuilding = 10;
constexpr short kAlertStackFull = 580, kAlertEnclosed = 581;

int32_t BitLength(int32_t n) {
  int32_t b = 0;
  // Counts the binary digits of n: 5 gives 3. The 64-bit counter can pass the largest 32-bit n
  // without overflowing.
  for (int64_t v = 1; v <= n; v <<= 1) ++b;
  return b;
}

int32_t Node(const Maze& m, int32_t r, int32_t c) { return r * m.ncols + c; }

// Joins two nodes as a border edge does: the sets merged, the grid bit set, the edge drawn.
void Join(Maze& m, int32_t r0, int32_t c0, int32_t r1, int32_t c1, int32_t edge) {
  connect(m, Node(m, r0, c0), Node(m, r1, c1));
  bit_set(m.grid.data(), m.position(r0 + r1, c0 + c1));
  bit_set(m.arcbitmap.data(), edge);
}

// Horizontal edges are numbered row by row from 0, and vertical ones follow column by column from
// firstvert. With 3 rows and 4 columns these are 0 to 8 and 9 to 16.
int32_t HorizontalEdge(const Maze& m, int32_t r, int32_t c) { return r * (m.ncols - 1) + c; }
int32_t VerticalEdge(const Maze& m, int32_t r, int32_t c) { return m.firstvert + c * (m.nrows - 1) + r; }

bool Allowed(const Maze& m, int32_t y, int32_t x) {
  // The pattern repeats every 8 positions with its leftmost position in the high bit, unlike the
  // grid's bitmaps, which start at the low bit.
  return !m.curpat || (m.curpat[y % 8] >> (7 - x % 8) & 1);
}

}  // namespace

const uint8_t kPatterns[3][8] = {
    {0xFA, 0x8A, 0xBB, 0xA2, 0xBE, 0x88, 0xFF, 0x02},
    {0xEB, 0x82, 0xEE, 0xA8, 0xBB, 0x88, 0xAA, 0x2A},
    {0xEE, 0xAA, 0xEE, 0xAA, 0xEE, 0xAA, 0xEE, 0xAA},
};

Generator& generator() {
  static Generator g;
  return g;
}

int32_t next_state(int32_t s) {
  // Computes 16807 * s modulo 2147483647, splitting s so that no product overflows 32 bits. State
  // 1 gives 16807, while 0 and 2147483647 both give 2147483647, which then repeats.
  int32_t const hi = s / 127773, lo = s - hi * 127773;
  int32_t t = 16807 * lo - 2836 * hi;
  if (t <= 0) t += 2147483647;
  return t;
}

void randbuf(int32_t* table, int n) {
  Generator& g = generator();
  for (int i = 0; i < n; ++i) {
    g.rnfseed = next_state(g.rnfseed);
    table[i] = g.rnfseed - 1;
  }
}

void initrnf(int32_t seed) {
  Generator& g = generator();
  g.rnfseed = seed;
  randbuf(g.rnftab, 64);
  g.rnfptr = 0;
  g.rnfend = 64;
}

int32_t rnf() {
  Generator& g = generator();
  if (g.rnfptr >= g.rnfend) {
    randbuf(g.rnftab, 64);
    g.rnfptr = 0;
  }
  return g.rnftab[g.rnfptr++];
}

void bit_set(uint8_t* bits, long i) { bits[i / 8] = uint8_t(bits[i / 8] | 1 << (i % 8)); }
void bit_clr(uint8_t* bits, long i) { bits[i / 8] = uint8_t(bits[i / 8] & ~(1 << (i % 8))); }
bool bit_tst(const uint8_t* bits, long i) { return bits[i / 8] >> (i % 8) & 1; }

bool mazeinit(Maze& m, int32_t nrows, int32_t ncols, const uint8_t* pattern, bool want_solution) {
  m = Maze{};
  m.nrows = nrows;
  m.ncols = ncols;
  m.nverts = nrows * ncols;
  m.rowbits = 2 * ncols - 1;
  // Rounds the row up to a multiple of 16 bits: 13 columns need 25 bits and get 32.
  m.rowbitsize = (2 * ncols + 14) / 16 * 16;
  m.numarcs = 2 * m.nverts - nrows - ncols;
  m.firstvert = m.nverts - nrows;
  int32_t const b = BitLength(m.numarcs);
  // rnf yields 31-bit values, so the shift by 32 - (b + 1) in mazeloop leaves the top b bits. 17
  // edges have b = 5, giving candidates 0 to 31.
  m.seed_shift = b + 1;
  m.seed_mask = int32_t((int64_t(1) << (b + 1)) - 1);
  m.curpat = pattern;
  m.want_solution = want_solution;
  size_t const grid_bytes = size_t(m.rowbitsize / 8) * size_t(2 * nrows - 1);
  RIP_memory_prep(grid_bytes + size_t(m.numarcs + 7) / 8 + 12 * size_t(m.nverts) + 5000 +
                  (want_solution ? size_t(nrows + ncols) * 8 : 0));
  try {
    m.grid.assign(grid_bytes, 0);
    m.arcbitmap.assign(size_t(m.numarcs + 7) / 8, 0);
    m.nets.resize(size_t(m.nverts));
  } catch (const std::bad_alloc&) {
    mazeterm(m);
    return false;
  }
  if (want_solution) {
    // Without its stack the maze is drawn all the same, without its way.
    try {
      m.path.assign(size_t(nrows + ncols) * 8, 0);
      // Each step takes two bits. The limit stays 10 bits below the end, so the push after the
      // check always fits.
      m.maxpath = long(m.path.size()) * 8 - 10;
    } catch (const std::bad_alloc&) {
      m.want_solution = false;
    }
  }
  for (int32_t r = 0; r < nrows; ++r)
    for (int32_t c = 0; c < ncols; ++c) bit_set(m.grid.data(), m.position(2 * r, 2 * c));
  // Each node starts as a net of its own: its own root, a member cycle of one, size 1.
  for (int32_t i = 0; i < m.nverts; ++i) m.nets[size_t(i)] = net{i, i, 1};
  m.numnets = m.nverts;
  // The border, joined in advance; the edge between (0, 0) and (0, 1) stays open: the entrance.
  for (int32_t c = 1; c + 1 < ncols; ++c) Join(m, 0, c, 0, c + 1, HorizontalEdge(m, 0, c));
  for (int32_t r = 0; r + 1 < nrows; ++r) Join(m, r, 0, r + 1, 0, VerticalEdge(m, r, 0));
  for (int32_t r = 0; r + 1 < nrows; ++r)
    Join(m, r, ncols - 1, r + 1, ncols - 1, VerticalEdge(m, r, ncols - 1));
  for (int32_t c = 0; c + 1 < ncols; ++c)
    Join(m, nrows - 1, c, nrows - 1, c + 1, HorizontalEdge(m, nrows - 1, c));
  return true;
}

void connect(Maze& m, int32_t a, int32_t b) {
  // Every node stores its net's root directly, so testing whether two nodes are joined takes one
  // comparison and no search.
  int32_t ra = m.nets[size_t(a)].root, rb = m.nets[size_t(b)].root;
  if (ra == rb) return;
  int32_t kept = m.nets[size_t(ra)].size < m.nets[size_t(rb)].size ? rb : ra;
  int32_t other = kept == ra ? rb : ra;
  // Relabel the smaller set, walking its member cycle.
  int32_t i = other;
  do {
    m.nets[size_t(i)].root = kept;
    i = m.nets[size_t(i)].next;
  } while (i != other);
  // Swapping one link from each cycle splices them into one. This has to follow the relabelling,
  // which would otherwise walk through both sets.
  std::swap(m.nets[size_t(kept)].next, m.nets[size_t(other)].next);
  m.nets[size_t(kept)].size += m.nets[size_t(other)].size;
  --m.numnets;
}

bool mazeloop(Maze& m) {
  TKVStringUTF8 title;
  GetIndexString(title, kStrings, kProgressBuilding);
  effects::aborted = false;
  host_progress_start(title.ToUTF8().c_str());
  bool stopped = false;
  // Ends only when one net is left or the user stops, so a pattern must allow enough edges to
  // connect all nodes.
  while (m.numnets > 1) {
    int32_t const v = rnf();
    int32_t const e = (v >> (32 - m.seed_shift)) & m.seed_mask;
    // Candidates past the last edge and edges already tried are drawn again. At least half of the
    // candidate range is valid.
    if (e >= m.numarcs || bit_tst(m.arcbitmap.data(), e)) continue;
    bit_set(m.arcbitmap.data(), e);
    int32_t a, b, y, x;
    // Reverses the edge numbering. With 3 rows and 4 columns, edge 4 is row 1, column 1, at grid
    // position (2, 3), and edge 12 joins (1, 1) to (2, 1) at position (3, 2).
    if (e < m.firstvert) {
      int32_t const r = e / (m.ncols - 1), c = e % (m.ncols - 1);
      a = Node(m, r, c), b = Node(m, r, c + 1), y = 2 * r, x = 2 * c + 1;
    } else {
      int32_t const k = e - m.firstvert, c = k / (m.nrows - 1), r = k % (m.nrows - 1);
      a = Node(m, r, c), b = Node(m, r + 1, c), y = 2 * r + 1, x = 2 * c;
    }
    // Joining two nodes of one net would close a loop and seal off cells. This also keeps the
    // entrance open, as its two nodes are already joined round the border.
    if (m.nets[size_t(a)].root == m.nets[size_t(b)].root) continue;
    if (!Allowed(m, y, x)) continue;
    connect(m, a, b);
    bit_set(m.grid.data(), m.position(y, x));
    if (m.numnets % 64 == 0 && effects::wk_fraction((long(m.nverts - m.numnets) << 16) / m.nverts, true)) {
      stopped = true;
      break;
    }
  }
  // Until now the walls are one connected piece. This gap cuts them in two, and the way runs
  // between the parts.
  bit_clr(m.grid.data(), m.position(2 * m.nrows - 2, 2 * m.ncols - 3));  // the exit
  effects::wk_done();
  return !stopped;
}

void mazeterm(Maze& m) {
  m.grid = {};
  m.arcbitmap = {};
  m.nets = {};
  m.path = {};
}

void pushpath(Maze& m, int d) {
  // Both bits are written either way, because a popped slot still holds its old direction.
  if (d & 2) bit_set(m.path.data(), m.pathloc);
  else bit_clr(m.path.data(), m.pathloc);
  if (d & 1) bit_set(m.path.data(), m.pathloc + 1);
  else bit_clr(m.path.data(), m.pathloc + 1);
  m.pathloc += 2;
}

int getpath(const Maze& m, long i) {
  return (bit_tst(m.path.data(), i) ? 2 : 0) | (bit_tst(m.path.data(), i + 1) ? 1 : 0);
}

int poppath(Maze& m) {
  m.pathloc -= 2;
  return getpath(m, m.pathloc);
}

Solved solve_maze(Maze& m) {
  m.pathloc = 0;
  if (m.path.empty()) return Solved::kStackFull;
  int32_t py = 1, px = 1;
  // The first entry stands for the step through the entrance into cell (1, 1).
  int d = 2;
  int32_t const end_row = 2 * m.nrows - 3, end_col = 2 * m.ncols - 3;
  int32_t const last_row = 2 * m.nrows - 2, last_col = 2 * m.ncols - 2;
  for (;;) {
    if (m.pathloc >= m.maxpath) {
      host_stop_alert(kAlertStackFull);
      return Solved::kStackFull;
    }
    pushpath(m, d);
    if (py == end_row && px == end_col) return Solved::kWay;
    int i = 1;
    for (;;) {
      bool moved = false;
      for (; i <= 3; ++i) {
        // Tries one side, straight ahead, then the other side. The way back, d + 2, is never among
        // them.
        int const c = (d + i + 2) % 4;
        int32_t const qy = py + kRowDel[c], qx = px + kColDel[c];
        // The bounds are tested first, so set_at is not asked about positions outside the grid.
        if (qy < 0 || qy > last_row || qx < 0 || qx > last_col || m.set_at(qy, qx)) continue;
        d = c;
        py += 2 * kRowDel[c], px += 2 * kColDel[c];
        moved = true;
        break;
      }
      if (moved) break;
      // A dead end: t led into this cell, and the entry below it becomes the current direction
      // again.
      int const t = poppath(m);
      if (m.pathloc == 0) {
        host_stop_alert(kAlertEnclosed);
        return Solved::kEnclosed;
      }
      d = poppath(m);
      pushpath(m, d);
      py -= 2 * kRowDel[t], px -= 2 * kColDel[t];
      // Recovers which try t was and resumes with the next. For d = 2 and t = 1 it was try 1, so i
      // = 2; for t = 3 it was the last, so i = 4 and the search backs up again.
      i = ((t - d - 2) % 4 + 4) % 4 + 1;
    }
  }
}

void get_solution_path(const Maze& m, PathDraw draw, picture* target, const Rect& rect, int thickness) {
  // Starts one cell above the grid, so the first entry paints only the entrance.
  int32_t py = -1, px = 1;
  for (long i = 0; i < m.pathloc; i += 2) {
    int const d = getpath(m, i);
    if (!(py == -1 && px == 1)) draw(py, px, target, rect, thickness);
    draw(py + kRowDel[d], px + kColDel[d], target, rect, thickness);
    py += 2 * kRowDel[d], px += 2 * kColDel[d];
  }
  int32_t const end_row = 2 * m.nrows - 3, end_col = 2 * m.ncols - 3;
  // The loop paints each cell on leaving it, so the last cell and the exit below it are left to do
  // here.
  draw(end_row, end_col, target, rect, thickness);
  draw(end_row + 1, end_col, target, rect, thickness);
}

void putpathpix(int32_t row, int32_t col, picture* target, const Rect& rect, int thickness) {
  IPictureDatabase* colour = target ? target->plane(kColourPlane) : nullptr;
  if (!colour || thickness < 1) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(thickness));
  int const left = rect.left + col * thickness;
  for (int k = 0; k < thickness; ++k) {
    int const y = rect.top + row * thickness + k;
    if (y >= rect.bottom) continue;
    if (!colour->pb_get(y, left, thickness, pixels.data())) continue;
    // Only the colour turns red: 0x80FFFFFF becomes 0x80FF0000.
    for (uint32_t& p : pixels) p = (p & 0xFF000000u) | 0x00FF0000u;
    colour->pb_put(y, left, thickness, pixels.data());
  }
}

}  // namespace maze
