#include "selection/masks/MaskTrace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>
#include <new>
#include <string>
#include <vector>

#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketPaths.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/SelectionMemory.h"

int16_t mask_index = 0;

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kHalf = 0x8000;
constexpr int kThreshold = 128;
constexpr short kGroupNames = 302;
constexpr short kOutlineNames = 297;
constexpr short kProgressTitle = 295;
constexpr short kIncompleteAlert = 296;
// Points closer than this to the last kept one (in both x and y) are dropped.
constexpr int32_t kSixteenth = 4096;

struct Pt {
  int32_t x, y;
  friend bool operator==(Pt, Pt) = default;
};
using Polyline = std::list<Pt>;

bool inside(int v) { return v < kThreshold; }

// A name from an entry of a string list holding a number format, numbered by mask_index.
void name_by_index(frisket* f, short list) {
  TKVStringUTF8 format;
  GetIndexString(format, list, 1);
  char text[kFrisketNameMax + 1] = {};
  std::string const fmt = format.ToUTF8();
  if (!fmt.empty()) std::snprintf(text, sizeof text, fmt.c_str(), int(mask_index));
  size_t const n = std::min<size_t>(std::strlen(text), kFrisketNameMax);
  f->name[0] = static_cast<unsigned char>(n);
  std::memcpy(f->name + 1, text, n);
  ++mask_index;
}

class Tracer {
 public:
  explicit Tracer(frisket* group) : group_(group) {}

  // The segments of one cell: (X, Y) is the centre of the pixel of corner a, the cell reaches to
  // (X + 1, Y + 1); a top-left, b top-right, c bottom-left, d bottom-right; `kase` has 8 for a,
  // 4 for b, 2 for c and 1 for d inside.
  void do_edges(int kase, int32_t X, int32_t Y, int a, int b, int c, int d) {
    auto T = [&] { return Pt{X + int32_t(int64_t(kThreshold - a) * kOne / (b - a)), Y}; };
    auto L = [&] { return Pt{X, Y + int32_t(int64_t(kThreshold - a) * kOne / (c - a))}; };
    auto R = [&] { return Pt{X + kOne, Y + int32_t(int64_t(kThreshold - b) * kOne / (d - b))}; };
    auto B = [&] { return Pt{X + int32_t(int64_t(kThreshold - c) * kOne / (d - c)), Y + kOne}; };
    auto upper_first = [&](Pt l, Pt r) {
      if (l.y < r.y) insert_edge(l, r);
      else insert_edge(r, l);
    };
    switch (kase) {
      case 1:
        insert_edge(R(), B());
        break;
      case 2:
        insert_edge(L(), B());
        break;
      case 3:
        upper_first(L(), R());
        break;
      case 4:
        insert_edge(T(), R());
        break;
      case 5:
        insert_edge(T(), B());
        break;
      case 6:
        if (std::abs(b - c) > std::abs(a - d)) {
          insert_edge(T(), R());
          insert_edge(L(), B());
        } else {
          insert_edge(T(), L());
          insert_edge(R(), B());
        }
        break;
      case 7:
        insert_edge(T(), L());
        break;
      case 8:
        insert_edge(T(), L());
        break;
      case 9:
        if (std::abs(b - c) < std::abs(a - d)) {
          insert_edge(T(), L());
          insert_edge(R(), B());
        } else {
          insert_edge(T(), R());
          insert_edge(L(), B());
        }
        break;
      case 10:
        insert_edge(T(), B());
        break;
      case 11:
        insert_edge(T(), R());
        break;
      case 12:
        upper_first(L(), R());
        break;
      case 13:
        insert_edge(L(), B());
        break;
      case 14:
        insert_edge(R(), B());
        break;
      default:
        break;
    }
  }

  bool data_lost() const { return lost_; }
  void lose() { lost_ = true; }

 private:
  // Attaches the segment to the first open polyline with an end on it, closing or joining.
  void insert_edge(Pt p1, Pt p2) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
      Polyline& P = *it;
      bool const first1 = P.front() == p1, first2 = !first1 && P.front() == p2;
      if (first1 || first2) {
        P.push_front(first1 ? p2 : p1);
        if (P.front() == P.back()) convert(it);
        else join(it, true);
        return;
      }
      bool const last1 = P.back() == p1, last2 = !last1 && P.back() == p2;
      if (last1 || last2) {
        P.push_back(last1 ? p2 : p1);
        if (P.front() == P.back()) convert(it);
        else join(it, false);
        return;
      }
    }
    open_.push_front(Polyline{p1, p2});
  }

  // Joins the first other open polyline that ends where this one's head (or tail) now is.
  void join(std::list<Polyline>::iterator at, bool head) {
    Polyline& P = *at;
    Pt const E = head ? P.front() : P.back();
    for (auto it = open_.begin(); it != open_.end(); ++it) {
      if (it == at) continue;
      Polyline& Q = *it;
      if (Q.front() == E) {
        // Q's points from its first to its last: ahead of P they end up reversed, behind it in order.
        if (head) P.splice(P.begin(), Polyline(Q.rbegin(), Q.rend()));
        else P.splice(P.end(), Q);
      } else if (Q.back() == E) {
        if (head) P.splice(P.begin(), Q);
        else P.splice(P.end(), Polyline(Q.rbegin(), Q.rend()));
      } else {
        continue;
      }
      open_.erase(it);
      return;
    }
  }

  // Drops every point strictly between s and e when they all lie within half a pixel of the chord
  // s-e (measured across its steeper axis); otherwise halves the stretch and tries again.
  static void find_edge(Polyline& P, Polyline::iterator s, Polyline::iterator e, int n) {
    while (n >= 3) {
      int64_t const dx = int64_t(e->x) - s->x, dy = int64_t(e->y) - s->y;
      bool fails = false;
      for (auto p = std::next(s); p != e && !fails; ++p) {
        if (dx == 0 && dy == 0) {
          // A chord of no length (the stretch comes back to where it began): every point must lie
          // near its start.
          fails = std::abs(int64_t(p->x) - s->x) > kHalf || std::abs(int64_t(p->y) - s->y) > kHalf;
        } else if (std::abs(dx) <= std::abs(dy)) {
          int64_t const t = ((int64_t(p->y) - s->y) << 30) / dy;
          int64_t const chord = s->x + (dx * t) / (int64_t(1) << 30);
          fails = std::abs(int64_t(p->x) - chord) > kHalf;
        } else {
          int64_t const t = ((int64_t(p->x) - s->x) << 30) / dx;
          int64_t const chord = s->y + (dy * t) / (int64_t(1) << 30);
          fails = std::abs(int64_t(p->y) - chord) > kHalf;
        }
      }
      if (!fails) {
        P.erase(std::next(s), e);
        return;
      }
      int const h = n / 2;
      auto m = std::next(s, h);
      find_edge(P, s, m, h);
      s = m;
      n -= h;
    }
  }

  static void simplify(Polyline& P) {
    for (int pass = 0; pass < 9; ++pass) {
      auto s = P.begin();
      for (;;) {
        auto e = s;
        int steps = 0;
        while (steps < 10 && std::next(e) != P.end()) {
          ++e;
          ++steps;
        }
        if (steps == 0) break;
        find_edge(P, s, e, steps);
        s = e;
      }
    }
  }

  // A closed polyline becomes a rendered member outline of the group; tiny ones are dropped.
  void convert(std::list<Polyline>::iterator at) {
    Polyline P = std::move(*at);
    open_.erase(at);
    simplify(P);
    std::vector<Pt> kept;
    kept.reserve(P.size());
    for (Pt const& p : P) {
      if (!kept.empty() && std::abs(p.x - kept.back().x) < kSixteenth &&
          std::abs(p.y - kept.back().y) < kSixteenth)
        continue;
      kept.push_back(p);
      size_t const n = kept.size();
      if (n >= 3) {
        Pt const A = kept[n - 3], B = kept[n - 2], C = kept[n - 1];
        int64_t const lhs = (int64_t(B.x) - A.x) * (int64_t(C.y) - B.y) / kOne;
        int64_t const rhs = (int64_t(C.x) - B.x) * (int64_t(B.y) - A.y) / kOne;
        if (lhs == rhs) {
          kept[n - 2] = C;
          kept.pop_back();
        }
      }
    }
    if (kept.size() < 2) return;
    auto* f = new (std::nothrow) frisket;
    auto* points = f ? static_cast<int32_t*>(std::malloc(kept.size() * 2 * sizeof(int32_t))) : nullptr;
    if (!points) {
      delete f;
      lost_ = true;
      return;
    }
    for (size_t i = 0; i < kept.size(); ++i) {
      points[2 * i] = kept[i].x;
      points[2 * i + 1] = kept[i].y;
    }
    f->points = points;
    f->npoints = int16_t(kept.size() - 1);
    f->flags = kFrisketRendered;
    insqueue(group_->holes.prev, f);
    frisket_bounds(f);
    int64_t const w = int64_t(f->bounds.max_a) - f->bounds.min_a,
                  h = int64_t(f->bounds.max_b) - f->bounds.min_b;
    if (w < 2 * kOne && h < 2 * kOne && w * h < int64_t(kOne) * kOne) {
      remqueue(f);
      freefrisket(f);
      return;
    }
    name_by_index(f, kOutlineNames);
  }

  frisket* group_;
  std::list<Polyline> open_;  // new ones at the front; searched from the front
  bool lost_ = false;
};

frisket* member(queue* q) { return static_cast<frisket*>(q); }

// Each outline inside an earlier one becomes its hole; an outline around earlier ones takes them.
void nest_holes(frisket* group) {
  queue* const head = &group->holes;
  queue* at = head->prev;
  while (at != head) {
    frisket* F = member(at);
    queue* const before = at->prev;
    orient_frisket(F, false);
    int32_t const P[2] = {F->points[0], F->points[1]};
    frisket* G = nullptr;
    for (queue* q = before; q != head && !G; q = q->prev)
      if (pt_in_frisket(P, member(q))) G = member(q);
    if (G) {
      F->flags |= kFrisketInverted;
      remqueue(F);
      insqueue(G->holes.prev, F);
      orient_frisket(G, false);
      at = before;
      continue;
    }
    for (queue* q = before; q != head;) {
      frisket* E = member(q);
      queue* const earlier = q->prev;
      int32_t const first[2] = {E->points[0], E->points[1]};
      if (E->points && pt_in_frisket(first, F)) {
        E->flags |= kFrisketInverted;
        remqueue(E);
        insqueue(F->holes.prev, E);
        orient_frisket(F, false);
      }
      q = earlier;
    }
    at = F->prev;
  }
}

}  // namespace

frisket* generate_frisket_from_mask(picture* p, Rect r) {
  if (!p || !p->color_db.valid()) return nullptr;
  delete_all_representatives(p);
  short const top = std::max<short>(r.top, 0), left = std::max<short>(r.left, 0);
  short const bottom = std::min(r.bottom, p->height), right = std::min(r.right, p->width);
  if (right - left <= 0 || bottom - top <= 0) return nullptr;
  int const n = right - left;
  auto* A = static_cast<uint32_t*>(take_selection_memory(sizeof(uint32_t) * size_t(n)));
  auto* B = A ? static_cast<uint32_t*>(take_selection_memory(sizeof(uint32_t) * size_t(n))) : nullptr;
  auto* group = B ? new (std::nothrow) frisket : nullptr;
  if (!group) {
    give_selection_memory(A);
    give_selection_memory(B);
    return nullptr;
  }
  group->group = 1;
  name_by_index(group, kGroupNames);
  Tracer tracer(group);
  float const step = 1.0f / float(r.bottom - r.top);
  float done = 0;
  TKVStringUTF8 title;
  GetIndexString(title, kProgressTitle, 1);
  host_progress_start(title.ToUTF8().c_str());
  auto value = [](uint32_t const* row, int i) { return int(row[i] >> 24); };
  int32_t const half = -kHalf;
  try {
    IPictureDatabase* db = p->color_db;
    db->pb_get(top, left, short(n), A);
    // The top border: the row above the rectangle counts as unselected.
    int prev = 255;
    for (int x = left; x <= right; ++x) {
      int const cur = x == right ? 255 : value(A, x - left);
      int const kase = 2 * inside(prev) + inside(cur);
      if (kase) tracer.do_edges(kase, x * kOne + half, top * kOne + half, 255, 255, prev, cur);
      prev = cur;
    }
    done += step;
    host_progress_fraction(done);
    for (int y = top + 1; y < bottom; ++y) {
      db->pb_get(short(y), left, short(n), B);
      int a = 255, c = 255;
      for (int x = left; x < right; ++x) {
        int const b = value(A, x - left), d = value(B, x - left);
        int const kase = 8 * inside(a) + 4 * inside(b) + 2 * inside(c) + inside(d);
        if (kase >= 1 && kase <= 14) tracer.do_edges(kase, x * kOne + half, y * kOne + half, a, b, c, d);
        a = b;
        c = d;
      }
      int const kase = 8 * inside(a) + 2 * inside(c);
      if (kase) tracer.do_edges(kase, right * kOne + half, y * kOne + half, a, 255, c, 255);
      done += step;
      host_progress_fraction(done);
      std::swap(A, B);
    }
    // The bottom border: the row below counts as unselected.
    prev = 255;
    for (int x = left; x <= right; ++x) {
      int const cur = x == right ? 255 : value(A, x - left);
      int const kase = 8 * inside(prev) + 4 * inside(cur);
      if (kase) tracer.do_edges(kase, x * kOne + half, bottom * kOne + half, prev, cur, 255, 255);
      prev = cur;
    }
  } catch (std::bad_alloc const&) {
    tracer.lose();
  }
  host_progress_done();
  frisket_bounds(group);
  give_selection_memory(A);
  give_selection_memory(B);
  if (tracer.data_lost()) host_stop_alert(kIncompleteAlert);
  if (auto* doc = dynamic_cast<canvas*>(p)) doc->selection_bounds = Rect{0, 0, p->height, p->width};
  if (emptyqueue(&group->holes)) {
    freefrisket(group);
    return nullptr;
  }
  nest_holes(group);
  frisket_bounds(group);
  return group;
}
