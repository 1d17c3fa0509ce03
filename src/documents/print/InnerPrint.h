// One page of a print job: the document laid out on the printable area, then drawn through the
// raster port (print type 1) or written as PostScript through the writer (types 2 to 4).
#pragma once

#include "raster/RasterTypes.h"

class IPSWriter;
struct PageFormat;

// Where the image lies on the page, in device pixels (points once normalised for PostScript).
struct PageLayout {
  double hres = 72, vres = 72;
  Rect page{0, 0, 0, 0};
  short max_width = 0, max_height = 0;
  short image_width = 0, image_height = 0;
  double scale = 0;  // inches per image pixel
  double x_scale = 0, y_scale = 0;
  short printed_width = 0, printed_height = 0;
  short x_offset = 0, y_offset = 0;
  // The fit check: 0 fits, 213 the marks do not fit but the image does, 214 the image does not.
  short fit_alert = 0;
};
// `normalise` turns the page into points (the PostScript types); `separations` keeps room for
// the marks of type 3; `check_fit` runs the fit check (type 3 only asks for it on its first plate;
// the other types always do).
PageLayout lay_out_page(PageFormat const& format, short image_width, short image_height, double resolution,
                        bool size_to_fit, bool normalise, bool separations, bool check_fit);

// Prints one page: plate 0 to 3 for the separations, -1 for types 1 and 2, -2 for greyscale;
// `progressTitle` an entry of string list 1; no writer for type 1. True when the page was made
// without the job being aborted or the session failing.
bool inner_print(IPSWriter* writer, short plate, bool checkFit, short progressTitle, bool deliver,
                 bool alerts);
