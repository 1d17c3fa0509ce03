#include <gtest/gtest.h>

#include "PrintFixtures.h"
#include "documents/print/PSWriter.h"
#include "platform/printing/PrintService.h"

using platform::PrintService;

namespace {

PrintDestination Printer(const std::string& name) { return {PrintDestinationKind::Printer, name, {}, {}}; }
PrintDestination File(const char* format) { return {PrintDestinationKind::File, {}, {}, format}; }
const PrintDestination kPreview{PrintDestinationKind::Preview, {}, {}, {}};

}  // namespace

// The printers come first, the system's default at their head; the PDF file only with
// Ghostscript; without printers the others remain.
TEST(PrintService, DestinationsAndTheDefault) {
  struct Case {
    std::vector<platform::PrintSystem::Printer> printers;
    bool has_gs;
    std::vector<PrintDestination> destinations;
    PrintDestination default_destination;
  } const cases[] = {
      {{{"office", false}, {"studio", true}},
       true,
       {Printer("studio"), Printer("office"), File(kPostScriptFormat), File(kPdfFormat), kPreview},
       Printer("studio")},
      {{{"office", false}}, false, {Printer("office"), File(kPostScriptFormat), kPreview}, Printer("office")},
      {{}, true, {File(kPostScriptFormat), File(kPdfFormat), kPreview}, kPreview},
      {{}, false, {File(kPostScriptFormat), kPreview}, kPreview},
  };
  for (const auto& c : cases) {
    StubPrintSystem system;
    system.printers = c.printers;
    system.has_gs = c.has_gs;
    PrintService service(system);
    EXPECT_EQ(service.Destinations(), c.destinations) << c.printers.size() << " printers, gs " << c.has_gs;
    EXPECT_EQ(service.DefaultDestination(), c.default_destination);
  }
}

// What a printer takes: formats in any letter case, a resolution it does not give read as 300.
TEST(PrintService, WhatAPrinterTakes) {
  StubPrintSystem system;
  system.formats["laser"] = {"image/urf", "APPLICATION/PostScript"};
  system.formats["inkjet"] = {"application/pdf"};
  system.resolution["laser"] = 1200;
  PrintService service(system);
  const struct {
    const char* printer;
    bool postscript, pdf;
    int dpi;
  } cases[] = {{"laser", true, false, 1200}, {"inkjet", false, true, 300}, {"silent", false, false, 300}};
  for (const auto& c : cases) {
    EXPECT_EQ(service.TakesPostScript(c.printer), c.postscript) << c.printer;
    EXPECT_EQ(service.TakesPdf(c.printer), c.pdf) << c.printer;
    EXPECT_EQ(service.MaximumResolution(c.printer), c.dpi) << c.printer;
  }
}

// The spool format: the first of PDF and PostScript the printer lists; none of them, no format.
TEST(PrintService, SpoolFormat) {
  StubPrintSystem system;
  platform::PrintSystemOverride use(system);
  system.formats["both"] = {"image/urf", "Application/PDF", "application/postscript"};
  system.formats["ps"] = {"application/postscript"};
  system.formats["raster"] = {"image/pwg-raster"};
  const struct {
    PrintDestination destination;
    bool set;
    const char* format;
  } cases[] = {
      {Printer("both"), true, "Application/PDF"},
      {Printer("ps"), true, kPostScriptFormat},
      {Printer("raster"), false, ""},
      {Printer("none"), false, ""},
      {File(kPdfFormat), true, kPostScriptFormat},
      {kPreview, true, kPostScriptFormat},
  };
  for (const auto& c : cases) {
    std::string format;
    EXPECT_EQ(IncludePostScriptInSpoolFile(c.destination, format), c.set) << c.destination.printer;
    EXPECT_EQ(format, c.format) << c.destination.printer;
  }
}

// Ghostscript and the opener are run by argv: a name with blanks, quotes or "%" reaches them as
// it is (Ghostscript's own "%" doubled), never through a shell.
TEST(PrintService, HelperProgramsGetTheNamesAsTheyAre) {
  StubPrintSystem system;
  PrintService service(system);
  const std::string odd = "/tmp/it's a \"test\"; rm -rf ~ 100%d.pdf";
  service.ConvertToPdf("/tmp/in $(x).ps", odd);
  service.OpenPreview(odd);
  ASSERT_EQ(system.runs.size(), 2u);
  EXPECT_EQ(system.runs[0].back(), "/tmp/in $(x).ps");
  EXPECT_EQ(system.runs[0][0], "gs");
  EXPECT_NE(std::find(system.runs[0].begin(), system.runs[0].end(),
                      "-sOutputFile=/tmp/it's a \"test\"; rm -rf ~ 100%%d.pdf"),
            system.runs[0].end());
  EXPECT_EQ(system.runs[1], (std::vector<std::string>{"xdg-open", odd}));
}

// A program's exit status comes back; one that cannot start is -1; an opener still running after
// its wait (it stays until its viewer closes) counts as started.
TEST(PrintService, ProgramResults) {
  StubPrintSystem system;
  const struct {
    std::vector<std::string> argv;
    int wait_ms;
    int result;
  } cases[] = {
      {{"true"}, -1, 0},    {{"false"}, -1, 1},      {{"/nonexistent/program"}, -1, -1},
      {{"false"}, 5000, 1}, {{"sleep", "3"}, 20, 0}, {{}, -1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(system.PrintSystem::RunProgram(c.argv, c.wait_ms), c.result)
        << (c.argv.empty() ? "" : c.argv[0]) << " waiting " << c.wait_ms;
}

// The system's own printing system with no server to reach: no printers, and the file and preview
// destinations remain; what is asked of a printer fails or falls back, and nothing else fails.
TEST(PrintService, WithoutAPrintServer) {
  const char* before = std::getenv("CUPS_SERVER");
  const std::string kept = before ? before : "";
  ScratchFolder folder;
  setenv("CUPS_SERVER", (folder / "no-server.sock").c_str(), 1);
  PrintService service(platform::cups_print_system());
  const std::vector<PrintDestination> destinations = service.Destinations();
  EXPECT_TRUE(std::none_of(destinations.begin(), destinations.end(),
                           [](const auto& d) { return d.kind == PrintDestinationKind::Printer; }));
  EXPECT_EQ(destinations.front(), File(kPostScriptFormat));
  EXPECT_EQ(destinations.back(), kPreview);
  EXPECT_EQ(service.DefaultDestination(), kPreview);
  EXPECT_TRUE(service.DocumentFormats("laser").empty());
  EXPECT_TRUE(service.MediaSizes("laser").empty());
  EXPECT_EQ(service.MaximumResolution("laser"), 300);
  const std::string file = folder / "job.ps";
  WriteWhole(file, "%!PS\n");
  EXPECT_FALSE(service.PrintFile("laser", file, "Sunset", kPostScriptFormat));
  if (before) setenv("CUPS_SERVER", kept.c_str(), 1);
  else unsetenv("CUPS_SERVER");
}
