// Where a print job goes: a printer of the printing system, a file the user chose (kept as
// PostScript or converted to PDF), or the preview, which opens the job's PostScript file in the
// desktop's viewer. The print settings carry one of these from the print dialog to delivery.
#pragma once

#include <string>

namespace platform {

inline constexpr char const* kPostScriptFormat = "application/postscript";
inline constexpr char const* kPdfFormat = "application/pdf";

// The codes are the destination types of the print settings.
enum class PrintDestinationKind : int { Printer = 1, File = 2, Preview = 4 };

struct PrintDestination {
  PrintDestinationKind kind = PrintDestinationKind::Preview;
  std::string printer;  // the printing system's name, for a printer
  std::string path;     // the file to write, for a file
  std::string format;   // kPostScriptFormat or kPdfFormat, for a file

  bool operator==(const PrintDestination&) const = default;
};

}  // namespace platform
