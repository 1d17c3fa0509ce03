/*
 * Answers each request for a dab or a dab value with a fixed result that does not depend on the
 * arguments. Functions returning a DabBuffer or a table pointer give null, so a caller has to test
 * the pointer before reading pixels, and the DabExtent passed in is left as it was. The lookups
 * give constants, and the drawing procedures return without touching their pixel buffers. The
 * globals start as an empty point list: a count of zero beside a null buffer.
 */
#include "brushengine/DabShapes.h"

// First cut: every dab function answers none until its shape is drawn.
int16_t npoints = 0;
double* pointbuf = nullptr;
double avgmindist = 0;
double s_scale = 0;

DabBuffer compute_circular_pen_dab(PenPicture, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                   const uint8_t*, int32_t, DabExtent&, bool) {
  return nullptr;
}
DabBuffer compute_single_pixel_pen_dab(PenPicture, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       const uint8_t*, int32_t, DabExtent&, bool) {
  return nullptr;
}
DabBuffer compute_bristle_pen_dab(int32_t, int32_t, int32_t, int32_t, const uint8_t*, int32_t, DabExtent&) {
  return nullptr;
}
DabBuffer render_bristle_array(double, double, double, double, double, double, double, bool, double, double,
                               int32_t, DabExtent&) {
  return nullptr;
}
DabBuffer compute_rectangular_pen_dab(int32_t, int32_t, DabExtent&) { return nullptr; }
uint8_t GetDabValueAtPosition(int32_t, int32_t, int32_t, int32_t, const uint8_t*, const uint8_t*, int, int32_t,
                              int32_t) {
  return 0;
}
uint8_t GetPencilDabValueAtPosition(int32_t, int32_t, double, double, double, double) { return 0; }
double pencil_tip_position(int32_t) { return -0.8; }
uint8_t GetCapturedDabValueAtPosition(int32_t, int32_t, PenPicture) { return 0; }
int16_t standard_dab_lookup(int32_t, int32_t) { return 16384; }
void build_standard_dab() {}
const uint8_t* standard_dab_data() { return nullptr; }
const uint8_t* standard_dab_curve(int) { return nullptr; }
uint8_t water_profile(double, double) { return 65; }
void fill_rim_table(uint8_t* rim_table, double) {
  // Writes kRimTableSize bytes whatever the second argument is, so the caller's table must be at
  // least that long.
  for (int i = 0; i < kRimTableSize; ++i) rim_table[i] = 65;
}
void display_brush_dab(PenPicture, int32_t, int32_t, uint32_t*, int, int, int) {}
void brush_fpu(uint32_t*, int, int, int, float) {}
bool install_speckle_fpu() { return false; }
double urand_local() { return 0; }
