/*
 * Converts selection paths between an outline of points and a form of cubic segments. Towards the
 * outline, each segment is flattened into the shared bezarray and read before the next flattening
 * overwrites it; hit testing and the segment walk use the same buffer. Towards the form,
 * frisket_to_bezier thins the outline, builds one sample per point and marks straight pieces. Then
 * convert_to_splines sets tangents, corners and turns and walks the samples, appending records
 * through makespline and makeline. These two read the samples from the module-wide fit state, so
 * only one fit can run at a time.
 */
#include "shapes/FrisketBezier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/Frisket.h"
#include "raster/RIP.h"
#include "selection/paths/FrisketSet.h"
#include "shapes/ShapeBezier.h"
#include "shapes/ShapeMemory.h"

bool bezier_data_loss = false;

namespace {

constexpr int32_t kFlatness = 16384;  // a quarter pixel
constexpr double kOne = 65536.0;

frisket* as_frisket(queue* q) { return static_cast<frisket*>(q); }

uint8_t* record(frisket const* f, int i) { return f->bez + kBezierRecordBytes * std::size_t(i); }

void read_point(uint8_t const* rec, std::size_t at, int32_t* out) { std::memcpy(out, rec + at, 8); }

// The four points of segment i: its anchor, its two control points, the next anchor.
void segment_points(frisket const* f, int i, int32_t p[4][2]) {
  uint8_t const* a = record(f, i);
  // The last record pairs with record 0, so a form of one record yields a segment that returns to
  // its own anchor.
  uint8_t const* b = record(f, i + 1 < f->nbez ? i + 1 : 0);
  read_point(a, kBezierAnchorAt, p[0]);
  read_point(a, kBezierFirstControlAt, p[1]);
  read_point(a, kBezierSecondControlAt, p[2]);
  read_point(b, kBezierAnchorAt, p[3]);
}

short flatten_segment(frisket const* f, int i) {
  int32_t p[4][2];
  segment_points(f, i, p);
  bezeval_t(p[0], p[1], p[2], p[3], kFlatness);
  return bezcount;
}

bool has_form(frisket const* f) { return !f->group && f->nbez > 0 && f->bez; }

// Holds the bezier-in-use bit for the life of an operation; clears it only when it set it.
struct busy_hold {
  frisket* f;
  bool set_here;
  explicit busy_hold(frisket* fr) : f(fr), set_here(!(fr->flags & kFrisketBusy)) { f->flags |= kFrisketBusy; }
  ~busy_hold() {
    if (set_here) f->flags &= uint16_t(~kFrisketBusy);
  }
  busy_hold(busy_hold const&) = delete;
  busy_hold& operator=(busy_hold const&) = delete;
};

bool flatten_one(frisket* f) {
  if (!has_form(f) || !bezarray) return true;
  busy_hold busy(f);
  // The first pass only counts. A segment of n points adds n - 1, because its last point is the
  // first point of the next segment: four segments of 9 points give 32, and 33 are allocated for
  // the closing repeat.
  long total = 0;
  for (int i = 0; i < f->nbez; ++i) total += std::max<short>(flatten_segment(f, i), 1) - 1;
  // The point count is a 16-bit field.
  if (total > 32767) return false;
  auto* pts = static_cast<int32_t*>(shape_malloc(std::size_t(total + 1) * 8));
  if (!pts) return false;
  long at = 0;
  for (int i = 0; i < f->nbez; ++i) {
    // Flattened a second time because bezarray holds only the latest segment.
    short const n = flatten_segment(f, i);
    for (int k = 0; k + 1 < n; ++k) {
      pts[2 * at] = bezarray[k].x;
      pts[2 * at + 1] = bezarray[k].y;
      ++at;
    }
  }
  pts[2 * at] = pts[0];
  pts[2 * at + 1] = pts[1];
  // The old outline goes only once the new one is complete, which keeps it intact on the failures
  // above. It is released with std::free, so shape_malloc must supply memory that std::free
  // accepts.
  std::free(f->points);
  f->points = pts;
  f->npoints = int16_t(total);
  f->flags &= uint16_t(~(kFrisketControlPoints | kFrisketRepresentative));
  return true;
}

bool contains(frisket* f, int32_t const* point);

bool any_child_contains(frisket* f, int32_t const* point) {
  for (queue* q = f->holes.next; q != &f->holes; q = q->next)
    if (contains(as_frisket(q), point)) return true;
  return false;
}

// Holes are tested by this same function, so nesting alternates: a point on an island within a
// hole is not contained in the hole, and therefore is contained in the outer path.
bool contains(frisket* f, int32_t const* point) {
  if (f->group) return any_child_contains(f, point);
  if (!has_form(f) || !(f->flags & kFrisketBezierClosed) || !bezarray) return false;
  int crossings = 0;
  {
    busy_hold busy(f);
    for (int i = 0; i < f->nbez; ++i) {
      short const n = flatten_segment(f, i);
      for (int k = 1; k < n; ++k) {
        int32_t const a[2] = {bezarray[k - 1].x, bezarray[k - 1].y}, b[2] = {bezarray[k].x, bezarray[k].y};
        crossings += std::abs(bezier_path::findcrossing(point, a, b));
      }
    }
  }
  if ((crossings & 1) == 0) return false;
  return !any_child_contains(f, point);
}

}  // namespace

namespace bezier_path {

// Leaving out the y of e2 but including that of e1 makes a vertex where the path runs on upwards
// or downwards count once, not twice. For p (0,0), a (3,1) and b (-1,-1) in pixels, e1 is a, c1 is
// 4 and c2 is 6: the edge passes right of p, at x = 1, and the result is -1.
int findcrossing(int32_t const* p, int32_t const* a, int32_t const* b) {
  if (a[1] == b[1]) return 0;
  bool const swapped = a[1] < b[1];
  int32_t const* e1 = swapped ? b : a;  // the end with the greater y
  int32_t const* e2 = swapped ? a : b;
  if (e1[0] < p[0] && e2[0] < p[0]) return 0;
  if (p[1] > e1[1] || p[1] < e2[1]) return 0;
  int const crossing = swapped ? 1 : -1;
  if (e1[0] > p[0] && e2[0] > p[0]) return e2[1] == p[1] ? 0 : crossing;
  // Doubles hold products that would overflow 32 bits. Scaled back to 16.16 and truncated, two
  // equal products count as a point on the edge.
  double const c1 = std::trunc((double(p[1]) - e1[1]) * (double(e2[0]) - e1[0]) / kOne);
  double const c2 = std::trunc((double(p[0]) - e1[0]) * (double(e2[1]) - e1[1]) / kOne);
  if (c1 == c2 || c2 - c1 < 1 || e2[1] == p[1]) return 0;
  return crossing;
}

}  // namespace bezier_path

bool bezier_to_frisket(frisket* f) {
  if (!f) return true;
  if (!flatten_one(f)) return false;
  bool ok = true;
  // The call stands before "&& ok" so that the remaining children are still rebuilt after one has
  // failed.
  for (queue* q = f->holes.next; q != &f->holes; q = q->next) ok = bezier_to_frisket(as_frisket(q)) && ok;
  return ok;
}

void bezier_segments(frisket* f, void (*each)(int32_t const*, int32_t const*, int, void*), void* context) {
  if (!f || !each || !has_form(f) || !bezarray) return;
  busy_hold busy(f);
  for (int i = 0; i < f->nbez; ++i) {
    short const n = flatten_segment(f, i);
    for (int k = 1; k < n; ++k) {
      int32_t const a[2] = {bezarray[k - 1].x, bezarray[k - 1].y}, b[2] = {bezarray[k].x, bezarray[k].y};
      // The callback gets copies, but the loop reads bezarray again for the next pair, so the
      // callback must not flatten a segment itself.
      each(a, b, k - 1, context);
    }
  }
}

bool point_inside_bezier(frisket* f, int32_t const* point) { return f && point && contains(f, point); }

void bezier_frisket_bounds(frisket* f, Bounds* bounds) {
  if (!bounds) return;
  null_bounds(bounds);
  if (!f || !has_form(f)) return;
  busy_hold busy(f);
  bool const closed = (f->flags & kFrisketBezierClosed) != 0;
  for (int i = 0; i < f->nbez; ++i) {
    int32_t p[4][2];
    segment_points(f, i, p);
    // In an open form the last record only ends the path, so its anchor counts but not its control
    // points or the way back to record 0.
    int const last = i + 1 == f->nbez && !closed ? 1 : 4;
    for (int k = 0; k < last; ++k) add_point_to_bounds({p[k][0], p[k][1]}, bounds);
  }
}

short bezier_frisket_rect(canvas* doc, frisket* f, Rect* out) {
  if (!doc || !f || !out || !has_form(f)) return 1;
  Bounds b;
  bezier_frisket_bounds(f, &b);
  if (b.min_a > b.max_a || b.min_b > b.max_b) return 1;
  int32_t lo[2] = {INT32_MAX, INT32_MAX}, hi[2] = {INT32_MIN, INT32_MIN};
  // Mapping the four corners gives a proper box even when the view turns or mirrors the axes. Low
  // edges round down and high edges up before the margin: 10.25 to 20.5 becomes 6 to 25.
  for (int corner = 0; corner < 4; ++corner) {
    int32_t in[2] = {corner & 1 ? b.max_a : b.min_a, corner & 2 ? b.max_b : b.min_b}, w[2];
    doc->_picture_fixed_to_window_fixed(in, w);
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], w[k]);
      hi[k] = std::max(hi[k], w[k]);
    }
  }
  *out = Rect{short((lo[1] >> 16) - 4), short((lo[0] >> 16) - 4), short(((hi[1] + 0xFFFF) >> 16) + 4),
              short(((hi[0] + 0xFFFF) >> 16) + 4)};
  return 0;
}

void remove_coincident_points(frisket* f) {
  if (!f || !f->points || f->npoints < 1) return;
  int32_t* p = f->points;
  auto remove = [&](int i) {
    // The npoints - i points moved include the closing repeat at index npoints.
    std::memmove(p + 2 * i, p + 2 * (i + 1), std::size_t(f->npoints - i) * 8);
    --f->npoints;
    // The store ends with a repeat of the first point.
    p[2 * f->npoints] = p[0];
    p[2 * f->npoints + 1] = p[1];
  };
  // After a removal i stays, so the point that moved in is compared next. The last point meets the
  // closing repeat, and thus the first point. Thinning stops at two points.
  for (int i = 0; i < f->npoints && f->npoints > 2;) {
    if (std::abs(p[2 * i] - p[2 * i + 2]) < 4097 && std::abs(p[2 * i + 1] - p[2 * i + 3]) < 4097) remove(i);
    else ++i;
  }
  for (int i = 0; i + 2 <= f->npoints && f->npoints > 2;) {
    double const x0 = p[2 * i], y0 = p[2 * i + 1], x1 = p[2 * i + 2], y1 = p[2 * i + 3], x2 = p[2 * i + 4],
                 y2 = p[2 * i + 5];
    // Equal products mean that both steps have the same slope: for (0,0), (1,1), (2,2) both are 1
    // and the middle point goes.
    if (std::trunc((x1 - x0) * (y2 - y1) / kOne) == std::trunc((x2 - x1) * (y1 - y0) / kOne)) remove(i + 1);
    else ++i;
  }
}

namespace bezier_path {
namespace {

// The fit's module state: the samples of the path being fitted.
struct fit_state {
  sample* samples = nullptr;
  int count = 0;
};
// The array belongs to the caller of convert_to_splines, which clears this state before returning
// so that no pointer outlives the fit.
fit_state fit;

int32_t to_fixed(double v) { return int32_t(std::trunc(v * kOne + 0.5)); }

bool add_record(frisket* f, double const* anchor, double const* c1, double const* c2) {
  std::size_t const have = kBezierRecordBytes * std::size_t(f->nbez);
  if (f->nbez >= 32767) return false;
  auto* grown = static_cast<uint8_t*>(shape_grow(f->bez, have, have + kBezierRecordBytes));
  if (!grown) return false;
  // Pointer and count change only after the growth succeeded, so nbez counts complete records.
  f->bez = grown;
  uint8_t* rec = grown + have;
  uint32_t const kind = kBezierSegment;
  int32_t const words[6] = {to_fixed(anchor[0]), to_fixed(anchor[1]), to_fixed(c1[0]),
                            to_fixed(c1[1]),     to_fixed(c2[0]),     to_fixed(c2[1])};
  std::memcpy(rec, &kind, 4);
  std::memcpy(rec + 4, words, sizeof words);
  ++f->nbez;
  return true;
}

float cross(double const* u, double const* v) { return float(u[0] * v[1] - u[1] * v[0]); }
float dot(double const* u, double const* v) { return float(u[0] * v[0] + u[1] * v[1]); }

void unit(double* v) {
  // A zero vector stays zero instead of being divided by its length.
  double const len = std::hypot(v[0], v[1]);
  if (len > 0) v[0] /= len, v[1] /= len;
}

int sign(double v) { return (v > 0) - (v < 0); }

bool strictly_monotone(double a, double b, double c) { return (a < b && b < c) || (a > b && b > c); }

}  // namespace

// For each sample between, solves the two arms that put the middle of the cubic on the line
// through that sample along its tangent, then keeps the pair whose middle lies nearest the sample.
// With p0 (0,0) leaving along (0,1), p3 (10,0) arriving along (0,-1) and a sample (5,3) with
// tangent (1,0), both arms are 4, the middle is (5, 0.375 * 8) = (5,3) and the error is 0.
arm_fit search_arms(sample const* S, int first, int end) {
  arm_fit r;
  sample const& p0 = S[first];
  sample const& p3 = S[end];
  double const* t1 = p0.out;
  double const* t2 = p3.in;
  double const d[2] = {p3.x - p0.x, p3.y - p0.y};
  for (int k = first + 1; k < end; ++k) {
    sample const& pk = S[k];
    double const* tk = pk.in;
    double const u0[2] = {p0.x - pk.x, p0.y - pk.y}, u3[2] = {p3.x - pk.x, p3.y - pk.y};
    double b1 = 4.0 / 3.0 * (u0[0] * tk[1] - u0[1] * tk[0]);
    double b2 = 4.0 / 3.0 * (u3[0] * tk[1] - u3[1] * tk[0]);
    double const q1 = t1[1] * tk[0] - t1[0] * tk[1], q2 = tk[1] * t2[0] - tk[0] * t2[1];
    if (q1 != 0) b1 /= q1;
    if (q2 != 0) b2 /= q2;
    if (b1 < 0 || b2 < 0) continue;
    // The direction of the cubic at its middle; it splits the miss into a part across the curve
    // and a part along it.
    double m[2] = {d[0] - (b1 * t1[0] + b2 * t2[0]) / 2, d[1] - (b1 * t1[1] + b2 * t2[1]) / 2};
    unit(m);
    double const mid[2] = {(p0.x + p3.x) / 2 + 0.375 * (b1 * t1[0] - b2 * t2[0]),
                           (p0.y + p3.y) / 2 + 0.375 * (b1 * t1[1] - b2 * t2[1])};
    double const e[2] = {pk.x - mid[0], pk.y - mid[1]};
    double const normal = std::abs(m[1] * e[0] - m[0] * e[1]), along = std::abs(m[0] * e[0] + m[1] * e[1]);
    if (normal + along < r.error) {
      r.error = normal + along;
      r.normal = normal;
      r.a0 = b1;
      r.a3 = b2;
      r.found = true;
    }
  }
  return r;
}

// Control points lying on the two anchors make the cubic straight.
bool makeline(frisket* f, int index) {
  sample const& s = fit.samples[index];
  sample const& n = fit.samples[index + 1 < fit.count ? index + 1 : 0];
  double const a[2] = {s.x, s.y}, b[2] = {n.x, n.y};
  return add_record(f, a, a, b);
}

// Fits one cubic, or halves the range and fits both parts, the left one first because records are
// appended in path order. Only ranges of two steps or more are halved, so mid is at least 1 and
// cannot be taken for the 0 that means the closing copy.
bool makespline(frisket* f, int first, int last) {
  int const end = last == 0 ? fit.count : last;
  sample const* S = fit.samples;
  auto split = [&] {
    int const mid = (first + end) / 2;
    return makespline(f, first, mid) && makespline(f, mid, end);
  };
  double turning = 0;
  for (int k = first + 1; k < end; ++k) turning += std::abs(S[k].turn);
  if (turning > 1.5707963267948966) return split();

  sample const& p0 = S[first];
  sample const& p3 = S[end];
  double const* t1 = p0.out;
  double const* t2 = p3.in;
  double const d[2] = {p3.x - p0.x, p3.y - p0.y};
  arm_fit const arms = search_arms(S, first, end);
  bool const kept = arms.found;
  double const best_normal = arms.normal;
  double a1 = arms.a0, a2 = arms.a3;
  double const len = std::hypot(d[0], d[1]);
  // Without a usable sample between, each arm is a third of the chord.
  if (!kept) a1 = a2 = len / 3;
  double dn[2] = {d[0], d[1]};
  if (len != 0) dn[0] /= len, dn[1] /= len;
  // The middle may miss the chosen sample by 1.5 pixels across, and neither arm may reach further
  // along the chord than its length. A single step cannot be halved and is taken regardless.
  bool const accept = (!kept || best_normal <= 1.5) && a1 * (dn[0] * t1[0] + dn[1] * t1[1]) <= len &&
                      a2 * (dn[0] * t2[0] + dn[1] * t2[1]) <= len;
  if (!accept && end - first >= 2) return split();
  double const anchor[2] = {p0.x, p0.y}, c1[2] = {p0.x + a1 * t1[0], p0.y + a1 * t1[1]},
               c2[2] = {p3.x - a2 * t2[0], p3.y - a2 * t2[1]};
  return add_record(f, anchor, c1, c2);
}

// Expects room for N + 1 samples, with each weight holding the length to the next sample. The
// order of steps matters: step 4 still reads those lengths, step 6 replaces them, and step 5 must
// know the corners to leave their two tangents apart.
void convert_to_splines(frisket* f, sample* S, int N, bool, canvas* doc) {
  fit.samples = S;
  fit.count = N;
  auto prev_of = [N](int i) { return i == 0 ? N - 1 : i - 1; };
  auto next_of = [N](int i) { return i + 1 == N ? 0 : i + 1; };
  // 1. Tangents.
  for (int i = 0; i < N; ++i) {
    sample& s = S[i];
    sample& p = S[prev_of(i)];
    double v[2] = {s.x - p.x, s.y - p.y};
    unit(v);
    s.in[0] = p.out[0] = v[0];
    s.in[1] = p.out[1] = v[1];
  }
  // For unit tangents this is the cosine of the bend: 0.7071 is 45 degrees, 0.98481 is 10 and
  // 0.342 is 70.
  auto dot_at = [&](int i) { return dot(S[i].in, S[i].out); };
  // 2. Turns of 90 degrees or more.
  for (int i = 0; i < N; ++i)
    if (dot_at(i) <= 0) S[i].corner = true;
  // 3. Sharp bends between straight runs, and the ends of straight lines.
  for (int i = 0; i < N; ++i) {
    int const p = prev_of(i), n = next_of(i);
    float const di = dot_at(i), dn = dot_at(n), dp = dot_at(p);
    if (di > 0 && di < 0.7071f && (dn > 0.98481f || S[n].corner) && (dp > 0.98481f || S[p].corner))
      S[i].corner = true;
    if (S[i].line_hint && !S[i].corner && di < 0.98481f) S[i].corner = true;
    if (S[i].line_hint && !S[n].corner && dn < 0.98481f) S[n].corner = true;
  }
  // 4. Two sharp bends in a row around a short piece make it a line.
  for (int i = 0; i < N; ++i) {
    int const p = prev_of(i), n = next_of(i);
    // Goes on only when the piece is at most a third as long as one of its neighbours: 5 between
    // 30 and 8 qualifies.
    if (S[i].weight * 3 > S[p].weight && S[i].weight * 3 > S[n].weight) continue;
    float const di = dot_at(i), dn = dot_at(n);
    if (di > 0 && di < 0.342f && dn > 0 && dn < 0.342f) {
      S[i].corner = S[i].line_hint = true;
      S[n].corner = true;
    }
  }
  // 5. One tangent through a smooth sample.
  for (int i = 0; i < N; ++i) {
    sample& s = S[i];
    if (s.corner) continue;
    double v[2] = {(s.in[0] + s.out[0]) / 2, (s.in[1] + s.out[1]) / 2};
    unit(v);
    s.in[0] = s.out[0] = v[0];
    s.in[1] = s.out[1] = v[1];
  }
  // 6. Turn and straightness towards the next sample.
  for (int i = 0; i < N; ++i) {
    sample& s = S[i];
    sample const& n = S[next_of(i)];
    s.turn = cross(s.out, n.in);
    double w = dot(s.out, n.in);
    if (w < 0) {
      w = 0;
    } else {
      // Five squarings give the 32nd power, which spreads out values near 1: 0.99 becomes about
      // 0.72, 0.9 about 0.03.
      for (int k = 0; k < 5; ++k) w *= w;
    }
    s.weight = w;
  }
  // 7. Smoothing, from the values before it.
  {
    double w_prev = S[N - 1].weight, t_prev = S[N - 1].turn;
    // Sample 0 is overwritten first, yet the last sample still needs its old values as a
    // neighbour.
    double const w0 = S[0].weight, t0 = S[0].turn;
    for (int i = 0; i < N; ++i) {
      double const w = S[i].weight, t = S[i].turn;
      double const wn = i + 1 == N ? w0 : S[i + 1].weight, tn = i + 1 == N ? t0 : S[i + 1].turn;
      S[i].weight = float((w_prev + 2 * w + wn) * 0.25);
      S[i].turn = float((t_prev + 2 * t + tn) * 0.25);
      w_prev = w;
      t_prev = t;
    }
  }
  // 8. The old form goes.
  f->flags |= kFrisketBezierClosed;
  std::free(f->bez);
  f->bez = nullptr;
  f->nbez = 0;
  f->flags &= uint16_t(~kFrisketBusy);
  // Copied after smoothing, so a segment that closes the path finds the final tangents of sample 0
  // at S[N].
  S[N] = S[0];
  // 9. Segments.
  bool ok = true;
  int start = 0;
  for (int i = 1; i < N && ok; ++i) {
    int const p = i - 1, n = next_of(i);
    if (S[p].line_hint) {
      if (start < i - 1) ok = makespline(f, start, i - 1);
      ok = ok && makeline(f, i - 1);
      start = i;
      if (i == N - 1) {
        ok = ok && makeline(f, N - 1);
        break;
      }
      continue;
    }
    // The last sample also has to close the path: by a line when it is a corner or hinted,
    // otherwise by a curve running on to the copy of sample 0.
    if (i == N - 1) {
      if (S[i].corner || S[i].line_hint) ok = makespline(f, start, N - 1) && makeline(f, N - 1);
      else ok = makespline(f, start, 0);
      break;
    }
    bool const inflection = S[i].weight > S[p].weight && S[i].weight > S[n].weight &&
                            (sign(S[i].turn) * sign(S[p].turn) < 0 || sign(S[i].turn) * sign(S[n].turn) < 0);
    // True when exactly one axis reverses here, so curves are cut at their leftmost, rightmost,
    // top or bottom points.
    bool const extremum =
        strictly_monotone(S[p].x, S[i].x, S[n].x) != strictly_monotone(S[p].y, S[i].y, S[n].y);
    if (inflection || S[i].corner || extremum) {
      ok = makespline(f, start, i);
      start = i;
    }
  }
  fit = fit_state{};
  if (!ok) {
    // A form with a gap would draw a path that jumps: the outline stays, without a form.
    std::free(f->bez);
    f->bez = nullptr;
    f->nbez = 0;
    bezier_data_loss = true;
    return;
  }
  // 10. The form stands for the path from now on.
  f->flags |= kFrisketSelected | kFrisketControlPoints;
  bezier_frisket_bounds(f, &f->bounds);
  if (doc && doc == canvas::main_buffer && doc->GetEditArea()) {
    Rect r;
    if (bezier_frisket_rect(doc, f, &r) == 0) doc->Invalidate(r);
    Rect area{short(f->bounds.min_b >> 16), short(f->bounds.min_a >> 16), short((f->bounds.max_b >> 16) + 1),
              short((f->bounds.max_a >> 16) + 1)};
    if (auto inval = canvas_hooks().inval_back) inval(doc, &area, nullptr, false, false);
  }
  fri_reset(true);
}

}  // namespace bezier_path

using bezier_path::sample;

// Reads f->bounds without computing it, so it must already fit the outline. A group is left alone,
// members included.
void frisket_to_bezier(frisket* f, canvas* doc, bool strict) {
  if (!f || f->group) return;
  remove_coincident_points(f);
  int const N = f->npoints;
  if (N >= 3 && f->points) {
    std::size_t const bytes = std::size_t(N + 1) * sizeof(sample);
    sample* S = RIP_memory_prep(bytes) ? static_cast<sample*>(shape_malloc(bytes)) : nullptr;
    if (!S) {
      bezier_data_loss = true;
      // Leaves before the children are reached, unlike a fit that fails later.
      return;
    }
    bool const locked = !(f->flags & kFrisketLocked);
    f->flags |= kFrisketLocked;
    // Running to N reads the closing repeat, which gives sample N - 1 its length back to the
    // start.
    for (int k = 0; k <= N; ++k) {
      S[k] = sample{};
      S[k].x = f->points[2 * k] / kOne;
      S[k].y = f->points[2 * k + 1] / kOne;
      if (k > 0) S[k - 1].weight = std::hypot(S[k].x - S[k - 1].x, S[k].y - S[k - 1].y);
    }
    if (locked) f->flags &= uint16_t(~kFrisketLocked);
    // Half of width plus height, in pixels. For a 30 by 30 path T is 30, and a piece longer than
    // 10 is hinted by length alone.
    double const T =
        double(((int64_t(f->bounds.max_a) - f->bounds.min_a) + (int64_t(f->bounds.max_b) - f->bounds.min_b)) /
               2) /
        kOne;
    for (int k = 0; k < N; ++k) {
      sample const& p = S[k];
      sample const& prev = S[k == 0 ? N - 1 : k - 1];
      sample const& next = S[k + 1 < N ? k + 1 : 0];
      sample const& next2 = S[(k + 2) % N];
      if (p.weight > T / 3) {
        S[k].line_hint = true;
        continue;
      }
      // d1 is the distance of the previous point from the line through this piece, d2 that of this
      // point from the line through the next piece. Strict mode wants both at 2 or more; normal
      // mode wants both at 0.1 or more and 2.5 apart. So 3 and 3 give a hint only in strict mode,
      // 3 and 0.4 only in normal mode.
      double d1 = std::abs((p.x - prev.x) * (next.y - p.y) - (p.y - prev.y) * (next.x - p.x));
      if (p.weight != 0) d1 /= p.weight;
      if (d1 < 0.1 || (strict && d1 < 2.0)) continue;
      double d2 = std::abs((next.x - p.x) * (next2.y - next.y) - (next.y - p.y) * (next2.x - next.x));
      if (next.weight != 0) d2 /= next.weight;
      double measure, limit;
      if (strict) {
        measure = d2;
        limit = 2.0;
      } else {
        if (d2 < 0.1) continue;
        measure = std::abs(d1 - d2);
        limit = 2.5;
      }
      if (measure >= limit) S[k].line_hint = true;
    }
    bezier_path::convert_to_splines(f, S, N, true, doc);
    std::free(S);
  }
  for (queue* q = f->holes.next; q != &f->holes; q = q->next) frisket_to_bezier(as_frisket(q), doc, false);
}
