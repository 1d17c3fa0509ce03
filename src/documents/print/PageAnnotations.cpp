#include "documents/print/PageAnnotations.h"

// The labels' drawing and PostScript text belong to the colour library, which does not yet give
// them: until it does the frame is written empty and the view's setting reads as on.
bool page_annotations_shown() { return true; }

void print_page_annotations(IPSWriter*, canvas*, double, double) {}
