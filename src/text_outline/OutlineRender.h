// Fixed-point outlines and ovals into pixels through the scan converter: into a picture with a
// colour, an opacity and a composite method, or raising an 8-bit coverage mask. Only the rectangle
// the transformed outline can touch, cut to the clip rectangle, is rasterised.
#pragma once

#include <cstdint>

#include "raster/math/Geometry.h"
#include "raster/Mask8.h"
#include "raster/Picture.h"
#include "text_outline/BezierEvaluator.h"
#include "text_outline/ScanConverter.h"
#include "text_outline/Shape.h"

// Fills the contour tree in the shape's colour and opacity by the composite method, inside clip
// (picture pixels). The transform maps outline coordinates to picture pixels.
void RenderShapeIntoPicture(CScanConverterBase* converter, CShape* shape, short method, CAffine2D* transform,
                            CPicture* picture, CRect* clip);
// Raises the mask by the shape's coverage at full opacity, whatever the shape's own.
void RenderShapeIntoMask8(CScanConverterBase* converter, CShape* shape, CAffine2D* transform, CMask8* mask,
                          CRect* clip);
// Fills the oval inscribed in the transformed bounds.
void RenderOvalIntoPicture(CScanConverterBase* converter, CBounds* bounds, CPixel colour, long opacity,
                           short method, CAffine2D* transform, CPicture* picture, CRect* clip);

// Feeds a contour tree's edges to a prepared converter whose raster is the rectangle r.
void ShapeSegments(CScanConverterBase* converter, CBezierEvaluator* bez, CShape* shape, CAffine2D* transform,
                   CRect* r);
// Feeds an oval's edges, clockwise on the raster, to a converter whose raster is the clip rectangle.
void OvalSegments(CScanConverterBase* converter, CBounds* bounds, CAffine2D* transform, CRect* clip);
// The number of chords OvalSegments uses for an oval whose larger radius is r pixels.
long OvalSteps(float r);
// The bounds of a segment's control polygon, which holds its cubic.
void BezierBounds(TControlPoint* start, TControlPoint* end, CBounds* bounds);

// The span procedures and their contexts.
struct PictureSpanContext {
  CPicture* picture;
  CPixel colour;
  int32_t opacity;
  short method;
};
struct MaskSpanContext {
  CMask8* mask;
  int32_t opacity;
};
void scanproc(void* context, long row, long x, long count, int32_t* coverage);
void scanprocmask8(void* context, long row, long x, long count, int32_t* coverage);
// A run of one coverage value raising a mask, as scanprocmask8 would raise it value by value.
void scanrunmask8(void* context, long row, long x, long count, int32_t value);
// Both mask procedures, for RenderRuns.
inline constexpr ScanRunProcs mask8_run_procs{&scanprocmask8, &scanrunmask8};

// Raises a run of mask bytes by coverage values (16.16), the union of each byte with its coverage.
void composite_mask8(long opacity, unsigned char* row, int32_t* coverage, short count);
// One byte raised by an amount (16.16).
unsigned char mixmask8(unsigned char value, long amount);
