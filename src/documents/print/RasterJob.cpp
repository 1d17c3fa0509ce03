#include "documents/print/RasterJob.h"

#include <cstdio>
#include <iterator>
#include <strings.h>

#include "documents/print/FileDelivery.h"
#include "documents/print/PrintState.h"
#include "documents/print/RasterPages.h"
#include "documents/print/TempPSFiles.h"
#include "platform/printing/PrintService.h"

namespace {

// A raster job goes as PostScript to a PostScript file and to a printer that takes no PDF.
bool raster_as_postscript(PrintDestination const& d) {
  if (d.kind == PrintDestinationKind::File) return strcasecmp(d.format.c_str(), kPostScriptFormat) == 0;
  if (d.kind == PrintDestinationKind::Printer) return !platform::PrintService().TakesPdf(d.printer);
  return false;
}

}  // namespace

bool begin_raster_document(PrintSession& session, PrintSettings const& settings, PageFormat const& format) {
  const std::string& folder = TempPSFiles::Folder();
  if (folder.empty()) return false;
  // A previewed raster file stays for the viewer until the next job or the program's end, which
  // removes it before the print folder goes (this is made after the folder's clean-up, so it
  // runs before it).
  struct RemoveAtExit {
    std::string folder;
    ~RemoveAtExit() {
      std::remove((folder + "/raster_print.pdf").c_str());
      std::remove((folder + "/raster_print.ps").c_str());
    }
  };
  static RemoveAtExit remove_at_exit{folder};
  const bool postscript = raster_as_postscript(settings.destination);
  session.raster_path = folder + (postscript ? "/raster_print.ps" : "/raster_print.pdf");
  std::remove(session.raster_path.c_str());
  session.document = make_raster_document(session.raster_path, format, postscript);
  return session.document != nullptr;
}

platform::PrintOptions print_options(PageFormat const& format) {
  const int paper = format.paper >= 0 && format.paper < int(std::size(kPaperSizes)) ? format.paper : 0;
  return {{"media", kPaperSizes[paper].name}};
}

bool end_raster_document(PrintSession& session, PrintSettings const& settings, PageFormat const& format,
                         std::string const& title, bool deliver) {
  if (!session.document) return false;
  const bool whole = session.document->finish();
  session.document.reset();
  session.port = nullptr;
  bool delivered = whole;
  if (whole && deliver) {
    PrintDestination const& d = settings.destination;
    platform::PrintService service;
    const bool postscript = raster_as_postscript(d);
    switch (d.kind) {
      case PrintDestinationKind::Printer:
        delivered = (postscript ? service.TakesPostScript(d.printer) : service.TakesPdf(d.printer)) &&
                    service.PrintFile(d.printer, session.raster_path, title,
                                      postscript ? kPostScriptFormat : kPdfFormat, print_options(format));
        break;
      case PrintDestinationKind::File:
        delivered = CopyIntoPlace(session.raster_path, d.path);
        break;
      case PrintDestinationKind::Preview:
        delivered = service.OpenPreview(session.raster_path);
        break;
    }
  }
  // The preview reads the file after this returns; anything else is done with it.
  if (!(deliver && settings.destination.kind == PrintDestinationKind::Preview && delivered))
    std::remove(session.raster_path.c_str());
  return delivered;
}
