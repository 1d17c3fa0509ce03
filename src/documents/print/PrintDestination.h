// Where a print job goes (a printer, a file as PostScript or PDF, the preview): the record the
// print settings carry and the writer delivers to. It is the print service's own.
#pragma once

#include "platform/printing/PrintDestination.h"

using platform::kPdfFormat;
using platform::kPostScriptFormat;
using platform::PrintDestination;
using platform::PrintDestinationKind;
