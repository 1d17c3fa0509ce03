// The colour palette's colours on shapes: a change of the foreground colour goes to the stroke
// colour, a change of the background colour to the fill colour, of the selected shapes while a
// shape editing tool is current or of the colours new shapes get while a shape drawing tool is.
#pragma once

#include <cstdint>

class canvas;
class shape;

// Where a palette colour goes while a tool is current.
enum class ShapeColourTarget { kNowhere, kSelectedShapes, kDefaults };
// The shape editing tools (14 to 18, 32) colour the selected shapes; the pen, quick-curve,
// rectangle and oval tools (9 to 12) the defaults; every other tool nothing.
ShapeColourTarget shape_colour_target(short tool);

// The colour (packed RGB) as stroke (`fill` false) or fill colour, where the tool sends it: into
// every selected shape of the document (a selected group gives it to all its shapes), each shape's
// bounds made again and its area redrawn, the document marked changed; or into the template of
// new shapes. Returns where it went.
ShapeColourTarget shape_palette_colour(canvas* doc, short tool, bool fill, uint32_t rgb);

// The colour as stroke or fill of every selected shape of `doc` (as above); false when none is.
bool colour_selected_shapes(canvas* doc, bool fill, uint32_t rgb);
// The first selected shape of `doc` (depth first; a selected group gives its first shape); null
// when none is selected.
const shape* first_selected_shape(const canvas* doc);

// The same for the current document and tool: the foreground colour as stroke, the background
// colour as fill.
void ShapesPB_OnColorPalFgChange(uint32_t rgb);
void ShapesPB_OnColorPalBgChange(uint32_t rgb);
