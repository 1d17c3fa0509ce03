// A transform's matrix in familiar terms and back: horizontal and vertical scale, rotation and
// slant (16.16; angles in radians), the position left in the transform itself. Also the transform
// Duplicate applies to the shapes it copies, kept while the program runs.
#pragma once

#include <cstdint>

#include "picture/records/ReferenceTransform.h"

struct standard_xform {
  int32_t h_scale = 65536;
  int32_t v_scale = 65536;
  int32_t rotation = 0;
  int32_t skew = 0;
};

constexpr int32_t kFixedHalfPi = 102944;
constexpr int32_t kFixedPi = 205888;

void transform_to_standard_xform(ref_trans const* t, standard_xform* out);
// The forward matrix, and the backward one when the forward has an inverse; origin and
// destination are left alone.
void standard_xform_to_transform(standard_xform const* s, ref_trans* t);
// Degrees to 16.16 radians as the scripts and dialogs take them: through a 16.16 half turn.
int32_t degrees_to_fixed_radians(double degrees);

// Duplicate's transform: its matrix from the standard form, its destination the offsets
// (16.16 pixels) that are added to the centre of each copied layer. Identity, 100 and 100 at
// first.
ref_trans& dup_transform();
// The duplicate transform from offsets in pixels, scales in 16.16 and angles in degrees.
void set_dup_transform(double h_offset, double v_offset, int32_t h_scale, int32_t v_scale, double slant,
                       double angle);
