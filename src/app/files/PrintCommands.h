// File > Print and File > Page Setup: the whole print job (the dialog, the printer's resolution,
// the pages or plates, the delivery) and the page setup, over the print state kept for the run.
#pragma once

#include "app/commands/CommandsTypes.h"

namespace platform {
class DialogHost;
}

// Results of printloop and page_setup.
inline constexpr short kPrintDone = 0;  // printed, or the dialog was cancelled
inline constexpr short kPrintPageFailed = 1;
inline constexpr short kPrintSeparationsFailed = 11;
inline constexpr short kPrintNoSession = 88;
inline constexpr short kPrintNotBegun = 89;
inline constexpr short kPrintNoPostScript = 599;

// The job for the current document: with `showDialog` the Print dialog first (on `host`), with
// `deliver` the result goes to the destination, with `alerts` failures are shown.
short printloop(platform::DialogHost* host, bool showDialog, bool deliver, bool alerts);
short print();
short page_setup(platform::DialogHost* host, bool alerts);

void CMDPrint(const CMDParams& params);
void CMDPageSetup(const CMDParams& params);
