// File > Print and File > Page Setup headless, with scripted dialog answers and made-up printers
// (no print server): a cancelled dialog prints nothing and keeps the window's title, the
// printer's resolution caps the document's, a destination without PostScript leaves only the
// raster type, a raster job to a PDF file gives the page a reference rendering shows, and each
// PostScript type arrives whole at a PostScript file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RecordedDialogs.h"
#include "TestPaths.h"
#include "app/files/PrintCommands.h"
#include "app/files/PrintDialog.h"
#include "colour/Separation.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/print/PrintState.h"
#include "documents/print/TempPSFiles.h"
#include "documents_print/PrintFixtures.h"
#include "picture/picture_test_support.h"
#include "platform/printing/PrintService.h"
#include "platform/surfaces/Png.h"

namespace {

// Runs printloop and page_setup inside the test process, with a scripted dialog host in place of
// the user and a stub print system in place of the printers. A test that shows a dialog queues its
// answer first, because the command works through the whole dialog before it returns. Results are
// then read from printing_state(), the scratch folder, the stub's recorded jobs and the alert log.
// Tests that step through a table of cases call TearDown and SetUp between cases, which renews the
// document and the printing state but leaves the other fixture members as they were.
constexpr int kPrint = 1, kCancel = 2;

class PrintCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    // printing_state() outlives a test, so settings, page format and print type left by an earlier
    // one would otherwise decide what the next job does.
    printing_state() = PrintingState{};
    ASSERT_FALSE(folder.path().empty());
  }
  // The edit area was built on the document, so it goes first, and the document's pointer to it is
  // cleared before that. The null check serves tests that make no document. A test that calls this
  // by hand must go on through SetUp and Document, since doc gets a new value only there.
  void TearDown() override {
    if (doc) doc->edit_area = nullptr;
    area.reset();
    delete doc;
    // This static pointer outlives the fixture, so it is cleared once the document is deleted.
    canvas::main_buffer = nullptr;
    printing_state() = PrintingState{};
  }
  // A document of `height` x `width` at `dpi` with a window titled "Sketch".
  void Document(short height, short width, float dpi, uint32_t fill = 0xFFFFFFFF) {
    doc = picturetest::make_document(height, width, fill);
    doc->resolution = dpi;
    // The screen hands out a reference to the window, so the fixture keeps its address and does
    // not delete it.
    window =
        &dialogs.backend.screen().createWindow(platform::WindowLayer::Document, "Sketch", {0, 0, 300, 200});
    area = std::make_unique<TsryEditArea>(TKVRect(0, 0, 300, 200), *doc, window, false);
    doc->edit_area = area.get();
  }
  // Gives the destination's place in the print service's list counted from 1, the value the
  // dialog's destination item takes, or 0 when there is none. A match at list[2] gives 3. The
  // format is compared for file destinations alone; for other kinds the first entry of that kind
  // wins.
  int DestinationIndex(PrintDestinationKind kind, const char* format = "") {
    const std::vector<PrintDestination> list = platform::PrintService().Destinations();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].kind == kind && (kind != PrintDestinationKind::File || list[i].format == format))
        return int(i) + 1;
    return 0;
  }
  platform::DialogScript& Answers() { return dialogs.host.script(); }

  // Gathers alerts for the whole life of the fixture, so tests that loop over cases clear it
  // themselves.
  picturetest::HostLog log;
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  StubPrintSystem printers;
  // Declared after printers, which it refers to: members are destroyed in reverse order, so the
  // override ends while the stub still exists.
  platform::PrintSystemOverride use_printers{printers};
  ScratchFolder folder;
  // Owned by the fixture through a raw pointer and deleted in TearDown, after area.
  canvas* doc = nullptr;
  platform::Window* window = nullptr;
  std::unique_ptr<TsryEditArea> area;
};

TEST_F(PrintCommand, CancelPrintsNothingAndKeepsTheTitle) {
  Document(20, 30, 72);
  std::string title_while_shown;
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kCancel, kPrintDialog);
  // The callback runs inside printloop, while the dialog is up. That is the one moment to see the
  // temporary title, as it is back to "Sketch" when the call returns.
  answer.looks.emplace_back(0, [&](platform::Dialog&) { title_while_shown = window->title(); });
  Answers().push(std::move(answer));
  // Cancelling is not a failure: the command returns the same result as a finished job.
  EXPECT_EQ(printloop(&dialogs.host, true, true, true), kPrintDone);
  EXPECT_EQ(dialogs.shown(kPrintDialog), 1);
  EXPECT_EQ(title_while_shown, "Untitled") << "the job's name while it runs";
  EXPECT_EQ(window->title(), "Sketch");
  EXPECT_TRUE(folder.Names().empty());
  EXPECT_TRUE(printers.jobs.empty());
  EXPECT_TRUE(log.alerts.empty());
  EXPECT_EQ(printing_state().session, nullptr) << "the session lasts one command";
}

TEST_F(PrintCommand, ThePrintersResolutionCapsTheDocuments) {
  printers.printers = {{"Office", true}};
  printers.formats["Office"] = {"application/pdf", "application/postscript"};
  // The expected value is the smaller of the two resolutions: 600 against 300 gives 300, while 150
  // against 300 stays 150. A printer that reports 0 is taken as 300, so 600 comes down to 300.
  struct Case {
    float document_dpi;
    int printer_dpi;  // 0: the printer does not say
    double page_dpi;
  } const cases[] = {{600, 300, 300}, {150, 300, 150}, {600, 0, 300}, {1200, 720, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document_dpi);
    // Dropping the page format of the previous case makes printloop work out the resolution
    // afresh. Document has to follow SetUp, because TearDown has just deleted the old one.
    TearDown();
    SetUp();
    printers.resolution["Office"] = c.printer_dpi;
    Document(10, 10, c.document_dpi);
    // Cancel is enough here, since the page format is set up even when nothing gets printed.
    Answers().push(platform::DialogAnswer::hit(kCancel, kPrintDialog));
    EXPECT_EQ(printloop(&dialogs.host, true, true, true), kPrintDone);
    ASSERT_NE(printing_state().page_format, nullptr);
    EXPECT_EQ(printing_state().page_format->hres, c.page_dpi);
    EXPECT_EQ(printing_state().page_format->vres, c.page_dpi);
  }
}

TEST_F(PrintCommand, ADestinationWithoutPostScriptLeavesOnlyTheRasterType) {
  printers.printers = {{"Plain", true}};  // lists no formats at all
  Document(10, 10, 72);
  // Starts from a type the printer cannot take, so that ending on raster shows a real change and
  // not just the initial value.
  printing_state().print_type = kPrintSeparations;
  std::vector<int> values, enabled;
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kCancel, kPrintDialog);
  answer.looks.emplace_back(0, [&](platform::Dialog& d) {
    // The four type items are numbered consecutively from kPrintRasterItem: raster, composite,
    // separations, greyscale. The vectors below follow that order.
    for (int t = 0; t < 4; ++t) {
      values.push_back(d.itemValue(kPrintRasterItem + t));
      enabled.push_back(d.itemEnabled(kPrintRasterItem + t));
    }
  });
  Answers().push(std::move(answer));
  EXPECT_EQ(printloop(&dialogs.host, true, true, true), kPrintDone);
  EXPECT_EQ(values, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(enabled, (std::vector<int>{1, 0, 0, 0}));
  // The dialog was cancelled, yet the type has changed from separations to raster: the correction
  // does not depend on pressing Print.
  EXPECT_EQ(GetPrintType(), kPrintRaster) << "stored under the key before the dialog";
}

TEST_F(PrintCommand, AFileDestinationWithoutANameKeepsTheDialog) {
  Document(10, 10, 72);
  const int pdf = DestinationIndex(PrintDestinationKind::File, platform::kPdfFormat);
  ASSERT_GT(pdf, 0);
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kPrint, kPrintDialog);
  answer.looks.emplace_back(0, [&](platform::Dialog& d) { d.setItemValue(kPrintDestinationItem, pdf); });
  // Print is refused while the file name is missing, so the script needs a second hit to close the
  // dialog.
  answer.thenHit(kCancel);
  Answers().push(std::move(answer));
  // The host's count keeps running, so the test compares it with the value from just before the
  // command.
  const int beeps = dialogs.host.beepCount();
  EXPECT_EQ(printloop(&dialogs.host, true, true, true), kPrintDone);
  EXPECT_EQ(dialogs.host.beepCount(), beeps + 1);
  EXPECT_TRUE(folder.Names().empty());
}

// Makes no document: page setup works without one, and TearDown allows for doc being null.
TEST_F(PrintCommand, PageSetupKeepsPaperAndOrientationForTheRun) {
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kPageLandscapeItem, kPageSetupDialog);
  answer.looks.emplace_back(0, [](platform::Dialog& d) { d.setItemValue(kPagePaperItem, 3); });
  answer.thenHit(1);
  Answers().push(std::move(answer));
  EXPECT_EQ(page_setup(&dialogs.host, true), kPrintDone);
  ASSERT_NE(printing_state().page_format, nullptr);
  // The page format stores the paper as an index into kPaperSizes. Checking the name ties the
  // dialog's value 3 to A4 whatever the table's order.
  EXPECT_STREQ(kPaperSizes[printing_state().page_format->paper].name, "A4");
  EXPECT_EQ(printing_state().page_format->orientation, kLandscape);
  // Cancel changes nothing; the result is the same.
  Answers().push(platform::DialogAnswer::hit(kPagePortraitItem, kPageSetupDialog).thenHit(kCancel));
  EXPECT_EQ(page_setup(&dialogs.host, true), kPrintDone);
  // Portrait was hit before Cancel, so this shows that choices made in the dialog reach the page
  // format only when it is accepted.
  EXPECT_EQ(printing_state().page_format->orientation, kLandscape);
  EXPECT_EQ(printing_state().session, nullptr);
}

// The page a type 1 job writes into a PDF file, rendered by Ghostscript at 36 dpi.
TEST_F(PrintCommand, ARasterJobToAPdfFileRendersAsTheReference) {
  // 2 x 3 inches at 72 dpi: red above, blue below, a green square in the red.
  Document(216, 144, 72);
  for (int v = 0; v < 216; ++v)
    for (int h = 0; h < 144; ++h) {
      // Rows 0 to 107 are red and 108 to 215 blue. With the off-centre green square, a page that
      // is flipped or turned would show the wrong colours at the spots checked below.
      uint32_t c = v < 108 ? 0xFFFF0000u : 0xFF0000FFu;
      if (v >= 36 && v < 72 && h >= 54 && h < 90) c = 0xFF00FF00u;
      picturetest::set_pixel(doc, kColourPlane, v, h, c);
    }
  doc->setFileName(TKVStringUTF8("Blocks"));
  const int pdf = DestinationIndex(PrintDestinationKind::File, platform::kPdfFormat);
  ASSERT_GT(pdf, 0);
  const std::string out = folder / "blocks.pdf";
  platform::DialogAnswer answer = platform::DialogAnswer::hit(kPrintRasterItem, kPrintDialog);
  answer.looks.emplace_back(0, [&](platform::Dialog& d) { d.setItemValue(kPrintDestinationItem, pdf); });
  answer.type(kPrintFileItem, out).thenHit(kPrint);
  Answers().push(std::move(answer));
  ASSERT_EQ(printloop(&dialogs.host, true, true, true), kPrintDone);
  EXPECT_TRUE(log.alerts.empty());
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"blocks.pdf"}) << "no temporary left beside it";
  EXPECT_EQ(ReadWhole(out).substr(0, 5), "%PDF-");
  EXPECT_EQ(printing_state().print_settings->destination.path, out) << "kept for the next job";

  // Real programs are switched on only after the job has been printed through the stub. Without
  // Ghostscript the test skips just the rendering; the checks above have already run.
  printers.real_programs = true;
  if (!printers.HasProgram("gs")) GTEST_SKIP() << "Ghostscript is not installed";
  const std::string png = folder / "page.png";
  ASSERT_EQ(printers.RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r36",
                                 "-sOutputFile=" + png, out},
                                30000),
            0);
  std::string error;
  const platform::Surface page = platform::readPng(png, error);
  ASSERT_FALSE(page.empty()) << error;
  const platform::Surface reference = platform::readPng(TestDataDir() + "/print-raster-page.png", error);
  ASSERT_FALSE(reference.empty()) << error;
  // Letter is 8.5 by 11 inches, which at 36 dpi makes 306 by 396 pixels.
  ASSERT_EQ(page.width(), 306);
  ASSERT_EQ(page.height(), 396);
  ASSERT_EQ(reference.width(), page.width());
  ASSERT_EQ(reference.height(), page.height());
  // The image centred on the Letter page's printable area: 72 points across at (117, 144).
  struct Spot {
    int x, y;
    uint32_t rgb;
  } const spots[] = {{120, 148, 0xFF0000}, {144, 170, 0x00FF00}, {150, 240, 0x0000FF},
                     {110, 148, 0xFFFFFF}, {195, 200, 0xFFFFFF}, {150, 256, 0xFFFFFF}};
  // At 36 dpi the 144 by 216 image shrinks to 72 by 108 pixels, covering x 117 to 188 and y 144 to
  // 251. The green square falls on x 144 to 161 and y 162 to 179, so (144, 170) tests its left
  // edge. The three white spots lie just outside the image, to the left, to the right and below.
  for (const Spot& s : spots) EXPECT_EQ(page.pixel(s.x, s.y) & 0xFFFFFF, s.rgb) << s.x << ", " << s.y;
  int off = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const uint32_t a = page.pixel(x, y), b = reference.pixel(x, y);
      // Compares blue, green and red in turn and leaves out the top byte. The break counts a pixel
      // once, however many of its channels differ by more than 8.
      for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) {
          ++off;
          break;
        }
    }
  // 306 x 396 is 121176 pixels, so up to 242 may differ.
  EXPECT_LE(off, page.width() * page.height() / 500) << "pixels off the reference";
}

// Each PostScript type to a PostScript file through the dialog: the composite and greyscale
// files arrive whole with their page. The separations need the printer settings file: without
// it they stop with alert 11 and deliver nothing (print_job_program_test prints them with it).
TEST_F(PrintCommand, PostScriptJobsArriveAtAPostScriptFile) {
  const int ps = DestinationIndex(PrintDestinationKind::File, platform::kPostScriptFormat);
  ASSERT_GT(ps, 0);
  struct Case {
    const char* what;
    int type_item;
    short result;
    std::vector<short> alerts;
  } const cases[] = {
      {"composite", kPrintRasterItem + 1, kPrintDone, {}},
      {"separations without the printer settings", kPrintRasterItem + 2, kPrintSeparationsFailed, {11}},
      {"greyscale", kPrintRasterItem + 3, kPrintDone, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    log.alerts.clear();
    Document(10, 10, 72);
    platform::DialogAnswer answer = platform::DialogAnswer::hit(c.type_item, kPrintDialog);
    answer.looks.emplace_back(0, [&](platform::Dialog& d) { d.setItemValue(kPrintDestinationItem, ps); });
    answer.type(kPrintFileItem, folder / "job.ps").thenHit(kPrint);
    Answers().push(std::move(answer));
    // Takes the settings records away for the separations case. The loader is put back straight
    // after the job, ahead of the continue below, so the greyscale case has it again.
    if (c.result == kPrintSeparationsFailed) set_separation_record_loader(nullptr);
    EXPECT_EQ(printloop(&dialogs.host, true, true, true), c.result);
    set_separation_record_loader(print_settings_records);
    EXPECT_EQ(log.alerts, c.alerts);
    if (c.result != kPrintDone) {
      EXPECT_TRUE(folder.Names().empty()) << "nothing delivered";
      continue;
    }
    const std::string file = ReadWhole(folder / "job.ps");
    // rfind with position 0 can match only at the start of the file, so this tests the first line.
    EXPECT_EQ(file.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_NE(file.find("%%Pages: 1\n"), std::string::npos);
    EXPECT_NE(file.find(" drawimage\r"), std::string::npos);
    // The closing byte 4 is the last thing in the file, so a job cut short would fail here.
    EXPECT_EQ(file.back(), '\x04');
    // The folder is shared by all cases. A composite file left behind would break the separations
    // case, which expects it empty.
    std::filesystem::remove(folder / "job.ps");
  }
}

// A raster job without the dialog to each kind of destination: what arrives there, and a refusal
// or an unwritable file reported as a failure with alert 89, nothing left behind.
TEST_F(PrintCommand, ARasterJobReachesItsDestinationOrSaysItDidNot) {
  printers.printers = {{"Pdf", true}, {"Ps", false}, {"Refusing", false}};
  printers.formats["Pdf"] = {"application/pdf"};
  printers.formats["Ps"] = {"application/postscript"};
  // Lists PDF like the first printer, so its case fails because of the refusal and not for want of
  // a format.
  printers.formats["Refusing"] = {"application/pdf"};
  using K = PrintDestinationKind;
  struct Case {
    const char* what;
    PrintDestination destination;
    short result;
    const char* job_format;  // what the printer was sent, when a printer
    const char* file_start;  // what the file begins with, when a file
  } const cases[] = {
      {"a printer taking PDF", {K::Printer, "Pdf", "", ""}, kPrintDone, "application/pdf", nullptr},
      {"a printer taking PostScript only",
       {K::Printer, "Ps", "", ""},
       kPrintDone,
       "application/postscript",
       nullptr},
      {"a printer refusing the job", {K::Printer, "Refusing", "", ""}, kPrintPageFailed, nullptr, nullptr},
      {"a PostScript file",
       {K::File, "", "job.ps", platform::kPostScriptFormat},
       kPrintDone,
       nullptr,
       "%!PS"},
      {"a file in a folder that is not there",
       {K::File, "", "missing/job.pdf", platform::kPdfFormat},
       kPrintPageFailed,
       nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The stub refuses jobs for all its printers at once, so the flag is set anew for each case.
    // It is taken from the case's description: the word "refusing" there is what turns it on, so
    // rewording the text changes the test.
    printers.refuse_jobs = std::string(c.what).find("refusing") != std::string::npos;
    printers.jobs.clear();
    log.alerts.clear();
    Document(20, 20, 72, 0xFF336699);
    // Run without its dialog to fill in the default settings. SetUp has just emptied the printing
    // state, and print_settings is dereferenced below.
    ASSERT_EQ(page_setup(&dialogs.host, false), kPrintDone);
    PrintDestination d = c.destination;
    // File paths in the table are relative and are placed in the scratch folder here. A printer's
    // path stays empty.
    if (!d.path.empty()) d.path = folder / d.path;
    printing_state().print_settings->destination = d;
    // With no dialog to choose them, the destination and the type are written straight into the
    // printing state.
    printing_state().print_type = kPrintRaster;
    EXPECT_EQ(printloop(&dialogs.host, false, true, true), c.result);
    EXPECT_EQ(log.alerts, c.result == kPrintDone ? std::vector<short>{} : std::vector<short>{89});
    if (c.job_format) {
      ASSERT_EQ(printers.jobs.size(), 1u);
      bool sent_as = false, on_letter = false;
      // Looks through all the options, so their order in the job does not matter.
      for (const auto& [key, value] : printers.jobs[0].options) {
        sent_as |= key == "document-format" && value == c.job_format;
        on_letter |= key == "media" && value == "Letter";
      }
      EXPECT_TRUE(sent_as);
      EXPECT_TRUE(on_letter) << "the page setup's paper";
      EXPECT_EQ(printers.jobs[0].title, "Untitled");
    }
    if (c.file_start) {
      // Compares exactly four characters, so a file_start in the table must be four long.
      EXPECT_EQ(ReadWhole(d.path).substr(0, 4), c.file_start);
    }
    EXPECT_EQ(folder.Names(), c.file_start ? std::vector<std::string>{"job.ps"} : std::vector<std::string>{});
    // Both names are checked in every case, as the intermediate raster file may be PDF or
    // PostScript.
    for (const char* name : {"/raster_print.pdf", "/raster_print.ps"})
      EXPECT_FALSE(std::filesystem::exists(TempPSFiles::Folder() + name)) << "the raster file is gone";
    // Removing a file that does not exist just returns false, so the cases that write none need no
    // check.
    std::filesystem::remove(folder / "job.ps");
  }
}

}  // namespace
