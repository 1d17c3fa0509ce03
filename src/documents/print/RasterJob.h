// The file of a raster print job (type 1): made in the private print folder when the job begins,
// then kept, spooled or shown by the destination, all or nothing.
#pragma once

#include <string>

#include "platform/printing/PrintSystem.h"

struct PageFormat;
struct PrintSession;
struct PrintSettings;

// What a printer's job is told of the page: its paper.
platform::PrintOptions print_options(PageFormat const& format);
// The raster job's document (print type 1), a PDF in the private print folder (PostScript for a
// PostScript file or a printer that takes no PDF); false when it cannot be made.
bool begin_raster_document(PrintSession& session, PrintSettings const& settings, PageFormat const& format);
// Completes the document and, with `deliver`, hands it to the destination: false when it is not
// whole or the destination refuses it (a file destination then stays as it was).
bool end_raster_document(PrintSession& session, PrintSettings const& settings, PageFormat const& format,
                         std::string const& title, bool deliver);
