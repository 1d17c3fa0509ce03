/*
 * Adapts the three clone span readers to the warpproc signature through one shared helper.
 */
#include "brushengine/clone/CloneWarp.h"

#include <cstring>

#include "brushengine/clone/CloneSpans.h"

namespace {

void Warp(VectorBrushMessage* m, void (*span)(short, short, short, uint32_t*)) {
  if (m->count <= 0 || !m->source || !m->dest) return;
  // Has to precede the span, which merely ORs its mark into pixels off the source and writes
  // nothing when there is no clone source.
  std::memcpy(m->source, m->dest, size_t(m->count) * sizeof(uint32_t));
  span(m->x, m->y, m->count, m->source);
}

}  // namespace

void affine_warpproc(VectorBrushMessage* m, BrushStateRec*) { Warp(m, get_affine_clone_span); }
void perspective_warpproc(VectorBrushMessage* m, BrushStateRec*) { Warp(m, get_perspective_clone_span); }
void bilinear_warpproc(VectorBrushMessage* m, BrushStateRec*) { Warp(m, get_bilinear_clone_span); }
