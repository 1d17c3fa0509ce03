// The wells the brush engine takes from the mixer and gives back: a flat load of 100 colours
// across the brush and a 100 x 100 grid sampled by position inside the dab.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "brushengine/core/PixelBlends.h"
#include "colour_mixer/ColorMixCanvas.h"
#include "brushlibrary/RenderedBrushUpdate.h"

namespace {

// Fills two loads, flat_wells and grid, each with its own loaded flag. Colours arrive from canvas
// samples, from SetCanvasWells or from the engine's copy calls, and FlattenWells can reduce a grid
// to the flat load. The grid's first index follows x and its second y, both when sampling and in
// MixerWellColor. The flag setters rebuild the brush at once, so the colours are written before a
// flag is set. The free functions at the end forward to color_mix_canvas().
constexpr int kLast = kMixWells - 1;

void rebuild_brush() { set_up_new_brushes(); }

// Floors rather than truncates: -0.25 gives -1, where a plain cast would give 0.
long floor_long(float v) { return long(std::floor(v)); }

}  // namespace

// p1 and p2 are the row that fy moves toward, p3 and p4 the base row; fx moves from the first of
// each pair to the second. With fx 0.25 and fy 0.5 the weights are 0.375, 0.125, 0.375, 0.125.
uint32_t BilinearFilter(uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4, float fx, float fy) {
  const float w[4] = {(1 - fx) * fy, fx * fy, (1 - fx) * (1 - fy), fx * (1 - fy)};
  const uint32_t p[4] = {p1, p2, p3, p4};
  float alpha = 0, red = 0, green = 0, blue = 0;
  for (int k = 0; k < 4; ++k) {
    float a, r, g, b;
    GetRealPixel(p[k], &a, &r, &g, &b);
    // Colour is weighted by alpha as well as position, so a fully transparent neighbour lends no
    // colour to the result; the division by alpha below undoes the weighting.
    const float wa = w[k] * a;
    alpha += wa, red += wa * r, green += wa * g, blue += wa * b;
  }
  // Keeps the divisions below away from a zero alpha.
  if (alpha <= 0.000001f) return 0;
  auto byte = [](float v) { return uint32_t(std::max(v, 0.0f)); };
  return byte(alpha * 255) << 24 | byte(red / alpha * 255) << 16 | byte(green / alpha * 255) << 8 |
         byte(blue / alpha * 255);
}

bool CColorMixCanvas::ToggleUseMixerBrushLoading() { return brush_loading = !brush_loading; }

void CColorMixCanvas::SetFlatWellsFromMixerBrush(bool flag) {
  flat_loaded = flag;
  rebuild_brush();
}

void CColorMixCanvas::Set2DWellsFromMixerBrush(bool flag) {
  grid_loaded = flag;
  rebuild_brush();
}

// The count is in bytes, 4 for each colour, and the pointer is to the canvas's own array, so later
// loads change what it shows.
const uint32_t* CColorMixCanvas::GetCanvasWells(long& count, bool& reversed) const {
  count = kMixWells * 4;
  reversed = wells_reversed;
  return flat_wells.data();
}

void CColorMixCanvas::SetCanvasWells(const uint32_t* new_wells, bool reversed, gCRPoint stroke_direction) {
  std::copy_n(new_wells, kMixWells, flat_wells.begin());
  SetFlatWellsFromMixerBrush(true);
  // Stored before Set2DWells, whose rebuild is the last one of this call.
  wells_reversed = reversed;
  Set2DWells(new_wells, reversed, stroke_direction);
}

// A mostly vertical stroke, ties included, lays the colours along the first index; a mostly
// horizontal one along the second. Unreversed, d = (0, 5) puts w[0] in grid[0][j], while d = (0,
// -5) mirrors it to grid[99][j].
void CColorMixCanvas::Set2DWells(const uint32_t* w, bool reversed, gCRPoint d) {
  if (std::fabs(d.x) <= std::fabs(d.y)) {
    const bool straight = reversed == (d.y < 0);
    for (int j = 0; j < kMixWells; ++j)
      for (int k = 0; k < kMixWells; ++k) grid[size_t(straight ? k : kLast - k)][size_t(j)] = w[k];
  } else {
    const bool straight = reversed == (d.x < 0);
    for (int i = 0; i < kMixWells; ++i)
      for (int k = 0; k < kMixWells; ++k) grid[size_t(i)][size_t(straight ? k : kLast - k)] = w[k];
  }
  Set2DWellsFromMixerBrush(true);
}

void CColorMixCanvas::FlattenWells() {
  for (int i = 0; i < kMixWells; ++i) {
    const uint32_t n = noise.Noise((unsigned long)(i)*65535);
    // Noise of 0 gives 25 and 65535 gives 75, so the start stays in the middle half of the row.
    const long c = Clamp(RoundReal(float(n) * 50 / 65535) + 25, 25L, 75L);
    const long m = std::labs(c - 50);
    const auto& row = grid[size_t(i)];
    if (m <= 5) {
      flat_wells[size_t(i)] = row[size_t(c)];
      continue;
    }
    // Averages the m cells from c toward the centre, 50 itself excluded: c = 30 takes 30 to 49, c
    // = 70 takes 70 down to 51. Each byte is averaged alone, without alpha weighting.
    const long step = c < 50 ? 1 : -1;
    double sum[4] = {0, 0, 0, 0};
    for (long k = 0, col = c; k < m; ++k, col += step)
      for (int b = 0; b < 4; ++b) sum[b] += double((row[size_t(col)] >> (24 - 8 * b)) & 255) / double(m);
    uint32_t out = 0;
    for (int b = 0; b < 4; ++b) out |= uint32_t(TrueRoundReal(sum[b])) << (24 - 8 * b);
    flat_wells[size_t(i)] = out;
  }
  SetFlatWellsFromMixerBrush(true);
}

void CColorMixCanvas::CopyToMixerBrushWells(const uint32_t* new_wells, bool reversed) {
  if (!brush_loading || !new_wells) return;
  std::copy_n(new_wells, kMixWells, flat_wells.begin());
  // Sets the flag directly, so this path does not rebuild the brush.
  flat_loaded = true;
  wells_reversed = reversed;
}

void CColorMixCanvas::CopyTo2DMixerBrushWells(const uint32_t* colours) {
  if (!colours) return;
  // The sender writes cell (r, c) at element r x 100 + c.
  for (int r = 0; r < kMixWells; ++r)
    for (int c = 0; c < kMixWells; ++c) grid[size_t(r)][size_t(c)] = colours[r * kMixWells + c] | 0xFF000000;
  // The grid is kept even with brush loading off; only FlattenWells, when it is on, rebuilds the
  // brush.
  grid_loaded = true;
  if (brush_loading) FlattenWells();
}

// Both buffers need room for kMixWells colours and receive the same ones; on false nothing is
// written.
bool CColorMixCanvas::GetMixerBrushWells(uint32_t* a, uint32_t* b, bool& reversed) const {
  if (!flat_loaded || !a || !b) return false;
  std::copy(flat_wells.begin(), flat_wells.end(), a);
  std::copy(flat_wells.begin(), flat_wells.end(), b);
  reversed = wells_reversed;
  return true;
}

unsigned char CColorMixCanvas::MultiSample(const ColorMixView* view) {
  if (!EnsureSetUp()) return kMixNoMemory;
  if (!view) return kMixNoBuffer;
  const float r = paint_tool.ToolSize() * 0.5f;
  TrackSamples(view, true, [&](CColorMixTabletPoint& s) { MultiColourSampleAroundPoint2D(s, r); });
  return kMixOk;
}

void CColorMixCanvas::MultiColourSampleAroundPoint2D(const CColorMixTabletPoint& s, float r) {
  if (!EnsureSetUp()) return;
  auto at = [&](long row, long col) { return Row(row)[col]; };
  for (int i = 0; i < kMixWells; ++i) {
    for (int j = 0; j < kMixWells; ++j) {
      // Offsets run from -r to 0.98 r: with s.x = 200 and r = 25, j = 0 samples 175 and j = 99
      // samples 224.5.
      const float x = s.x + r * float(j - 50) / 50, y = s.y + r * float(i - 50) / 50;
      const long col = Clamp(floor_long(x), 0L, long(kMixPadLast)),
                 row = Clamp(floor_long(y), 0L, long(kMixPadLast));
      const long col1 = Clamp(col + 1, 0L, long(kMixPadLast)), row1 = Clamp(row + 1, 0L, long(kMixPadLast));
      grid[size_t(j)][size_t(i)] = BilinearFilter(at(row1, col), at(row1, col1), at(row, col), at(row, col1),
                                                  x - float(col), y - float(row));
    }
  }
  // Reads the grid, so it has to follow the loops.
  FlattenWells();
  Set2DWellsFromMixerBrush(true);
}

// Maps -1..1 onto cells 0..99: u = 0 falls at 49.5, halfway between cells 49 and 50. The loaded
// flag is not consulted.
uint32_t CColorMixCanvas::MixerWellColor(float u, float v) const {
  const float x = (u + 1) / 2, y = (v + 1) / 2;
  const long i = floor_long(99 * x), j = floor_long(99 * y);
  const long i0 = Clamp(i, 0L, long(kLast)), i1 = Clamp(i + 1, 0L, long(kLast));
  const long j0 = Clamp(j, 0L, long(kLast)), j1 = Clamp(j + 1, 0L, long(kLast));
  auto g = [&](long a, long b) { return grid[size_t(a)][size_t(b)]; };
  return BilinearFilter(g(i0, j1), g(i1, j1), g(i0, j0), g(i1, j0), 99 * x - float(i), 99 * y - float(j));
}

// The brush engine's entries.
void InvalidateMixerWells() {
  // Only the flags drop; the stored colours remain, and each call rebuilds the brush.
  color_mix_canvas().SetFlatWellsFromMixerBrush(false);
  color_mix_canvas().Set2DWellsFromMixerBrush(false);
}
bool GetMixerBrushWells(uint32_t* a, uint32_t* b, bool* reversed) {
  bool r = false;
  if (!color_mix_canvas().GetMixerBrushWells(a, b, r)) return false;
  if (reversed) *reversed = r;
  return true;
}
void CopyToMixerBrushWells(uint32_t* wells, bool reversed) {
  color_mix_canvas().CopyToMixerBrushWells(wells, reversed);
}
void CopyTo2DMixerBrushWells(uint32_t* grid) { color_mix_canvas().CopyTo2DMixerBrushWells(grid); }
bool ChargeWellFromMixer() { return color_mix_canvas().Mixer2DWellsLoaded(); }
uint32_t MixerWellColor(float u, float v) { return color_mix_canvas().MixerWellColor(u, v); }
