// Shapes made into pixels and paths: the tiles of a layer drawn with a shape's fill or stroke, the
// temporary rasters and the Convert to Layer step of one shape, and the selection path of a
// shape's fill or stroke.
#pragma once

class cruiser;
class layer;
class shape;
struct frisket;

// Fills every tile of the layer under its rectangle with the pass's colour and draws the pass
// opaque over it; the layer then takes the shape's name and the pass's opacity, unselected,
// without a mask. False when a tile cannot be loaded (the tiles drawn so far stay).
bool tile_render_shape(shape* s, layer* l, bool stroke);

// A selection path of the shape's fill outline (its sub-shapes as children), or of its stroke
// outline with `outline`; bounds computed. None when memory runs out.
frisket* shape_to_frisket(shape* s, bool outline);

// Two anchors or more, and a fill or a stroke at least 1/65536 pixel wide.
bool shape_has_drawing(cruiser* item);
// Convert to Layer of one shape inside the caller's undo frame: a layer for the fill and one for
// the stroke (a group of both, named like the shape, the stroke above), right above the shape,
// which goes. False (and nothing changed) when the shape has nothing to draw or the layers
// cannot be made.
bool shape_to_floater(cruiser* item);

// The drawing the picture model's rasterize_shape_into_floaters reaches through its hooks.
namespace shape_convert {

// Up to two floating layers over the shape's bounds: its fill, its stroke. False (both none,
// nothing left over) when the shape has nothing to draw or a layer cannot be made or drawn.
bool rasterize_shape_into_floaters(shape* s, layer** fill, layer** stroke);

}  // namespace shape_convert
