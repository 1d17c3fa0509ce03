/*
 * Takes the current document through a print job and answers with one of the kPrint result codes.
 * printloop opens a session, settles the resolution, shows the dialog if asked, then sends the
 * pages through a PSWriter or, for the raster type, through a raster document. The steps share the
 * state behind printing_state(), whose settings and page format are kept while its session is
 * dropped at the end. page_setup works on that same state, so a format chosen there is the one a
 * later job starts from.
 */
#include "app/files/PrintCommands.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/files/PrintDialog.h"
#include "colour/Separation.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/print/InnerPrint.h"
#include "documents/print/JobPages.h"
#include "documents/print/PSWriter.h"
#include "documents/print/PrintState.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/TemporaryRasters.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/printing/PrintService.h"
#include "platform/windows/Window.h"
#include "raster/RIP.h"

namespace {

constexpr short kStringList1 = 1;
constexpr short kUntitled = 6;
constexpr short kSeparationPrinter = 190;
constexpr short kPlates = 4;
constexpr short kPaletteUpdateCategory = 365;
constexpr int kArrowCursor = -1;

void alert(bool alerts, short id) {
  if (alerts) host_stop_alert(id);
}

std::string job_name(canvas* doc) {
  std::string name = doc->getFileName().ToUTF8();
  if (name.empty()) {
    TKVStringUTF8 untitled;
    GetIndexString(untitled, kStringList1, kUntitled);
    name = untitled.ToUTF8();
  }
  return name;
}

platform::Window* window_of(canvas* doc) {
  TsryEditArea* area = doc ? doc->GetEditArea() : nullptr;
  return area ? area->GetWindow() : nullptr;
}

// The document's resolution where the destination prints it, else the most it prints.
void negotiate_resolution(PrintSession& session, PrintSettings& settings, PageFormat& format, double wish) {
  // A wish above the maximum needs no validation: 720 against a maximum of 600 gives 600 at once.
  if (wish > session.max_hres) {
    format.hres = session.max_hres;
    format.vres = session.max_vres;
    return;
  }
  // Validation may change the format, so the wish is compared with what comes back: 300 left at
  // 300 stays, while 300 lowered to 150 is replaced by the session's maximum.
  format.hres = format.vres = wish;
  carbon_validate_print(&session, &settings, &format);
  if (wish > format.hres) {
    format.hres = session.max_hres;
    format.vres = session.max_vres;
  }
}

// The pages of the job; false at the first that fails.
bool print_pages(IPSWriter* writer, short type, short first, short last, bool deliver, bool alerts) {
  for (JobPage const& p : job_pages(type, first, last)) {
    page_open(writer, deliver);
    // The result is held back so that page_close still runs for a page that failed. An error in
    // the session stops the job even if inner_print reported success.
    const bool ok = inner_print(writer, p.plate, p.check_fit, p.progress, deliver, alerts);
    page_close(writer, deliver);
    PrintSession const* session = printing_state().session.get();
    if (!ok || (session && session->error != 0)) return false;
  }
  return true;
}

}  // namespace

short printloop(platform::DialogHost* host, bool showDialog, bool deliver, bool alerts) {
  PrintingState& s = printing_state();
  canvas* doc = canvas::main_buffer;
  if (!doc) return kPrintDone;
  const std::string job = job_name(doc);
  platform::Window* window = window_of(doc);
  const std::string saved_title = window ? window->title() : std::string();
  if (window) window->setTitle(job);

  short result = kPrintDone;
  short type = s.print_type;
  bool separations_started = false, separations_set_up = false;
  std::unique_ptr<PSWriter> writer;
  bool began = false;
  // Runs once after the lambda below, whichever return left it; separations are terminated only if
  // their setup succeeded.
  const auto finish = [&] {
    // Releases the session and what the job held.
    s.session.reset();
    if (separations_set_up) temp_separation_terminate(separations_started);
    separation_hooks() = SeparationHooks{};
    resume_mem_with_mainbuf();
  };

  // A lambda, so that its early returns still pass through finish() and the restoring of the
  // window title.
  [&] {
    if (!s.session) s.session = std::make_unique<PrintSession>();
    PrintSession& session = *s.session;
    if (!carbon_init_print(&session)) {
      alert(alerts, kPrintNoSession);
      result = kPrintNoSession;
      s.session.reset();
      return;
    }
    PrintSettings& settings = *s.print_settings;
    PageFormat& format = *s.page_format;
    ask_destination(session, settings.destination);
    carbon_validate_print(&session, &settings, &format);
    const double wish = doc->resolution > 0 ? doc->resolution : 72.0;
    negotiate_resolution(session, settings, format, wish);

    std::string spool_format;
    bool postscript = IncludePostScriptInSpoolFile(settings.destination, spool_format);
    if (showDialog) {
      if (!postscript) SetPrintType(kPrintRaster);
      host_set_cursor(kArrowCursor);
      SetAppName();
      // A cancelled dialog, a missing host and a dialog that could not be shown all end as
      // kPrintDone, without an alert.
      if (!host || !run_print_dialog(*host, settings, platform::PrintService().Destinations(), postscript)) {
        s.session.reset();
        result = kPrintDone;
        return;
      }
      s.print_type = GetPrintType();
      s.size_to_fit = GetSizeToFit();
      // The destination may have changed.
      ask_destination(session, settings.destination);
      negotiate_resolution(session, settings, format, wish);
    }
    type = GetPrintType();

    // From here on a null writer means raster output, and print_pages hands it on as it is.
    if (type != kPrintRaster) writer = std::make_unique<PSWriter>(settings.destination);
    carbon_validate_print(&session, &settings, &format);
    const short first = std::max<short>(settings.first_page, 1);
    short last = settings.last_page;
    RIP_memory_prep(static_cast<unsigned long long>(doc->width) * 4);
    // Asked again because the dialog may have picked another destination, and the check below must
    // judge the one in use.
    postscript = IncludePostScriptInSpoolFile(settings.destination, spool_format);

    if (type == kPrintSeparations) {
      unsigned char printer[256];
      GetIndexString(printer, kStringList1, kSeparationPrinter);
      if (!temp_separation_setup(printer, &separations_started)) {
        alert(alerts, kPrintSeparationsFailed);
        s.session.reset();
        result = kPrintSeparationsFailed;
        return;
      }
      separations_set_up = true;
      // For separations the range counts plates, so a last page of 9999 becomes 4 while 2 stays 2.
      last = std::min<short>(kPlates, last);
    }
    // A second lambda: its returns skip the printing but still reach the ending of the raster
    // document and the release of the writer.
    [&] {
      if (!postscript && type >= kPrintPostScript && type <= kPrintGreyscale) {
        s.aborted = true;
        alert(alerts, kPrintNoPostScript);
        result = kPrintNoPostScript;
        return;
      }
      if (deliver && !writer) {
        began = begin_raster_document(session, settings, format);
        if (!began) {
          alert(alerts, kPrintNotBegun);
          result = kPrintNotBegun;
          return;
        }
      }
      set_printing_pcp(type);
      // Six-ink output is not produced.
      if (is_hexachrome_printing(type)) separation_hooks().printing_pcp = nullptr;
      if (writer) writer->StartPSFile(job.c_str());
      if (!print_pages(writer.get(), type, first, last, deliver, alerts)) result = kPrintPageFailed;
      // The file is finalised only if the pages went through; after a failed page nothing is
      // handed to PrintFile.
      if (writer && result == kPrintDone) {
        if (writer->FinalizePSFile()) {
          if (!writer->PrintFile(deliver)) result = kPrintPageFailed;
        } else {
          // The file could not be written whole: nothing goes out, and the job says so.
          alert(alerts, kPrintNotBegun);
          result = kPrintPageFailed;
        }
      }
    }();
    // A document that was begun is ended even after a failed page, but with delivery switched off.
    // A failure to end it counts only if the pages had succeeded, so an earlier result is not
    // overwritten.
    if (began) {
      const bool whole = result == kPrintDone;
      if (!end_raster_document(session, settings, job, deliver && whole) && whole) {
        alert(alerts, kPrintNotBegun);
        result = kPrintPageFailed;
      }
    }
    writer.reset();
  }();
  finish();

  if (window) window->setTitle(saved_title);
  return result;
}

short print() { return printloop(platform::DialogHost::current(), true, true, true); }

short page_setup(platform::DialogHost* host, bool alerts) {
  PrintingState& s = printing_state();
  if (!s.session) s.session = std::make_unique<PrintSession>();
  bool ok = true;
  // The format is initialised only when no setup exists yet, so opening the dialog again keeps the
  // earlier choices.
  if (!s.has_setup)
    ok = carbon_init_print(s.session.get()) &&
         carbon_validate_print(s.session.get(), s.print_settings.get(), s.page_format.get());
  // Without alerts no dialog is shown and only the step above is done. A missing host counts as a
  // failure, while Cancel does not.
  if (ok && alerts) ok = host && s.page_format && run_page_setup_dialog(*host, *s.page_format);
  s.session.reset();
  if (!ok) {
    alert(alerts, kPrintNoSession);
    return kPrintNoSession;
  }
  host_update_void(kPaletteUpdateCategory);
  return kPrintDone;
}

void CMDPrint(const CMDParams&) {
  print();
  host_update_void(kPaletteUpdateCategory);
}

void CMDPageSetup(const CMDParams&) { page_setup(platform::DialogHost::current(), true); }
