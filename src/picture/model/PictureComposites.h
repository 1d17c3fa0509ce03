// The colour the user sees at a document position: single pixels and 2 x 2 neighbourhoods
// composited through a document's layer list (all of it, or the layers below a given one), a
// group's children over white, one layer over the paper, and a picture's colour with its wet
// paint. Compositing itself is the raster engine's combine procedure, set up per layer.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"

class shape;

// Combines one source pixel over one destination pixel in place with the layer's procedure
// (a picture that is not a layer combines plainly), or with a shape's fill or stroke procedure.
void pixel_combine(picture* layer, uint32_t* dst, uint32_t* src);
void pixel_combine_shape(shape* s, uint32_t* dst, uint32_t* src, bool stroke);

// The colour pixel with the picture's wet paint laid over it.
uint32_t load_pixel_wet_combined(picture* p, short x, short y);

// The visible colour at a document pixel through the whole layer list, top byte 0; a document
// without layers gives its own pixel with its top byte.
uint32_t load_pixel_composited(canvas* doc, short x, short y);
// The same below `stop` (which is left out), after folding or clamping the position into the
// document; text layers are left out. Top byte 0.
uint32_t load_pixel_composited_below_floater(canvas* doc, cruiser* stop, short x, short y);
// A group's children composited over white at a position relative to the group; top byte 0 (an
// empty group gives 0xFFFFFFFF).
uint32_t load_pixel_composited_group(cruiser_group* group, short x, short y);
// One layer's pixel over the document's paper colour; top byte 0.
uint32_t load_pixel_with_paper(canvas* doc, cruiser* item, short x, short y);

// The 2 x 2 neighbourhood of pb_get_tmap_neighborhood at a 16.16 document position with every
// pixel composited through the layer list (or the layers below `stop`). `bounds` and `shift` act
// on the document's own neighbourhood; layers are read at their own positions without bounds.
// The weights are the document's.
void pb_get_tmap_composited_neighborhood(canvas* doc, long x, long y, uint32_t* top, uint32_t* bottom,
                                         unsigned short* fx, unsigned short* fy, const FixRect* bounds,
                                         long shift);
void pb_get_tmap_composited_neighborhood_below_floater(canvas* doc, cruiser* stop, long x, long y,
                                                       uint32_t* top, uint32_t* bottom, unsigned short* fx,
                                                       unsigned short* fy, const FixRect* bounds, long shift);
// Those neighbourhoods blended bilinearly, top byte 0.
uint32_t pb_get_tmap_composited(canvas* doc, long x, long y);
uint32_t pb_get_tmap_composited_below_floater(canvas* doc, cruiser* stop, long x, long y);

// How a composited neighbourhood is read: the layers it stops at, and whether wet paint is laid
// over each neighbourhood and a document showing its mask gives the mask as grey (the plug-in
// host's composite reads do both).
struct NeighbourhoodComposite {
  cruiser* stop = nullptr;
  const FixRect* bounds = nullptr;
  long shift = 0;
  bool wet_paint = false;
  bool mask_as_grey = false;
};
void composite_neighborhood(canvas* doc, long x, long y, uint32_t* top, uint32_t* bottom, unsigned short* fx,
                            unsigned short* fy, const NeighbourhoodComposite& how);
