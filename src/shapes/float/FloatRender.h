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

// A layer composite method number as the compositor's method index (0 for unknown methods).
short convert_composite_method(short layerMethod);

// Each is true when nothing falls inside the clip, false when the render cannot be done.
bool DTRenderShapeIntoPicture(CScanConverterBase* sc, DTShape* s, short method, DTFullTransform const& full,
                              DTAffine2D const& affine, CPicture* picture, CRect const& clip,
                              bool maskByteOnly);
bool DTRenderShapeIntoMask(CScanConverterBase* sc, DTShape* s, DTFullTransform const& full,
                           DTAffine2D const& affine, CMask8* mask, CRect const& clip);
// Both methods are compositor indices. maskRect is where the shadow mask lies, in the picture's pixels.
bool DTRenderInsideShadowShapeIntoPicture(CScanConverterBase* sc, DTShape* s, short method,
                                          DTFullTransform const& full, DTAffine2D const& affine,
                                          CPicture* picture, CRect const& clip, CMask8* shadowMask,
                                          CRect* maskRect, CPixel const& overlayColor, float overlayOpacity,
                                          short overlayMethod);
