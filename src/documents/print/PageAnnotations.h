// Colour annotations on a printed page, in document pixels within the frame the page program
// opens for them (y downwards from the image's top left, scaled to points).
#pragma once

class IPSWriter;
class canvas;

// Whether annotations print: they do while the view shows them (on by default, and while no
// window code is installed).
bool page_annotations_shown();
// The labels of the document and its image layers, measured in the window's label font when the
// window code is installed.
void print_page_annotations(IPSWriter* writer, canvas* doc, double xScale, double yScale);
