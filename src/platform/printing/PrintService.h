// The print destinations and the ways a finished print file leaves the program: the printing
// system's printers, and beside them a PostScript file, a PDF file (through Ghostscript, offered
// only when it is installed) and the preview. With no print server or no printer the other three
// remain and nothing fails.
#pragma once

#include <string>
#include <vector>

#include "platform/printing/PrintDestination.h"
#include "platform/printing/PrintSystem.h"

namespace platform {

// Where a printer says nothing of its resolution.
inline constexpr int kDefaultPrintResolution = 300;

class PrintService {
 public:
  PrintService() : system_(print_system()) {}
  explicit PrintService(PrintSystem& system) : system_(system) {}

  // The printers, the system's default first, then the PostScript file, the PDF file when
  // Ghostscript is there, and the preview.
  std::vector<PrintDestination> Destinations();
  // The system's default printer, else its first one, else the preview.
  PrintDestination DefaultDestination();

  std::vector<PrintMedia> MediaSizes(const std::string& printer);
  // Dots per inch; kDefaultPrintResolution when the printer does not say.
  int MaximumResolution(const std::string& printer);
  std::vector<std::string> DocumentFormats(const std::string& printer);
  bool TakesPostScript(const std::string& printer);
  bool TakesPdf(const std::string& printer);

  // Spools the file as `format` (a MIME type); false when the printer refuses the job.
  bool PrintFile(const std::string& printer, const std::string& path, const std::string& title,
                 const std::string& format, PrintOptions options = {});
  bool CanMakePdf();
  // Converts a PostScript file into a PDF file at `pdf_path` with Ghostscript's pdfwrite, on
  // pages of the size given in points (the file itself names none; 0 leaves Ghostscript's).
  bool ConvertToPdf(const std::string& ps_path, const std::string& pdf_path, int page_width = 0,
                    int page_height = 0);
  // Opens the file in the desktop's viewer for its type.
  bool OpenPreview(const std::string& path);

 private:
  PrintSystem& system_;
};

}  // namespace platform
