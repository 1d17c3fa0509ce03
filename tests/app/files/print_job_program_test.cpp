// Whole print jobs of the started program to a PostScript file, with scripted answers to the
// Print dialog: a page with an image layer, a filled and stroked shape, a text layer and two
// colour annotations prints as the composite, the four separation plates (pages 2 to 3 giving the
// magenta and yellow ones alone) and greyscale, and as the raster type's PDF page. Ghostscript
// renders every page, which is compared with its reviewed reference. A printer that refuses the
// job, a destination that cannot be written and a disk that fills while the job is written each
// give alert 89, report failure and leave nothing at the destination.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/files/PrintCommands.h"
#include "app/files/PrintDialog.h"
#include "documents/print/PrintState.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "documents_print/GhostscriptRender.h"
#include "documents_print/PrintFixtures.h"
#include "picture/model/Annotations.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "picture/picture_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/printing/PrintService.h"
#include "platform/surfaces/Png.h"
#include "shapes/ShapeCreate.h"
#include "text/TextObject.h"

namespace {

using namespace inprocess;

constexpr int kPrint = 1;

int DestinationIndex(PrintDestinationKind kind, const char* format) {
  const std::vector<PrintDestination> list = platform::PrintService().Destinations();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].kind == kind && (kind != PrintDestinationKind::File || list[i].format == format))
      return int(i) + 1;
  return 0;
}

void Label(picture* on, short sv, short sh, short dv, short dh, const char* text) {
  std::uint8_t record[kPackedAnnotationSize] = {};
  const std::int16_t points[] = {sv, sh, dv, dh};
  std::memcpy(record, points, sizeof points);
  std::strncpy(reinterpret_cast<char*>(record + 8), text, 31);
  ASSERT_TRUE(unpack_annotations(on, record, sizeof record));
}

class PrintJobProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    printing_state() = PrintingState{};
    kept_presenter = GetAlertPresenter();
    SetAlertPresenter(&alerts);
    page = canvas::main_buffer;
    ASSERT_NE(page, nullptr);
    page->resolution = 72;
    // A blue band along the bottom of the white page, a red image layer, a shape filled
    // yellow and stroked dark green over both, a text layer and two labels.
    const int h = page->height, w = page->width;
    for (int v = 0; v < h; ++v)
      for (int x = 0; x < w; ++x)
        picturetest::set_pixel(page, kColourPlane, v, x, v >= h * 3 / 4 ? 0xFF2040C0u : 0xFFFFFFFFu);
    picturetest::add(
        page, picturetest::make_layer(short(h / 8), short(w / 8), short(h / 3), short(w / 4), 0x00D02020));
    shape* s = create_shape(page, Rect{short(h / 4), short(w / 2), short(h * 2 / 3), short(w * 7 / 8)},
                            kShapeRectangle);
    ASSERT_NE(s, nullptr);
    s->flags |= kCruiserFilled | kCruiserStroked;
    s->fill_color = 0xF0D020;
    s->stroke_color = 0x106030;
    s->stroke_width = 6 << 16;
    const std::int32_t at[2] = {std::int32_t(w / 8) << 16, std::int32_t(h * 5 / 8) << 16};
    text_cruiser* text = new_text(at, page, &page->transforms);
    ASSERT_NE(text, nullptr);
    text_object(text)->ChangeText("Print me");
    update_text_layer_name(text);
    text_object(text)->UpdateFloaterBounds();
    insqueue(page->members.prev, text);
    Label(page, short(h / 5), short(w / 5), short(h / 12), short(w / 3), "Red (warm)");
    Label(page, short(h * 7 / 8), short(w * 3 / 4), short(h * 7 / 8), short(w / 2), "Blue\\ish");
    program.Settle();
  }
  void TearDown() override {
    SetAlertPresenter(kept_presenter);
    printing_state() = PrintingState{};
  }

  // Prints through the dialog to `path` as the type of `type_item`, pages first to last when
  // given (0: all of them), sized to fit.
  void Print(int destination, int type_item, const std::string& path, int first = 0, int last = 0) {
    platform::DialogAnswer answer = platform::DialogAnswer::hit(type_item, kPrintDialog);
    answer.looks.emplace_back(0, [=](platform::Dialog& d) {
      d.setItemValue(kPrintDestinationItem, destination);
      d.setItemValue(kPrintSizeToFitItem, 1);  // the page is larger than Letter
    });
    if (first)
      answer.type(kPrintFirstPageItem, std::to_string(first))
          .type(kPrintLastPageItem, std::to_string(last))
          .thenHit(kPrintFromItem);
    else answer.thenHit(kPrintAllPagesItem);
    answer.type(kPrintFileItem, path).thenHit(kPrint);
    program.context.dialogs->script().push(std::move(answer));
    program.Key('p', platform::kControl);
    program.Settle();
  }

  // Renders every page of `file` at 36 dpi on Letter; the pages' PNG files.
  std::vector<std::string> Render(const std::string& file, const std::string& stem) {
    StubPrintSystem runner;
    const std::string pattern = folder / (stem + "-%d.png");
    EXPECT_EQ(runner.PrintSystem::RunProgram(
                  {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r36",
                   "-sPAPERSIZE=letter", "-dFIXEDMEDIA", "-sOutputFile=" + pattern, file},
                  30000),
              0);
    std::vector<std::string> pages;
    for (int n = 1; std::filesystem::exists(folder / (stem + "-" + std::to_string(n) + ".png")); ++n)
      pages.push_back(folder / (stem + "-" + std::to_string(n) + ".png"));
    return pages;
  }

  // A rendered page against its reference: within 24 a channel, but for the few pixels of a
  // plate's job line, which carries the time of printing.
  void ExpectLikeReference(const std::string& png, const std::string& reference) {
    std::string error;
    const platform::Surface page_image = platform::readPng(png, error);
    ASSERT_FALSE(page_image.empty()) << error;
    referencescreens::ExpectNearReference(page_image, reference, 24, 120);
  }

  // The texts of the alerts shown (each a stop alert of its message), and message `index`.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const AlertTexts& t : alerts.shownTexts) out.push_back(t[0]);
    return out;
  }
  static std::string Message(short index) {
    TKVStringUTF8 text;
    GetIndexString(text, 1, index);
    return text.ToUTF8();
  }

  StubPrintSystem printers;
  platform::PrintSystemOverride use_printers{printers};
  ScratchFolder folder;
  Program program{800, 600};
  AlertRecorder alerts;
  AlertPresenter* kept_presenter = nullptr;
  canvas* page = nullptr;
};

TEST_F(PrintJobProgram, EachTypesPagesRenderAsTheirReferences) {
  if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const int ps = DestinationIndex(PrintDestinationKind::File, platform::kPostScriptFormat);
  const int pdf = DestinationIndex(PrintDestinationKind::File, platform::kPdfFormat);
  ASSERT_GT(ps, 0);
  ASSERT_GT(pdf, 0);
  struct Job {
    const char* name;
    int destination, type_item, first, last;
    std::vector<const char*> references;
  } const jobs[] = {
      {"composite", ps, kPrintRasterItem + 1, 0, 0, {"print-job-composite-1.png"}},
      {"separations",
       ps,
       kPrintRasterItem + 2,
       0,
       0,
       {"print-job-plate-1.png", "print-job-plate-2.png", "print-job-plate-3.png", "print-job-plate-4.png"}},
      // Pages 2 to 3: the magenta and yellow plates, as the whole job printed them.
      {"magenta and yellow",
       ps,
       kPrintRasterItem + 2,
       2,
       3,
       {"print-job-plate-2.png", "print-job-plate-3.png"}},
      {"greyscale", ps, kPrintRasterItem + 3, 0, 0, {"print-job-greyscale-1.png"}},
      {"raster", pdf, kPrintRasterItem, 0, 0, {"print-job-raster-1.png"}},
  };
  int n = 0;
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.name);
    alerts.shown.clear();
    alerts.shownTexts.clear();
    const std::string file =
        folder / ("job" + std::to_string(++n) + (job.destination == pdf ? ".pdf" : ".ps"));
    Print(job.destination, job.type_item, file, job.first, job.last);
    EXPECT_EQ(alerts.shown, std::vector<short>{});
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::vector<std::string> pages = Render(file, "page" + std::to_string(n));
    ASSERT_EQ(pages.size(), job.references.size());
    for (std::size_t p = 0; p < pages.size(); ++p) ExpectLikeReference(pages[p], job.references[p]);
  }
}

// Each way a PostScript job can fail to arrive: alert 89, and nothing at the destination. The
// full disk is a file size limit set in a child, so that the test program's own files are spared.
TEST_F(PrintJobProgram, AJobThatCannotArriveSaysSoAndLeavesNothing) {
  printers.printers = {{"Refusing", true}};
  printers.formats["Refusing"] = {"application/postscript"};
  printers.refuse_jobs = true;
  const int ps = DestinationIndex(PrintDestinationKind::File, platform::kPostScriptFormat);
  const int printer = DestinationIndex(PrintDestinationKind::Printer, "");
  ASSERT_GT(ps, 0);
  ASSERT_GT(printer, 0);
  WriteWhole(folder / "blocker", "a file, not a folder");
  struct Case {
    const char* what;
    int destination;
    std::string path;
    bool full_disk;
  } const cases[] = {
      {"a printer that refuses the job", printer, "", false},
      {"a destination that cannot be written", ps, folder / "blocker/job.ps", false},
      {"a disk that fills while the job is written", ps, folder / "job.ps", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    alerts.shown.clear();
    alerts.shownTexts.clear();
    const std::vector<std::string> before = folder.Names();
    if (!c.full_disk) {
      Print(c.destination, kPrintRasterItem + 1, c.path);
      EXPECT_EQ(Messages(), std::vector<std::string>{Message(89)});
      EXPECT_TRUE(printers.jobs.empty());
    } else {
      const pid_t child = ::fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        Print(c.destination, kPrintRasterItem + 1, c.path);
        _exit(Messages() == std::vector<std::string>{Message(89)} ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << "alert 89 in the child";
    }
    EXPECT_EQ(folder.Names(), before) << "no partial file";
  }
}

}  // namespace
