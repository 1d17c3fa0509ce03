/*
 * Holds the one tessellation being edited and turns pop-up actions and drags into sites of its
 * subdivision. tessellation_open sets the canvas size, the enclosing triangle and the random seed,
 * and must precede the rest. Random, spaced and dragged sites all pass through insert, which keeps
 * the node count that the spacing rule divides by. A SiteStroke smooths its samples, steps along
 * the path and hands each point to tessellation_site. tessellation_lines only reads the geometry,
 * but uses the edges' marks as scratch.
 */
#include "effects/paint/Tessellation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mosaic/RecordTable.h"
#include "picture/model/Sampling.h"
#include "raster/RandomStreams.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr std::size_t kTableChunk = 60000;
constexpr int kTableSlots = 300;
constexpr double kTwo30 = 1073741824.0;

bool build_subdivision(TessellationState& t) {
  t.table = init_vlrtab(kTableChunk, kTableSlots);
  if (!t.table) return false;
  t.s = init_subdivision(t.table, t.a, t.b, t.c);
  t.nodes = 0;
  if (t.s) return true;
  term_vlrtab(t.table);
  t.table = nullptr;
  return false;
}

// A candidate uniform over the canvas and 20 pixels around it, x drawn first.
Point2 candidate(TessellationState const& t) {
  // FixRand's result is used as a 16.16 fraction: 32768 with w 100 gives 32768 * 140 less 20
  // pixels, which is x = 50.
  double const x = (double(FixRand()) * (t.w + 40) - 20 * 65536.0) / 65536;
  double const y = (double(FixRand()) * (t.h + 40) - 20 * 65536.0) / 65536;
  return {x, y};
}

bool inside(TessellationState const& t, Point2 const& p) {
  // The corners run counter-clockwise, so a point inside passes all three tests; one exactly on a
  // side fails.
  return ccw(t.a, t.b, p) && ccw(t.b, t.c, p) && ccw(t.c, t.a, p);
}

bool insert(TessellationState& t, Point2 const& p) {
  if (!t.s || !InsertSite(t.s, p)) return false;
  ++t.nodes;
  return true;
}

int random_sites(TessellationState& t) {
  int added = 0;
  for (int i = 0; i < kRandomCandidates; ++i) {
    Point2 const p = candidate(t);
    if (inside(t, p) && insert(t, p)) ++added;
  }
  return added;
}

// Darkness (or lightness) of the clone source at p as the spacing factor: 0.1 black, 1 white.
double weight(picture* clone, Point2 const& p, bool light) {
  uint32_t const c = pb_get_tmap(clone, long(p.x * 65536), long(p.y * 65536));
  double lum = (0.3 * (c >> 16 & 255) + 0.59 * (c >> 8 & 255) + 0.11 * (c & 255)) / 255;
  if (light) lum = 1 - lum;
  return 1 + (1 - lum) * -0.9;
}

// Candidates kept only where no site is nearer than the spacing the density allows.
int spaced_sites(TessellationState& t, short action, picture* clone) {
  // Compared with squared distances as f * K / nodes. On a 360 x 360 canvas K is 96000, so with 96
  // sites the spacing is about 31.6 pixels at f 1 and 10 at f 0.1; it tightens as sites are added.
  double const K = 0.6 * (t.w + 40) * (t.h + 40);
  int added = 0;
  for (int i = 0; i < kEvenCandidates; ++i) {
    Point2 const p = candidate(t);
    if (!inside(t, p)) continue;
    double const f = action == kSitesEven ? 1.0 : weight(clone, p, action == kSitesLight);
    _Edge* e = Locate(t.s, p);
    if (!e) continue;
    auto d2 = [&](Point2 const& q) { return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y); };
    // Only the three corners of the face holding p are measured, and these may be corners of the
    // initial triangle.
    double const d = std::min({d2(Org(e)), d2(Org(Lnext(e))), d2(Org(Lnext(Lnext(e))))});
    if (i > 0 && (t.nodes == 0 || f * K / t.nodes > d)) continue;
    if (insert(t, p) && ++added >= kEvenMostSites) break;
  }
  return added;
}

}  // namespace

TessellationState& tessellation_state() {
  static TessellationState s;
  return s;
}

bool tessellation_open(int w, int h) {
  TessellationState& t = tessellation_state();
  tessellation_close();
  t.w = w, t.h = h;
  t.a = {1.7 * w, -0.2 * h};
  t.b = {-0.7 * w, -0.2 * h};
  t.c = {0.5 * w, 2.5 * h};
  t.mode = 3;
  if (!build_subdivision(t)) return false;
  // Reseeding makes the same actions after opening draw the same candidates; tessellation_clear
  // does not reseed.
  set_rnd_state(kTessellationSeed, true);
  t.doing = true;
  return true;
}

bool tessellation_clear() {
  TessellationState& t = tessellation_state();
  // The subdivision lives in the table's records, so ending the table ends it too and pointers to
  // it or its edges must not be kept.
  if (t.table) term_vlrtab(t.table);
  t.table = nullptr, t.s = nullptr;
  return build_subdivision(t);
}

void tessellation_close() {
  TessellationState& t = tessellation_state();
  if (t.table) term_vlrtab(t.table);
  t.table = nullptr, t.s = nullptr;
  t.nodes = 0;
  t.doing = false;
}

int tessellation_action(short action, picture* clone) {
  TessellationState& t = tessellation_state();
  switch (action) {
    case kSitesClear:
      tessellation_clear();
      return 0;
    case kSitesRandom:
      return t.s ? random_sites(t) : 0;
    case kSitesEven:
      return t.s ? spaced_sites(t, action, nullptr) : 0;
    case kSitesDark:
    case kSitesLight:
      return t.s && clone ? spaced_sites(t, action, clone) : 0;
    default:
      return 0;
  }
}

bool tessellation_site(int32_t x, int32_t y) {
  TessellationState& t = tessellation_state();
  // The product is taken in 64 bits because a width of 32768 in 16.16 no longer fits 32.
  if (x < 0 || y < 0 || x >= int64_t(t.w) * 65536 || y >= int64_t(t.h) * 65536) return false;
  return insert(t, {x / 65536.0, y / 65536.0});
}

SiteStroke::SiteStroke(bool pairs, Laid laid) : pairs_(pairs), laid_(std::move(laid)) {}

void SiteStroke::sample(int32_t px, int32_t py, int wx, int wy, long ticks) {
  if (npoints_ == 0) {
    fifo_[0][0] = px, fifo_[0][1] = py;
    fifoptr_ = 1, npoints_ = 1;
    lastloc_[0] = wx, lastloc_[1] = wy;
    lasttime_ = ticks;
    return;
  }
  long const dx = wx - lastloc_[0], dy = wy - lastloc_[1];
  long const dist2 = dx * dx + dy * dy, dt = ticks - lasttime_;
  // Measured in window pixels: a move of up to 3 is dropped unless more than 2 ticks have passed,
  // and one of up to 1 is dropped regardless. The reference point stays, so slow moves add up
  // until they count.
  if ((dist2 <= 9 && dt <= 2) || dist2 <= 1) return;
  lastloc_[0] = wx, lastloc_[1] = wy;
  lasttime_ = ticks;
  fifo_[fifoptr_][0] = px, fifo_[fifoptr_][1] = py;
  fifoptr_ = (fifoptr_ + 1) & 3;
  ++npoints_;
  if (npoints_ == 2) return first_point(fifo_[0][0], fifo_[0][1]);
  // fifoptr_ is the next slot to write, so c is the newest sample, b the one before and a the
  // oldest of the three. Output therefore runs one sample behind, and finish lays the last.
  int32_t const* c = fifo_[(fifoptr_ + 3) & 3];
  int32_t const* b = fifo_[(fifoptr_ + 2) & 3];
  int32_t const* a = fifo_[(fifoptr_ + 1) & 3];
  int32_t const L = FixedVectorLength(c[0] - a[0], c[1] - a[1]);
  // a and c together leave b's distance undefined: b stays as it came.
  if (L == 0) return next_point(b[0], b[1]);
  int64_t const ux = int64_t(65536.0 * (c[0] - a[0]) / L), uy = int64_t(65536.0 * (c[1] - a[1]) / L);
  int64_t const dist = ux * (b[1] - a[1]) / 65536 - uy * (b[0] - a[0]) / 65536;
  // Just under 5 pixels off the line a-c, b is averaged with its neighbours: (0,0), (10,4), (20,0)
  // gives (10,2). Further off it is a real corner and stays.
  if (std::llabs(dist) <= 0x4FFFF)
    return next_point(int32_t((int64_t(a[0]) + 2 * int64_t(b[0]) + c[0]) >> 2),
                      int32_t((int64_t(a[1]) + 2 * int64_t(b[1]) + c[1]) >> 2));
  next_point(b[0], b[1]);
}

void SiteStroke::finish() {
  if (npoints_ >= 2) {
    int32_t const* newest = fifo_[(fifoptr_ + 3) & 3];
    next_point(newest[0], newest[1]);
  } else if (npoints_ == 1) {
    first_point(fifo_[0][0], fifo_[0][1]);
  }
}

// A pair needs a direction to be offset across, and one point has none, so with pairs_ a drag of
// one sample lays nothing.
void SiteStroke::first_point(int32_t x, int32_t y) {
  if (!pairs_) inner(x, y);
  lastpoint_[0] = x, lastpoint_[1] = y;
  phase_ = 0;
  phase_init_ = false;
}

void SiteStroke::next_point(int32_t x, int32_t y) {
  int32_t const dx = x - lastpoint_[0], dy = y - lastpoint_[1];
  if (dx == 0 && dy == 0) return;
  int32_t len = FixedVectorLength(dx, dy);
  if (len == 0) return;
  int32_t const ux = int32_t(double(dx) / len * kTwo30), uy = int32_t(double(dy) / len * kTwo30);
  // phase_ is the distance left to the next site and carries over between segments. Segments of 7
  // and 6 pixels lay sites at 5 and then 3 into the second, leaving 2 to go.
  if (!phase_init_) phase_ = kSiteSpacing;
  phase_init_ = true;
  while (len >= phase_) {
    lastpoint_[0] += int32_t(double(ux) * phase_ / kTwo30);
    lastpoint_[1] += int32_t(double(uy) * phase_ / kTwo30);
    output(lastpoint_[0], lastpoint_[1], ux, uy);
    len -= phase_;
    phase_ = kSiteSpacing;
  }
  phase_ -= len;
  // Set to the exact end, so that rounding in the steps does not build up along the drag.
  lastpoint_[0] = x, lastpoint_[1] = y;
}

void SiteStroke::output(int32_t x, int32_t y, int32_t ux, int32_t uy) {
  if (!pairs_) return inner(x, y);
  int32_t const h = kRowSeparation / 2;
  // The direction turned by a right angle: moving right, nx is 0 and ny 2 pixels, so the rows lie
  // at y + 2 and y - 2.
  int32_t const nx = int32_t(double(uy) * h / kTwo30), ny = int32_t(double(ux) * h / kTwo30);
  inner(x - nx, y + ny);
  inner(x + nx, y - ny);
}

void SiteStroke::inner(int32_t x, int32_t y) {
  TessellationState const& t = tessellation_state();
  if (x < 0 || y < 0 || x >= int64_t(t.w) * 65536 || y >= int64_t(t.h) * 65536) return;
  // Called before insertion, so it also sees a point that is then refused as too close to a
  // vertex.
  if (laid_) laid_(x, y);
  tessellation_site(x, y);
}

std::vector<std::vector<Point2>> tessellation_lines(Subdivision* s, short mode) {
  std::vector<std::vector<Point2>> lines;
  if (!s) return lines;
  // The cast relies on link being the first member of _QuadEdge.
  auto quads = [&](auto each) {
    for (queue* q = s->edges.next; q != &s->edges; q = q->next) each(reinterpret_cast<_QuadEdge*>(q));
  };
  if (mode == 1) {
    quads([&](_QuadEdge* q) { lines.push_back({Org(&q->e[0]), Dest(&q->e[0])}); });
    return lines;
  }
  quads([](_QuadEdge* q) {
    for (_Edge& e : q->e) e.mark = 0;
  });
  quads([&](_QuadEdge* q) {
    _Edge* e0 = &q->e[0];
    if (e0->mark) return;
    std::vector<Point2> ring;
    _Edge* e = e0;
    bool closed = false;
    for (long steps = 0; steps < kLocateSteps; ++steps) {
      // A face that is not counter-clockwise is the outside of the initial triangle; the ring
      // stops there and is drawn open, or dropped if it has fewer than two corners.
      if (!ccw(Org(e), Org(Lnext(e)), Org(Lprev(e)))) break;
      Point2 corner;
      if (mode == 2) circumcenter(Org(e), Org(Lnext(e)), Org(Lprev(e)), &corner);
      else gravitycenter(Org(e), Org(Lnext(e)), Org(Lprev(e)), &corner);
      ring.push_back(corner);
      e->mark = 1;
      e = Onext(e);
      if (e == e0) {
        closed = true;
        break;
      }
    }
    if (closed && !ring.empty()) ring.push_back(ring.front());
    if (ring.size() >= 2) lines.push_back(std::move(ring));
  });
  return lines;
}
