/*
 * Maps a print type and an inclusive page range to the plates to print, in printing order; an
 * unknown type gives an empty list.
 */
#include "documents/print/JobPages.h"

#include "documents/print/PrintState.h"

namespace {

constexpr short kPrintingTitle = 90;
constexpr short kPlateTitles[] = {71, 72, 92, 93};
constexpr short kPlateComposite = -1, kPlateGreyscale = -2;

}  // namespace

std::vector<JobPage> job_pages(short print_type, short first_page, short last_page) {
  switch (print_type) {
    case kPrintRaster:
    case kPrintPostScript:
      return {{kPlateComposite, true, kPrintingTitle}};
    case kPrintGreyscale:
      return {{kPlateGreyscale, true, kPrintingTitle}};
    case kPrintSeparations: {
      std::vector<JobPage> pages;
      // Pages count from 1 and plates from 0, so pages 2 to 3 give plates 1 and 2, neither
      // checking the fit.
      for (short k = 0; k < short(std::size(kPlateTitles)); ++k)
        if (first_page <= k + 1 && k + 1 <= last_page) pages.push_back({k, k == 0, kPlateTitles[k]});
      return pages;
    }
    default:
      return {};
  }
}
