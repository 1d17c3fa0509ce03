// The pages of a print job by its type: one page of the whole document for the raster, composite
// and greyscale types; for separations one page per plate (cyan, magenta, yellow, black) whose
// number lies in the pages asked for.
#pragma once

#include <vector>

struct JobPage {
  short plate;     // 0 to 3 the separation plates, -1 composite, -2 greyscale
  bool check_fit;  // only the first plate checks that the page holds the image and its marks
  short progress;  // its progress title, an entry of string list 1
};

std::vector<JobPage> job_pages(short print_type, short first_page, short last_page);
