// Lays one run of pixels onto a run of destination pixels in place, weighted per
// pixel by a coverage run and for the whole run by an opacity, by one of the
// scan methods below. The back end of everything rasterised by coverage: shape
// and text rows, inside shadows, masks laid through CMask8::Composite.
//
// Coverage is 16.16 (0 none, 0x10000 full) or a byte (0 none, 255 full); the
// opacity is 16.16. The per-pixel weight is coverage x opacity in 16.16, and a
// target colour is applied through mix(): at full weight the whole target pixel,
// top byte included, otherwise the colour only.
#pragma once

#include <cstdint>

#include "raster/Pixel.h"

// The scan methods, numbered in the order the composite method table introduces them.
enum ScanMethod : short {
#define COMPOSITE_METHOD(number, family, scan_role, scan, key) JOT_SCAN_METHOD_##scan_role(scan)
#define JOT_SCAN_METHOD_OWN(scan) kScan##scan,
#define JOT_SCAN_METHOD_SHARE(scan)
#include "raster/combine/CompositeMethodTable.def"
#undef COMPOSITE_METHOD
#undef JOT_SCAN_METHOD_OWN
#undef JOT_SCAN_METHOD_SHARE
  kScanMethodCount
};

// The scan method a renderer uses for a layer composite method.
short scan_method_for_layer_method(short layer_method);

void composite_scan(short method, int32_t opacity, CPixel* dst, const CPixel* src, const int32_t* coverage,
                    short count);
void composite_scan8(short method, int32_t opacity, CPixel* dst, const CPixel* src,
                     const unsigned char* coverage, short count);
void composite_flat_color(short method, int32_t opacity, CPixel* dst, CPixel color, const int32_t* coverage,
                          short count);
void composite_flat_color8(short method, int32_t opacity, CPixel* dst, CPixel color,
                           const unsigned char* coverage, short count);
// A flat colour with no coverage run: every pixel weighted by the opacity alone.
void composite_overlay_flat_color(short method, int32_t opacity, CPixel* dst, CPixel color, short count);
