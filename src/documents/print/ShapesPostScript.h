// Shape and text layers printed as PostScript paths over the image: each shape's outline as move
// and curve operators and its fill and stroke in grey (a separation plate), CMYK (while the CMYK
// printing profile is set) or RGB. The operators (m c cp s rgb cmyk bs es) are the procedures of
// 'TEXT' resource 1001, which the page program sends first.
#pragma once

class IPSWriter;
class canvas;
class cruiser_group;
class shape;

// plate: 0 to 3 for a separation plate, negative for the other print types.
void print_shape(IPSWriter* writer, shape* s, float xScale, float yScale, short xOffset, short yOffset,
                 short plate);
// A group's members in list order (groups within it too), or the shape itself.
void print_shape_group(IPSWriter* writer, cruiser_group* group, float xScale, float yScale, short xOffset,
                       short yOffset, short plate);
// The outline of one shape; the offsets are not used.
void output_ps_path(IPSWriter* writer, shape* s, float xScale, float yScale, short xOffset, short yOffset);
void paint_ps_path(IPSWriter* writer, shape* s, short plate);

// The block of every visible shape and text layer of the document that prints as paths (those not
// marked to be composited into the pixels), bottom up, placed at the image's offset on the page.
void print_shape_layer(IPSWriter* writer, canvas* doc, float xScale, float yScale, short xOffset,
                       short yOffset, short plate);
