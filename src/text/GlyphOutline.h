// The five outline callbacks that turn a font's walk over a glyph into float contours, and the
// state they share. Points arrive in the font's units (y up) and go through the glyph matrix.
#pragma once

#include <cstdint>

#include "kvcore/fonts/KVFont.h"
#include "kvcore/arrays/KVPtrArray.h"
#include "picture/records/FloatGeometry.h"
#include "shapes/float/FloatShape.h"

class CFont;

struct TATMContext {
  TKVPtrArray<DTShape>* shapes;  // receives finished contours
  CFont* font;
  DTShape* current;       // the contour being built, null between contours
  DTShape* firstForeign;  // the last shape there before this glyph began; nesting stops there
  bool pathOpen;
  bool failed;       // a point array cannot be grown
  int16_t capacity;  // records allocated in the current contour
  bool error;        // a contour cannot be made or finished
  TOutlinePoint last;
};

// A context over `shapes`, nothing started.
TATMContext MakeGlyphContext(TKVPtrArray<DTShape>* shapes, CFont* font);
// Sets the glyph matrix from the layout's glyph transform and the size of the font's outlines.
void SetGlyphMatrix(DTAffine2D const& glyphTransform, float fontSize);

// Each returns 0, or a failure that stops the walk.
long DynTextBeginPathProc(TOutlinePoint const& p, bool cubic, void* ctx);
long DynTextLineToProc(TOutlinePoint const& p, void* ctx);
long DynTextCurveToProc(TOutlinePoint const& control, TOutlinePoint const& end, void* ctx);
long DynTextBezierToProc(TOutlinePoint const& c1, TOutlinePoint const& c2, TOutlinePoint const& end,
                         void* ctx);
long DynTextEndPathProc(void* ctx);
