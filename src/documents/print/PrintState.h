// The state printing keeps for the run: one print session for the length of one command, and the
// page format and print settings made on first use and kept until the program ends, so that the
// user's page setup and print choices carry over from one command to the next. The session's
// raster document is where print type 1 draws its pages (RasterPages.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "documents/print/PrintDestination.h"
#include "raster/RasterTypes.h"

class CTessaryCMM;
class RasterDocument;
class RasterPort;

// The printing system's general error, set on the session when a page cannot be printed.
inline constexpr int kPrintGeneralError = -30870;

// Print types.
inline constexpr short kPrintRaster = 1;
inline constexpr short kPrintPostScript = 2;
inline constexpr short kPrintSeparations = 3;
inline constexpr short kPrintGreyscale = 4;

// Orientations of the page format.
inline constexpr short kPortrait = 1;
inline constexpr short kLandscape = 2;

// One paper the page setup offers: its name and its size in points, portrait.
struct PaperSize {
  const char* name;
  double width;
  double height;
};
inline constexpr PaperSize kPaperSizes[] = {
    {"Letter", 612, 792},    {"Legal", 612, 1008},   {"A4", 595.276, 841.89},
    {"A3", 841.89, 1190.55}, {"Tabloid", 792, 1224},
};
// The printable area keeps this margin on every side of the paper (points).
inline constexpr double kPrintMargin = 18;

struct PageFormat {
  int paper = 0;  // index of kPaperSizes
  short orientation = kPortrait;
  double hres = 72, vres = 72;  // device pixels per inch
};
// The paper as it lies (landscape turns it), in points.
double paper_width(PageFormat const& format);
double paper_height(PageFormat const& format);
// The printable area in device pixels, with (0, 0) at its top left: the page rectangle.
Rect adjusted_page_rect(PageFormat const& format);

struct PrintSettings {
  short first_page = 1;
  short last_page = 9999;
  PrintDestination destination;
  // The values the print dialog exchanges (absent until written).
  std::optional<std::string> app_name;
  std::optional<short> print_type;
  std::optional<bool> size_to_fit;
};

// One command's print session.
struct PrintSession {
  int error = 0;
  // The highest resolution the destination prints (the printer's, else 300 dpi).
  double max_hres = 300, max_vres = 300;
  // The raster job's file until it is delivered.
  std::string raster_path;
  // The raster job's document between begin and end, and its page between page_open and
  // page_close.
  std::unique_ptr<RasterDocument> document;
  RasterPort* port = nullptr;
  PrintSession();
  ~PrintSession();
};

struct PrintingState {
  std::unique_ptr<PrintSession> session;
  std::unique_ptr<PageFormat> page_format;
  std::unique_ptr<PrintSettings> print_settings;
  bool has_setup = false;
  short print_type = kPrintPostScript;
  bool size_to_fit = false;
  // Shared with the progress display and the page program: the job was cancelled or failed.
  bool aborted = false;
  // The colour-management facade asked for the printing profiles; null: the program's.
  CTessaryCMM* cmm = nullptr;
};
PrintingState& printing_state();

// Makes the page format and print settings with their defaults once.
bool carbon_init_print(PrintSession* session);
// Brings the page format's resolution within what the session's destination prints.
bool carbon_validate_print(PrintSession* session, PrintSettings* settings, PageFormat* format);

// The print dialog's exchanged values.
void SetAppName();
void SetPrintType(short type);
short GetPrintType();
bool GetSizeToFit();

// The colour conversions of a job: the colour library's printing hooks.
void set_printing_pcp(int print_type);
bool is_hexachrome_printing(int print_type);
// The facade printing asks; the program's own unless a test puts another in.
CTessaryCMM& printing_cmm();
void set_printing_cmm(CTessaryCMM* cmm);

// What the session's destination prints at most: the printer's resolution, else 300 dpi.
void ask_destination(PrintSession& session, PrintDestination const& destination);
// The raster job's document (print type 1), a PDF in the private print folder (PostScript for a
// PostScript file or a printer that takes no PDF); false when it cannot be made.
bool begin_raster_document(PrintSession& session, PrintSettings const& settings, PageFormat const& format);
// Completes the document and, with `deliver`, hands it to the destination: false when it is not
// whole or the destination refuses it (a file destination then stays as it was).
bool end_raster_document(PrintSession& session, PrintSettings const& settings, std::string const& title,
                         bool deliver);

class IPSWriter;
// The raster type's pages (no writer) when delivering: a page of the session's document begins
// and becomes the port, and ends (stop alert 89 when that fails and the job goes on).
void page_open(IPSWriter* writer, bool deliver);
void page_close(IPSWriter* writer, bool deliver);
