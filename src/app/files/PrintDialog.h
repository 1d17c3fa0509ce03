// The Print dialog (184: destination, file, pages, print type, Size to Fit) and the Page Setup
// dialog (185: paper and orientation), over the print settings and page format kept for the run.
#pragma once

#include <vector>

#include "documents/print/PrintState.h"

namespace platform {
class DialogHost;
}

inline constexpr short kPrintDialog = 184;
inline constexpr short kPageSetupDialog = 185;

// Items of the Print dialog.
inline constexpr int kPrintDestinationItem = 4;
inline constexpr int kPrintAllPagesItem = 6;
inline constexpr int kPrintFromItem = 7;
inline constexpr int kPrintFirstPageItem = 8;
inline constexpr int kPrintLastPageItem = 10;
inline constexpr int kPrintRasterItem = 12;  // the print types follow in order, to Greyscale
inline constexpr int kPrintSizeToFitItem = 16;
inline constexpr int kPrintFileItem = 18;
// Items of the Page Setup dialog.
inline constexpr int kPagePaperItem = 4;
inline constexpr int kPagePortraitItem = 6;
inline constexpr int kPageLandscapeItem = 7;

// Shows the Print dialog with `destinations` to choose from, the print type and size to fit as
// the settings hold them; without `postscript` only the raster type can be chosen. Print writes
// the choices into the settings (the print type and size to fit under their keys) and answers
// true; Cancel, or a dialog that cannot be shown, answers false and changes nothing. A file
// destination without a file name, or pages that are no numbers from 1, beep and keep the dialog.
bool run_print_dialog(platform::DialogHost& host, PrintSettings& settings,
                      std::vector<PrintDestination> const& destinations, bool postscript);
// Shows the Page Setup dialog; OK keeps the paper and orientation chosen. False when it cannot
// be shown.
bool run_page_setup_dialog(platform::DialogHost& host, PageFormat& format);
