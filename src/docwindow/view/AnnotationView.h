// Colour labels over the document view: each annotation's leader line from the named pixel to its
// text, the text in a box beside the line's end (inverted while selected), and what a click on a
// text box picks. The document's labels come first, then those of its image layers, whose points
// lie in the layer's own coordinates.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class TsryEditArea;
class picture;
struct annotation_record;

struct AnnotationViewState {
  bool display = true;  // labels are drawn over the picture
  annotation_record* selected = nullptr;
  picture* selected_picture = nullptr;
};
AnnotationViewState& annotation_view_state();

// The width of a label's text in the 9-point label font.
short annotation_text_width(const char* text);
// The two points of `a`, owned by `pic`, in the window of `area`.
void compute_annotation_src_dest(const annotation_record& a, const TsryEditArea& area, const picture* pic,
                                 Point* src, Point* dest);
// The text box joined with the line's extent, grown by a pixel each way (window coordinates).
Rect annotation_rect(const TsryEditArea& area, const picture* pic, const annotation_record& a);
// The labels' extent of `pic` and its image layers, in the window; empty without any.
Rect total_annotation_rect(const TsryEditArea& area, const picture* pic);

// Draws the labels of `pic` (the area's document) and of its image layers into the window.
void draw_annotations(TsryEditArea& area, picture* pic);
// The first label whose text box holds `where` (window coordinates), with its owner; null when
// none does.
annotation_record* pick_annotation(const TsryEditArea& area, picture* pic, Point where, picture** owner);
// The area's window shows that label's place again.
void inval_annotation(const TsryEditArea& area, const picture* pic, const annotation_record& a);
// Names the label anew after `colour` (its pixel was painted over), its old and new places
// shown again.
void back_annotate(const TsryEditArea& area, const picture* pic, annotation_record& a, std::uint32_t colour);

// Show/Hide Annotations: the switch flipped and the current document drawn again.
void toggle_display_annotations();
