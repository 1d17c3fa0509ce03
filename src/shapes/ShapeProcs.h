// The one walker of a shape's geometry: process_shape runs a table of procedures over the shape's
// control points, or over the points of its flattened outline, and then over its sub-shapes (the
// holes and inner outlines of a compound shape). Bounds, moves, hit tests and drawing are each a
// table of procedures.
#pragma once

#include <cstdint>

class canvas;
class shape;
struct control_point;

// shape_procs::mode bits.
constexpr short kProcsStopOnResult = 0x1;     // stop at the first non-zero result and return it
constexpr short kProcsInvert = 0x2;           // invert the result of the whole walk
constexpr short kProcsControlPoints = 0x4;    // call cp per record
constexpr short kProcsOutlinePoints = 0x8;    // call fp and np on the flattened outline
constexpr short kProcsDocumentPoints = 0x10;  // without it, outline points are window coordinates
constexpr short kProcsNoSubshapes = 0x20;
constexpr short kProcsEndAtLastAnchor = 0x40;  // an open outline ends with its last anchor again

constexpr int32_t kFixedOne = 0x10000;

// An outline point is x, y and its curve parameter t (0 to 1.0), all 16.16.
struct shape_procs {
  short mode = 0;
  void (*start)(shape* s) = nullptr;
  void (*up)(shape* sub, shape* parent) = nullptr;
  void (*first)(shape* s, control_point* first) = nullptr;  // when no fp is called
  short (*last)(shape* s) = nullptr;
  // The record, its incoming wing (none for the first anchor of an open outline), its anchor and
  // its outgoing wing.
  short (*cp)(control_point* record, int32_t* incoming, int32_t* anchor, int32_t* outgoing) = nullptr;
  short (*fp)(int32_t* point, control_point* first) = nullptr;
  short (*np)(int32_t* point, control_point* segment) = nullptr;
  void (*done)(shape* s) = nullptr;
  int32_t flatness = kFixedOne;
  ::canvas* canvas = nullptr;  // whose edit area gives window coordinates
};

// What stopped the last walk: the shape, the record whose segment or point did (0xffff when none
// or when `last` did), and the point's curve parameter.
extern shape* return_shape;
extern uint16_t return_cpoint;
extern int32_t return_t;

// Clears every procedure; sets the mode, flatness 1.0 and the current document.
void std_shape_procs(shape_procs* procs, short mode);
// Walks the shape: start, its outline, each sub-shape (up after each), done. Returns the
// inverted-or-not walk flag, or with kProcsStopOnResult the stop (1 - invert) when a procedure
// answered non-zero.
short process_shape(shape* s, shape_procs* procs);
// The walk of point-inside tests: the outline walk answers whether the point lies inside the
// shape's own outline (a crossing count), and the sub-shapes' answers combine with it by the
// shape's fill rule: under even-odd each sub-shape that holds the point toggles the answer; under
// the non-zero rule a point inside the outline and inside a hole is outside, and a point inside a
// sub-shape alone is inside.
short process_shape_select(shape* s, shape_procs* procs);
