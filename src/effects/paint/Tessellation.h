// Canvas ▸ Make Tessellation while its dialog is open: the sites scattered over the canvas (by
// drags in the document, or at random, evenly or weighted by the clone source's darkness), the
// Delaunay subdivision they make, and the overlay's lines for each display mode. The dialog and
// the tile making that follows it live in the application.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "effects/paint/QuadEdge.h"

class picture;
struct vlr_tab;

constexpr int32_t kSiteSpacing = 0x50000;    // 5 pixels between sites along a drag
constexpr int32_t kRowSeparation = 0x40000;  // 4 pixels between the two rows of a Ctrl drag
constexpr int32_t kTessellationSeed = 0x1234567;
constexpr int kRandomCandidates = 500, kEvenCandidates = 10000, kEvenMostSites = 500;

// The pop-up of actions.
enum TessellationAction : short { kSitesClear = 1, kSitesRandom, kSitesEven, kSitesDark, kSitesLight };

struct TessellationState {
  vlr_tab* table = nullptr;
  Subdivision* s = nullptr;
  int32_t nodes = 0;
  short mode = 3;  // 1 triangles, 2 Voronoi cells, 3 centroid cells
  bool doing = false;
  int w = 0, h = 0;
  Point2 a, b, c;  // the initial triangle around the canvas
};
TessellationState& tessellation_state();

// A fresh table and subdivision for a w x h canvas, the count at 0, the random seed reset; false
// (nothing kept) when the table or the triangle cannot be had.
bool tessellation_open(int w, int h);
// Back to the initial triangle alone.
bool tessellation_clear();
void tessellation_close();
// One of the pop-up's actions; `clone` is the clone source of the weighted ones (none: they do
// nothing). The number of sites added.
int tessellation_action(short action, picture* clone);
// A site at a picture point in 16.16, kept only inside the canvas; true when it was inserted.
bool tessellation_site(int32_t x, int32_t y);

// One drag in the document: the samples (16.16 picture points, whole window points and ticks)
// become sites every 5 pixels along the smoothed path, two rows 2 pixels either side of it with
// `pairs`. `laid` sees every site inside the canvas before it is inserted.
class SiteStroke {
 public:
  using Laid = std::function<void(int32_t x, int32_t y)>;
  SiteStroke(bool pairs, Laid laid);
  void sample(int32_t px, int32_t py, int wx, int wy, long ticks);
  void finish();

 private:
  void first_point(int32_t x, int32_t y);
  void next_point(int32_t x, int32_t y);
  void output(int32_t x, int32_t y, int32_t ux, int32_t uy);
  void inner(int32_t x, int32_t y);

  bool pairs_;
  Laid laid_;
  int32_t fifo_[4][2] = {};
  int fifoptr_ = 0, npoints_ = 0;
  int lastloc_[2] = {0, 0};
  long lasttime_ = 0;
  int32_t lastpoint_[2] = {0, 0};
  int32_t phase_ = 0;
  bool phase_init_ = false;
};

// The overlay of a display mode as polylines in picture pixels: each edge once in mode 1, each
// cell's ring of circumcentres (2) or centroids (3), closed when the ring went all the way round.
std::vector<std::vector<Point2>> tessellation_lines(Subdivision* s, short mode);
