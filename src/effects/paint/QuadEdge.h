// The tessellation's planar subdivision in the quad-edge form, and the Delaunay triangulation built
// in it one site at a time: a site is found by a walk over the triangles, joined to the corners of
// the face holding it, and the suspect edges are flipped until every circumcircle is empty again.
// Picture pixels, y down: a positive TriArea turns counter-clockwise on the screen. Records come
// from the mosaics' record table; walks that do not settle within their step limits fail.
#pragma once

#include <cstdint>

#include "raster/Queue.h"

struct vlr_tab;

struct Point2 {
  double x = 0, y = 0;
};

// The normalised implicit line: a p.x + b p.y + c is p's signed distance from it.
struct line {
  double a = 0, b = 0, c = 0;
};
void make_line(line* l, Point2 const& p, Point2 const& q);
double eval(line const& l, Point2 const& p);

struct _QuadEdge;

// One directed edge. Only records 0 and 2 (the primal edges) carry points; `mark` belongs to the
// cell walks and is not set here.
struct _Edge {
  uint8_t mark;
  uint8_t num;
  _Edge* next;  // Onext
  Point2 org;
  _QuadEdge* owner;
};

struct _QuadEdge {
  queue link;
  _Edge e[4];
};

struct Subdivision {
  _Edge* startingEdge = nullptr;
  queue edges{};  // every quad-edge, in creation order
  vlr_tab* table = nullptr;
};

// Edge algebra.
inline _Edge* Rot(_Edge* e) { return &e->owner->e[(e->num + 1) & 3]; }
inline _Edge* invRot(_Edge* e) { return &e->owner->e[(e->num + 3) & 3]; }
inline _Edge* Sym(_Edge* e) { return &e->owner->e[(e->num + 2) & 3]; }
inline _Edge* Onext(_Edge* e) { return e->next; }
inline _Edge* Oprev(_Edge* e) { return Rot(Onext(Rot(e))); }
inline _Edge* Dprev(_Edge* e) { return invRot(Onext(invRot(e))); }
inline _Edge* Lnext(_Edge* e) { return Rot(Onext(invRot(e))); }
inline _Edge* Lprev(_Edge* e) { return Sym(Onext(e)); }
inline Point2 const& Org(_Edge* e) { return e->org; }
inline Point2 const& Dest(_Edge* e) { return Sym(e)->org; }
void EndPoints(_Edge* e, Point2 o, Point2 d);

void init_quad_edge(_QuadEdge* q);
// A new isolated edge at the end of s's list, or null when the table has no room.
_Edge* MakeEdge(Subdivision* s);
void Splice(_Edge* a, _Edge* b);
void DeleteEdge(Subdivision* s, _Edge* e);
// A new edge from Dest(a) to Org(b); null, nothing changed, when no record could be had.
_Edge* Connect(Subdivision* s, _Edge* a, _Edge* b);
void Swap(_Edge* e);
// The triangle a, b, c (counter-clockwise in the TriArea sense) in records of `table`; null
// when a record could not be had.
Subdivision* init_subdivision(vlr_tab* table, Point2 a, Point2 b, Point2 c);

double TriArea(Point2 const& a, Point2 const& b, Point2 const& c);
double length(Point2 const& p, Point2 const& q);
bool points_close(Point2 const& p, Point2 const& q);
bool ccw(Point2 const& a, Point2 const& b, Point2 const& c);
bool RightOf(Point2 const& x, _Edge* e);
// Strictly inside the circle through a, b, c (counter-clockwise).
bool InCircle(Point2 const& a, Point2 const& b, Point2 const& c, Point2 const& d);
bool OnEdge(Point2 const& x, _Edge* e);
void circumcenter(Point2 const& a, Point2 const& b, Point2 const& c, Point2* out);
void gravitycenter(Point2 const& a, Point2 const& b, Point2 const& c, Point2* out);

constexpr long kLocateSteps = 1000001;
constexpr long kFlipSteps = 1000000;
constexpr int kFanLimit = 100;

// The edge whose left face holds x, or null when the walk does not settle.
_Edge* Locate(Subdivision* s, Point2 const& x);
// x added to the triangulation; false when it was not (a vertex within 1e-6, no room, a walk or
// fan past its limit; in the last two cases what was changed stays).
bool InsertSite(Subdivision* s, Point2 const& x);
