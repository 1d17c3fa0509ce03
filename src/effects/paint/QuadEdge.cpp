/*
 * Keeps a planar subdivision as records of four linked directed edges and grows a Delaunay
 * triangulation in it. Once a record is set up, Splice alone changes the topology; DeleteEdge,
 * Connect and Swap are built from it, and EndPoints writes the coordinates. init_subdivision must
 * come first, because InsertSite relies on Locate and Locate walks from startingEdge. InsertSite
 * leaves startingEdge on a spoke of the new site, so the next walk begins there.
 */
#include "effects/paint/QuadEdge.h"

#include <cmath>
#include <new>

#include "mosaic/RecordTable.h"

namespace {

constexpr double kClose = 1e-6;

void Release(Subdivision* s, _QuadEdge* q) {
  // The queue link lies inside the record, so it must leave the list before the memory is given
  // back.
  remqueue(&q->link);
  vlrfree(s->table, q);
}

}  // namespace

void make_line(line* l, Point2 const& p, Point2 const& q) {
  double const t = length(p, q);
  l->a = (q.y - p.y) / t;
  l->b = -(q.x - p.x) / t;
  l->c = -(l->a * p.x + l->b * p.y);
}

double eval(line const& l, Point2 const& p) { return l.a * p.x + l.b * p.y + l.c; }

void EndPoints(_Edge* e, Point2 o, Point2 d) {
  e->org = o;
  Sym(e)->org = d;
}

void init_quad_edge(_QuadEdge* q) {
  for (uint8_t i = 0; i < 4; ++i) {
    q->e[i].num = i;
    q->e[i].owner = q;
  }
  // An isolated edge: each primal direction is alone at its origin, while the two dual ones point
  // at each other because both sides are the same face.
  q->e[0].next = &q->e[0];
  q->e[1].next = &q->e[3];
  q->e[2].next = &q->e[2];
  q->e[3].next = &q->e[1];
}

_Edge* MakeEdge(Subdivision* s) {
  void* memory = vlralloc(s->table, long(sizeof(_QuadEdge)));
  if (!memory) return nullptr;
  auto* q = new (memory) _QuadEdge;
  init_quad_edge(q);
  insqueue(s->edges.prev, &q->link);
  return &q->e[0];
}

// Swaps the successors of a and b and of their duals, which joins two origin rings or splits a
// shared one; a second call undoes the first. All four successors are read before any is written,
// since Onext and Rot depend on them.
void Splice(_Edge* a, _Edge* b) {
  _Edge* alpha = Rot(Onext(a));
  _Edge* beta = Rot(Onext(b));
  _Edge* t1 = Onext(b);
  _Edge* t2 = Onext(a);
  _Edge* t3 = Onext(beta);
  _Edge* t4 = Onext(alpha);
  a->next = t1;
  b->next = t2;
  alpha->next = t3;
  beta->next = t4;
}

void DeleteEdge(Subdivision* s, _Edge* e) {
  Splice(e, Oprev(e));
  Splice(Sym(e), Oprev(Sym(e)));
  Release(s, e->owner);
}

_Edge* Connect(Subdivision* s, _Edge* a, _Edge* b) {
  _Edge* e = MakeEdge(s);
  if (!e) return nullptr;
  Splice(e, Lnext(a));
  Splice(Sym(e), b);
  EndPoints(e, Dest(a), Org(b));
  return e;
}

// Turns e into the other diagonal of the quadrilateral around it: two splices detach it, two
// attach it one corner further on. The record is reused, so pointers to e stay valid.
void Swap(_Edge* e) {
  _Edge* a = Oprev(e);
  _Edge* b = Oprev(Sym(e));
  Splice(e, a);
  Splice(Sym(e), b);
  Splice(e, Lnext(a));
  Splice(Sym(e), Lnext(b));
  EndPoints(e, Dest(a), Dest(b));
}

Subdivision* init_subdivision(vlr_tab* table, Point2 a, Point2 b, Point2 c) {
  void* memory = vlralloc(table, long(sizeof(Subdivision)));
  if (!memory) return nullptr;
  auto* s = new (memory) Subdivision;
  s->table = table;
  initqueue(&s->edges);
  _Edge* ea = MakeEdge(s);
  _Edge* eb = ea ? MakeEdge(s) : nullptr;
  _Edge* ec = eb ? MakeEdge(s) : nullptr;
  if (!ec) {
    while (!emptyqueue(&s->edges)) Release(s, reinterpret_cast<_QuadEdge*>(s->edges.next));
    vlrfree(table, s);
    return nullptr;
  }
  EndPoints(ea, a, b);
  EndPoints(eb, b, c);
  EndPoints(ec, c, a);
  Splice(Sym(ea), eb);
  Splice(Sym(eb), ec);
  Splice(Sym(ec), ea);
  s->startingEdge = ea;
  return s;
}

double TriArea(Point2 const& a, Point2 const& b, Point2 const& c) {
  return (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y);
}

double length(Point2 const& p, Point2 const& q) { return std::hypot(q.x - p.x, q.y - p.y); }

bool points_close(Point2 const& p, Point2 const& q) { return length(p, q) < kClose; }

bool ccw(Point2 const& a, Point2 const& b, Point2 const& c) { return TriArea(a, b, c) > 0.0; }

bool RightOf(Point2 const& x, _Edge* e) { return ccw(x, Dest(e), Org(e)); }

// Four points on one circle give 0 and count as not inside, so such a pair of triangles is not
// flipped.
bool InCircle(Point2 const& a, Point2 const& b, Point2 const& c, Point2 const& d) {
  auto sq = [](Point2 const& p) { return p.x * p.x + p.y * p.y; };
  return sq(a) * TriArea(b, c, d) - sq(b) * TriArea(a, c, d) + sq(c) * TriArea(a, b, d) -
             sq(d) * TriArea(a, b, c) >
         0;
}

bool OnEdge(Point2 const& x, _Edge* e) {
  double const t1 = length(x, Org(e)), t2 = length(x, Dest(e));
  if (t1 < kClose || t2 < kClose) return true;
  double const t3 = length(Org(e), Dest(e));
  if (t1 > t3 || t2 > t3) return false;
  line l;
  make_line(&l, Org(e), Dest(e));
  return std::fabs(eval(l, x)) < kClose;
}

// The law of sines gives the radius, then d is the way from the middle of ab to the centre,
// negative when the angle at c is obtuse. For (0,0), (4,0), (0,-3): R 2.5, d 1.5, centre (2,-1.5).
// Collinear points make s 0, so callers test ccw first.
void circumcenter(Point2 const& a, Point2 const& b, Point2 const& c, Point2* out) {
  double const ab = length(a, b), ca = length(c, a), bc = length(b, c);
  double const ux = (b.x - a.x) / ab, uy = (b.y - a.y) / ab;
  double const s = uy * (c.x - a.x) / ca - ux * (c.y - a.y) / ca;
  double const R = bc / (2 * s);
  double d = std::sqrt(R * R - ab * ab / 4);
  if (((c.x - a.x) * (b.x - c.x) + (c.y - a.y) * (b.y - c.y)) / (ca * bc) > 0) d = -d;
  out->x = (a.x + b.x) / 2 + uy * d;
  out->y = (a.y + b.y) / 2 - ux * d;
}

void gravitycenter(Point2 const& a, Point2 const& b, Point2 const& c, Point2* out) {
  out->x = (a.x + b.x + c.x) / 3;
  out->y = (a.y + b.y + c.y) / 3;
}

_Edge* Locate(Subdivision* s, Point2 const& x) {
  _Edge* e = s->startingEdge;
  for (long step = 0; step < kLocateSteps; ++step) {
    if (points_close(x, Org(e)) || points_close(x, Dest(e))) return e;
    // From here x is not right of e; the next two tests step across whichever other side of the
    // left face still separates it from x.
    if (RightOf(x, e)) e = Sym(e);
    else if (!RightOf(x, Onext(e))) e = Onext(e);
    else if (!RightOf(x, Dprev(e))) e = Dprev(e);
    else return e;
  }
  return nullptr;
}

bool InsertSite(Subdivision* s, Point2 const& x) {
  _Edge* e = Locate(s, x);
  if (!e || points_close(x, Org(e)) || points_close(x, Dest(e))) return false;
  // Four records first, so that a table about to run out refuses before anything changes.
  _Edge* reserved[4] = {};
  for (_Edge*& r : reserved) r = MakeEdge(s);
  for (_Edge* r : reserved)
    if (!r) {
      for (_Edge* got : reserved)
        if (got) Release(s, got->owner);
      return false;
    }
  for (int i = 0; i < 3; ++i) Release(s, reserved[i]->owner);
  _Edge* base = reserved[3];
  // A site on an edge would make a flat triangle, so the edge goes and the fan joins the four
  // corners of the merged face.
  if (OnEdge(x, e)) {
    e = Oprev(e);
    DeleteEdge(s, Onext(e));
  }
  EndPoints(base, Org(e), x);
  Splice(base, e);
  // Ends the fan and the flip loop, and replaces a startingEdge that may just have been deleted.
  s->startingEdge = base;
  int connections = 0;
  do {
    base = Connect(s, e, Sym(base));
    if (!base) return false;
    e = Oprev(base);
    if (++connections >= kFanLimit) return false;
  } while (Lnext(e) != s->startingEdge);
  for (long step = 0; step < kFlipSteps; ++step) {
    _Edge* t = Oprev(e);
    if (RightOf(Dest(t), e) && InCircle(Org(e), Dest(t), Dest(e), x)) {
      Swap(e);
      e = Oprev(e);
    } else if (Onext(e) == s->startingEdge) {
      return true;
    } else {
      e = Lprev(Onext(e));
    }
  }
  return false;
}
