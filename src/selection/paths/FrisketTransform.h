// Outlines turned and scaled with the pictures that carry them: the eight parameters the rotation
// sets (old and new centre, matrix, all 16.16) and the walks that apply them to every point.
#pragma once

#include <cstdint>

struct queue;

struct FrisketTransform {
  int32_t oldcenter_x = 0, oldcenter_y = 0;
  int32_t center_x = 0, center_y = 0;
  int32_t xx = 65536, xy = 0, yx = 0, yy = 65536;
};
// The parameters of the last rotation; they keep their values after it.
extern FrisketTransform frisket_transform;

// Every point p of every outline (and hole) of `q`: d = p - old centre; x' = xx.dx + yx.dy + centre
// x, y' = yy.dy + xy.dx + centre y, each product truncated on its own.
void rotate_frisket_queue(queue* q);
// Every point moved to new centre + (p - old centre) x factor per axis, each truncated; the
// factors 16.16.
void scale_frisket_queue(queue* q, int32_t const* old_center, int32_t sx, int32_t sy,
                         int32_t const* new_center);
