// What a separation plate's page ends with: its halftone screen, five registration marks around
// the image and the colour bar with its tint patches, balance patches, labels and the job line.
// Coordinates are page points, origin at the top left, y growing downwards.
#pragma once

#include <ctime>
#include <string>

#include "documents/print/PrintFragments.h"

class IPSWriter;

struct PrintBox {
  double top, left, bottom, right;
};

// One registration mark centred on (x, y).
void register_mark(IPSWriter* writer, double x, double y, double width, double height, PostScriptSend send);

// The tint to print for a patch of `tint` on `plate`.
double pr_comp(double tint, short plate);

// The colour bar of `plate` (0 cyan to 3 black): the tint rows of the four plates side by side from
// x, each six patches of patchWidth, at y; the balance row above them; labels and the job line.
void swop_bar(IPSWriter* writer, short plate, double x, double y, double patchWidth, double patchHeight,
              PostScriptSend send);

// The line under the colour bar: document name, date, time and plate name, the name made safe for
// a PostScript string.
void print_job_line(IPSWriter* writer, PostScriptSend send, std::string const& document_name,
                    std::time_t when, short plate);

// The whole block after a plate's image: screen, marks and colour bar. `page` and `image` are the
// page rectangle and the printed image, resolutions in dots per inch (72 once normalised).
void print_separation_marks(IPSWriter* writer, short plate, PrintBox page, PrintBox image,
                            double horizontal_resolution, double vertical_resolution, PostScriptSend send);
