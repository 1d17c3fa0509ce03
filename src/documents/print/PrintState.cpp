/*
 * Keeps the printing state shared by the whole run and takes a raster job's document from creation
 * to delivery. carbon_init_print has to run before the settings accessors have anything to write
 * to, and ask_destination sets the resolution limits that carbon_validate_print then applies. A
 * raster job calls begin_raster_document, then page_open and page_close around each page, then
 * end_raster_document. Page failures are left in the session's error field, while the port is
 * non-null just while a page is open.
 */
#include "documents/print/PrintState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>
#include <iterator>

#include "colour/Separation.h"
#include "colour/TessaryCMM.h"
#include "documents/print/FileDelivery.h"
#include "documents/print/RasterPages.h"
#include "documents/print/TempPSFiles.h"
#include "platform/printing/PrintService.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"

namespace {

constexpr short kAlertPageNotEnded = 89;
constexpr char kAppName[] = "Jotterine";

}  // namespace

// Defined here because the header only forward-declares RasterDocument, and the unique_ptr member
// needs the complete type to destroy it.
PrintSession::PrintSession() = default;
PrintSession::~PrintSession() = default;

PrintingState& printing_state() {
  static PrintingState state;
  return state;
}

// The paper index is not checked here; carbon_validate_print is what brings it into the table's
// range.
double paper_width(PageFormat const& format) {
  PaperSize const& p = kPaperSizes[format.paper];
  return format.orientation == kLandscape ? p.height : p.width;
}

double paper_height(PageFormat const& format) {
  PaperSize const& p = kPaperSizes[format.paper];
  return format.orientation == kLandscape ? p.width : p.height;
}

// Letter in portrait at 300 dpi gives (612 - 36) / 72 * 300 = 2400 pixels across and 3150 down.
// Rect takes bottom before right, hence the height first.
Rect adjusted_page_rect(PageFormat const& format) {
  const double w = (paper_width(format) - 2 * kPrintMargin) / 72.0 * format.hres;
  const double h = (paper_height(format) - 2 * kPrintMargin) / 72.0 * format.vres;
  return Rect{0, 0, short(std::lround(h)), short(std::lround(w))};
}

// The session is needed only for the first, creating call; once the setup exists, a null session
// also succeeds and the user's choices are left alone.
bool carbon_init_print(PrintSession* session) {
  PrintingState& s = printing_state();
  if (s.has_setup) return true;
  if (!session) return false;
  s.page_format = std::make_unique<PageFormat>();
  s.print_settings = std::make_unique<PrintSettings>();
  s.print_settings->destination = platform::PrintService().DefaultDestination();
  s.has_setup = true;
  return true;
}

// Corrects the values in place and fails only on a null argument. An unknown paper becomes the
// first in the table, 600 dpi becomes 300 on a 300 dpi destination, and pages 5 to 2 become 5 to
// 5. The limits must be at least 1 for the clamp to be valid, which ask_destination ensures.
bool carbon_validate_print(PrintSession* session, PrintSettings* settings, PageFormat* format) {
  if (!session || !settings || !format) return false;
  if (format->paper < 0 || format->paper >= int(std::size(kPaperSizes))) format->paper = 0;
  if (format->orientation != kLandscape) format->orientation = kPortrait;
  format->hres = std::clamp(format->hres, 1.0, session->max_hres);
  format->vres = std::clamp(format->vres, 1.0, session->max_vres);
  if (settings->first_page < 1) settings->first_page = 1;
  if (settings->last_page < settings->first_page) settings->last_page = settings->first_page;
  return true;
}

// Like SetPrintType, this does nothing until carbon_init_print has made the settings.
void SetAppName() {
  if (PrintSettings* settings = printing_state().print_settings.get()) settings->app_name = kAppName;
}

void SetPrintType(short type) {
  if (PrintSettings* settings = printing_state().print_settings.get()) settings->print_type = type;
}

short GetPrintType() {
  PrintingState const& s = printing_state();
  if (s.print_settings && s.print_settings->print_type) return *s.print_settings->print_type;
  return s.print_type;
}

// The test is for a value being present, not for it being true, so a false written to the settings
// still wins over a true in the printing state.
bool GetSizeToFit() {
  PrintingState const& s = printing_state();
  if (s.print_settings && s.print_settings->size_to_fit) return *s.print_settings->size_to_fit;
  return s.size_to_fit;
}

CTessaryCMM& printing_cmm() {
  CTessaryCMM* cmm = printing_state().cmm;
  return cmm ? *cmm : GetTessaryCMM();
}
// The pointer is borrowed, so the object must outlive its use here; null goes back to the
// program's own facade.
void set_printing_cmm(CTessaryCMM* cmm) { printing_state().cmm = cmm; }

// Leaves at most one of the two hooks set. printing_pcp stays when the facade has a CMYK or
// hexachrome conversion for this print type; otherwise an RGB conversion goes into
// printing_pcp_rgb, which ApplyProfile reads, though not for separations. With no document open,
// the conversions are not asked about and printing_pcp keeps the facade.
void set_printing_pcp(int print_type) {
  SeparationHooks& hooks = separation_hooks();
  hooks.printing_pcp_rgb = nullptr;
  CTessaryCMM* cmm = &printing_cmm();
  hooks.printing_pcp = cmm;
  if (!canvas::main_buffer) return;
  if (print_type == kPrintSeparations) {
    if (!cmm->IsSepsHexachromeConversionAvailable() && !cmm->IsSepsCMYKConversionAvailable())
      hooks.printing_pcp = nullptr;
  } else if (print_type == kPrintRaster || print_type == kPrintPostScript || print_type == kPrintGreyscale) {
    if (!cmm->IsHexachromeConversionAvailable() && !cmm->IsCMYKConversionAvailable()) {
      if (cmm->IsRGBConversionAvailable()) hooks.printing_pcp_rgb = cmm;
      hooks.printing_pcp = nullptr;
    }
  } else {
    hooks.printing_pcp = nullptr;
  }
}

// Reads the hook that set_printing_pcp leaves, so that must have run for the same print type
// first.
bool is_hexachrome_printing(int print_type) {
  CTessaryCMM* cmm = separation_hooks().printing_pcp;
  if (!cmm) return false;
  if (print_type == kPrintSeparations) return cmm->IsSepsHexachromeConversionAvailable();
  if (print_type == kPrintRaster || print_type == kPrintPostScript || print_type == kPrintGreyscale)
    return cmm->IsHexachromeConversionAvailable();
  return false;
}

void page_open(IPSWriter* writer, bool deliver) {
  if (writer || !deliver) return;
  PrintSession* session = printing_state().session.get();
  if (!session || !session->document) return;
  session->port = session->document->beginPage();
  // A null port makes quickprint return without drawing, so the failure is recorded here.
  if (!session->port) session->error = kPrintGeneralError;
}

void page_close(IPSWriter* writer, bool deliver) {
  if (writer || !deliver) return;
  PrintingState& s = printing_state();
  PrintSession* session = s.session.get();
  if (!session || !session->document) return;
  // endPage is called only when page_open got a port; a page that never began counts as not ended.
  // An error already recorded is kept, and a job already aborted shows no alert.
  const bool ended = session->port && session->document->endPage();
  session->port = nullptr;
  if (!ended) {
    if (session->error == 0) session->error = kPrintGeneralError;
    if (!s.aborted) host_stop_alert(kAlertPageNotEnded);
  }
}

// Both axes get the same limit. A printer that answers zero or less is treated as having the
// default resolution.
void ask_destination(PrintSession& session, PrintDestination const& destination) {
  int dpi = platform::kDefaultPrintResolution;
  if (destination.kind == PrintDestinationKind::Printer)
    dpi = platform::PrintService().MaximumResolution(destination.printer);
  session.max_hres = session.max_vres = dpi > 0 ? dpi : platform::kDefaultPrintResolution;
}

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
  const bool postscript = raster_as_postscript(settings.destination);
  session.raster_path = folder + (postscript ? "/raster_print.ps" : "/raster_print.pdf");
  // The file name is fixed, so what an earlier job left under it is removed before the new
  // document is made.
  std::remove(session.raster_path.c_str());
  session.document = make_raster_document(session.raster_path, format, postscript);
  return session.document != nullptr;
}

bool end_raster_document(PrintSession& session, PrintSettings const& settings, std::string const& title,
                         bool deliver) {
  if (!session.document) return false;
  const bool whole = session.document->finish();
  // The document is released whether or not it finished, and the port, which pointed to one of its
  // pages, is cleared with it.
  session.document.reset();
  session.port = nullptr;
  bool delivered = whole;
  if (whole && deliver) {
    PrintDestination const& d = settings.destination;
    platform::PrintService service;
    // Worked out again from the destination, so the settings must still name the one
    // begin_raster_document saw, or the file would be sent under the wrong format.
    const bool postscript = raster_as_postscript(d);
    switch (d.kind) {
      case PrintDestinationKind::Printer:
        // The printer is asked whether it takes the format first; if not, nothing is sent and the
        // job counts as undelivered.
        delivered = (postscript ? service.TakesPostScript(d.printer) : service.TakesPdf(d.printer)) &&
                    service.PrintFile(d.printer, session.raster_path, title,
                                      postscript ? kPostScriptFormat : kPdfFormat);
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
