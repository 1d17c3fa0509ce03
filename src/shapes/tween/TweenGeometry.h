// The outline changes a blend makes before it mixes two shapes: splitting a segment, starting a
// closed outline at its lowest point, and giving two outlines anchors at the same fractions of
// their length, so that anchor k of one is mixed with anchor k of the other.
#pragma once

#include <cstdint>

class cruiser;
class shape;
struct control_point;

// Splits segment `index` of the shape's own outline at t (16.16, 0..1.0): a new smooth anchor at
// index + 1 and the two halves' wings (de Casteljau; a straight segment stays straight). False,
// nothing changed, when memory runs out or the index names no segment.
bool add_point(shape* s, short index, int32_t t);
// Rotates every closed outline of the item (groups through their members) to start at its lowest
// point, splitting the segment there when it lies inside one. Open outlines are left alone.
void orient_top(cruiser* item);
// The length in pixels of the segment that leaves `record` for the record after it.
double arc_length(control_point const* record);
// The length of the shape's own outline: its segments that have a kind.
double eq_arc_length(shape const* s);
// Adds anchors to both items (groups member by member, shapes outline by outline) until their
// anchors lie at the same fractions of arc length within 0.01.
void equalize(cruiser* a, cruiser* b);
