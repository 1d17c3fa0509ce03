// Drawing float shapes through the shared scan converter: a shape's fill into a picture (or into
// the mask byte of a layer's pixels), its coverage into an 8-bit mask, or its fill with an inside
// shadow laid over it. Shape coordinates go through a full transform (the text placement) and
// then an affine transform to the target's pixels; only the clip rectangle is touched.
#pragma once

#include "raster/math/Geometry.h"
#include "raster/Pixel.h"
#include "shapes/float/FullTransform.h"

class CScanConverterBase;
class CPicture;
class CMask8;
class PatternFill;

// A layer composite method number as the compositor's method index (0 for unknown methods).
short convert_composite_method(short layerMethod);

// Each is true when nothing falls inside the clip, false when the render cannot be done.
// A fill that is Active (in the picture's pixels) takes the place of the shape's fill colour.
bool DTRenderShapeIntoPicture(CScanConverterBase* sc, DTShape* s, short method, DTFullTransform const& full,
                              DTAffine2D const& affine, CPicture* picture, CRect const& clip,
                              bool maskByteOnly, PatternFill const* fill = nullptr);
bool DTRenderShapeIntoMask(CScanConverterBase* sc, DTShape* s, DTFullTransform const& full,
                           DTAffine2D const& affine, CMask8* mask, CRect const& clip);
// Both methods are compositor indices. maskRect is where the shadow mask lies, in the picture's pixels.
// Active fills stand for the fill colour and for the overlay colour.
bool DTRenderInsideShadowShapeIntoPicture(CScanConverterBase* sc, DTShape* s, short method,
                                          DTFullTransform const& full, DTAffine2D const& affine,
                                          CPicture* picture, CRect const& clip, CMask8* shadowMask,
                                          CRect* maskRect, CPixel const& overlayColor, float overlayOpacity,
                                          short overlayMethod, PatternFill const* fill = nullptr,
                                          PatternFill const* overlayFill = nullptr);

// Quadrilaterals and frames (text boxes, handles, carets) in one colour; the method is a compositor
// index, passed on unconverted. Only what the mapped bounds cover, cut to the clip, is touched.
// Fills p1 p2 p3 p4 mapped by the affine transform, straight edges; `bounds` holds the four points.
void DTRenderQuadrilateralIntoPicture(CScanConverterBase* sc, DTBounds const& bounds, Vector2D const& p1,
                                      Vector2D const& p2, Vector2D const& p3, Vector2D const& p4,
                                      CPixel color, float opacity, short method, DTAffine2D const& affine,
                                      CPicture* picture, CRect const& clip);
// The same through the full transform first, each edge following the curve it maps to.
void DTRenderTransformedQuadrilateralIntoPicture(CScanConverterBase* sc, DTBounds const& bounds,
                                                 Vector2D const& p1, Vector2D const& p2, Vector2D const& p3,
                                                 Vector2D const& p4, CPixel color, float opacity,
                                                 short method, DTFullTransform const& full,
                                                 DTAffine2D const& affine, CPicture* picture,
                                                 CRect const& clip);
// A rectangular frame: four bands widthX wide at the sides and widthY high at the top and bottom,
// each mapped corner by corner through the full transform. Bands wider than half the rectangle
// overlap.
void DTRenderHollowRectIntoPicture(CScanConverterBase* sc, DTBounds const& rect, DTFullTransform const& full,
                                   float widthX, float widthY, CPixel color, float opacity, short method,
                                   DTAffine2D const& affine, CPicture* picture, CRect const& clip);

// The edges of the line a -> b as bent by `full` and then mapped by `affine` (area pixels): halved
// until each piece lies within a quarter pixel of its chord, at most kMostLineHalvings times.
// A piece with an end that maps to no finite point adds no edge. False when some edge was refused.
inline constexpr int kMostLineHalvings = 15;
bool AddTransformedLine(CScanConverterBase* sc, Vector2D const& a, Vector2D const& b,
                        DTFullTransform const& full, DTAffine2D const& affine);
