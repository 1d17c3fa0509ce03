#include "platform/printing/PrintService.h"

#include <strings.h>

#include <algorithm>

namespace platform {

namespace {

// Long enough for the opener to fail on a file it has no viewer for; a viewer it waits for
// is not waited for.
constexpr int kOpenerWaitMs = 2000;

bool SameFormat(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Ghostscript reads "%d" and the like in an output file name as a page number.
std::string GhostscriptOutputName(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%') out += '%';
    out += c;
  }
  return out;
}

}  // namespace

std::vector<PrintDestination> PrintService::Destinations() {
  std::vector<PrintSystem::Printer> printers = system_.Printers();
  std::stable_partition(printers.begin(), printers.end(), [](const auto& p) { return p.is_default; });
  std::vector<PrintDestination> out;
  for (const auto& p : printers) out.push_back({PrintDestinationKind::Printer, p.name, {}, {}});
  out.push_back({PrintDestinationKind::File, {}, {}, kPostScriptFormat});
  if (CanMakePdf()) out.push_back({PrintDestinationKind::File, {}, {}, kPdfFormat});
  out.push_back({PrintDestinationKind::Preview, {}, {}, {}});
  return out;
}

PrintDestination PrintService::DefaultDestination() {
  const std::vector<PrintSystem::Printer> printers = system_.Printers();
  for (const auto& p : printers)
    if (p.is_default) return {PrintDestinationKind::Printer, p.name, {}, {}};
  if (!printers.empty()) return {PrintDestinationKind::Printer, printers.front().name, {}, {}};
  return {PrintDestinationKind::Preview, {}, {}, {}};
}

std::vector<PrintMedia> PrintService::MediaSizes(const std::string& printer) {
  return system_.MediaSizes(printer);
}

int PrintService::MaximumResolution(const std::string& printer) {
  const int dpi = system_.MaximumResolution(printer);
  return dpi > 0 ? dpi : kDefaultPrintResolution;
}

std::vector<std::string> PrintService::DocumentFormats(const std::string& printer) {
  return system_.DocumentFormats(printer);
}

bool PrintService::TakesPostScript(const std::string& printer) {
  const auto formats = system_.DocumentFormats(printer);
  return std::any_of(formats.begin(), formats.end(),
                     [](const auto& f) { return SameFormat(f, kPostScriptFormat); });
}

bool PrintService::TakesPdf(const std::string& printer) {
  const auto formats = system_.DocumentFormats(printer);
  return std::any_of(formats.begin(), formats.end(), [](const auto& f) { return SameFormat(f, kPdfFormat); });
}

bool PrintService::PrintFile(const std::string& printer, const std::string& path, const std::string& title,
                             const std::string& format, PrintOptions options) {
  if (printer.empty()) return false;
  options.emplace_back("document-format", format);
  return system_.PrintFile(printer, path, title, options) > 0;
}

bool PrintService::CanMakePdf() { return system_.HasProgram("gs"); }

bool PrintService::ConvertToPdf(const std::string& ps_path, const std::string& pdf_path, int page_width,
                                int page_height) {
  if (ps_path.empty() || pdf_path.empty()) return false;
  std::vector<std::string> argv{"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite"};
  if (page_width > 0 && page_height > 0) {
    argv.push_back("-dDEVICEWIDTHPOINTS=" + std::to_string(page_width));
    argv.push_back("-dDEVICEHEIGHTPOINTS=" + std::to_string(page_height));
    argv.push_back("-dFIXEDMEDIA");
  }
  argv.push_back("-sOutputFile=" + GhostscriptOutputName(pdf_path));
  // "--" would not stop Ghostscript reading a name that starts with "-" as a switch.
  argv.push_back(ps_path.front() == '-' ? "./" + ps_path : ps_path);
  return system_.RunProgram(argv) == 0;
}

bool PrintService::OpenPreview(const std::string& path) {
  if (path.empty()) return false;
  return system_.RunProgram({"xdg-open", path}, kOpenerWaitMs) == 0;
}

}  // namespace platform
