#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "GhostscriptRender.h"
#include "PrintFixtures.h"
#include "documents/print/PSWriter.h"
#include "platform/printing/PrintService.h"

namespace {

const char* const kOldContent = "the user's earlier file";

}  // namespace

// A printer gets the finished file as PostScript, with the job's options; one that lists no
// formats, or not PostScript, or refuses the job, is a failure.
TEST(PrintDelivery, ToAPrinter) {
  struct Case {
    const char* name;
    std::vector<std::string> formats;
    bool refuses;
    bool delivered;
  } const cases[] = {
      {"takes PostScript", {"application/pdf", "application/postscript"}, false, true},
      {"lists no formats", {}, false, false},
      {"takes only PDF", {"application/pdf"}, false, false},
      {"refuses the job", {"application/postscript"}, true, false},
  };
  for (const auto& c : cases) {
    StubPrintSystem system;
    platform::PrintSystemOverride use(system);
    system.printers = {{"laser", true}};
    system.formats["laser"] = c.formats;
    system.refuse_jobs = c.refuses;
    PSWriter writer({PrintDestinationKind::Printer, "laser", {}, {}}, {{"media", "iso_a4_210x297mm"}});
    ASSERT_TRUE(WriteJob(writer, "Sunset", 1));
    EXPECT_EQ(writer.PrintFile(true), c.delivered) << c.name;
    if (!c.delivered) continue;
    ASSERT_EQ(system.jobs.size(), 1u);
    EXPECT_EQ(system.jobs[0].path, writer.path());
    EXPECT_EQ(system.jobs[0].title, "Sunset");
    EXPECT_EQ(system.jobs[0].options,
              (platform::PrintOptions{{"media", "iso_a4_210x297mm"},
                                      {"document-format", "application/postscript"}}));
  }
}

// A file destination ends holding the whole job or, on any failure, what it held before; no
// temporary is left beside it.
TEST(PrintDelivery, ToAFileAllOrNothing) {
  struct Case {
    const char* name;
    const char* format;
    bool old_file;     // the destination exists before
    bool gs_fails;     // Ghostscript stands in and fails
    bool finish;       // the job is finished before delivery
    bool to_a_folder;  // the destination is a folder
    bool delivered;
  } const cases[] = {
      {"PostScript, new file", kPostScriptFormat, false, false, true, false, true},
      {"PostScript, replaces", kPostScriptFormat, true, false, true, false, true},
      {"unfinished job", kPostScriptFormat, true, false, false, false, false},
      {"into a folder", kPostScriptFormat, false, false, true, true, false},
      {"PDF, converter fails", kPdfFormat, true, true, true, false, false},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    StubPrintSystem system;
    platform::PrintSystemOverride use(system);
    const std::string target = folder / "job out.ps";
    if (c.old_file) WriteWhole(target, kOldContent);
    if (c.to_a_folder) std::filesystem::create_directories(target + "/inside");
    PSWriter writer({PrintDestinationKind::File, {}, target, c.format});
    if (c.finish) ASSERT_TRUE(WriteJob(writer, "Sunset", 2));
    else writer.StartPSFile("Sunset");
    EXPECT_EQ(writer.PrintFile(true), c.delivered) << c.name;
    EXPECT_EQ(folder.Names(),
              std::vector<std::string>(c.old_file || c.delivered || c.to_a_folder ? 1 : 0, "job out.ps"))
        << c.name << ": nothing but the destination";
    if (c.delivered) {
      EXPECT_EQ(ReadWhole(target), ReadWhole(writer.path())) << c.name;
    } else if (c.old_file) {
      EXPECT_EQ(ReadWhole(target), kOldContent) << c.name;
    }
  }
}

TEST(PrintDelivery, IntoAMissingFolderFails) {
  StubPrintSystem system;
  platform::PrintSystemOverride use(system);
  ScratchFolder folder;
  PSWriter writer({PrintDestinationKind::File, {}, folder / "gone/job.ps", kPostScriptFormat});
  ASSERT_TRUE(WriteJob(writer, "Sunset", 1));
  EXPECT_FALSE(writer.PrintFile(true));
  EXPECT_TRUE(folder.Names().empty());
}

// Without delivery there is nothing to do; the preview opens the job's own file, and a failed
// opener is a failure.
TEST(PrintDelivery, PreviewAndNoDelivery) {
  for (const int opener_status : {0, 3}) {
    StubPrintSystem system;
    platform::PrintSystemOverride use(system);
    system.preview_status = opener_status;
    PSWriter writer({PrintDestinationKind::Preview, {}, {}, {}});
    ASSERT_TRUE(WriteJob(writer, "Sunset", 1));
    EXPECT_TRUE(writer.PrintFile(false));
    EXPECT_TRUE(system.runs.empty());
    EXPECT_EQ(writer.PrintFile(true), opener_status == 0);
    EXPECT_EQ(system.runs, (std::vector<std::vector<std::string>>{{"xdg-open", writer.path()}}));
  }
}

// The PDF file is a real PDF: Ghostscript renders its page with the square where the job drew it,
// at the top left of the page.
TEST(PrintDelivery, PdfFileRendersThePage) {
  if (!HaveGhostscript()) GTEST_SKIP() << "gs is not installed";
  ScratchFolder folder;
  StubPrintSystem system;
  system.real_programs = true;
  platform::PrintSystemOverride use(system);
  const std::string target = folder / "100% job.pdf";
  WriteWhole(target, kOldContent);
  PSWriter writer({PrintDestinationKind::File, {}, target, "Application/PDF"});
  ASSERT_TRUE(WriteJob(writer, "Sunset", 2));
  ASSERT_TRUE(writer.PrintFile(true));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"100% job.pdf"});
  EXPECT_EQ(ReadWhole(target).substr(0, 5), "%PDF-");

  const RenderedPage page = RenderFirstPage(target, folder / "page.ppm");
  ASSERT_EQ(page.width, 612);
  ASSERT_EQ(page.height, 792);
  EXPECT_EQ(page.at(50, 50), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(page.at(150, 50), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(page.at(50, 742), (std::array<int, 3>{255, 255, 255}));
}

// A disk that fills while the job is written, or while it is copied to the destination: the step
// reports it, the partial file is gone and the destination keeps what it held. The limit is set
// in a child, which keeps the test program's own files.
TEST(PrintDelivery, FullDisk) {
  for (const bool while_writing : {true, false}) {
    ScratchFolder folder;
    const std::string target = folder / "job.ps";
    WriteWhole(target, kOldContent);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      StubPrintSystem system;
      platform::PrintSystemOverride use(system);
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{16384, 16384};
      PSWriter writer({PrintDestinationKind::File, {}, target, kPostScriptFormat});
      if (while_writing) setrlimit(RLIMIT_FSIZE, &limit);
      const bool finished = WriteJob(writer, "Sunset", 1, std::string(100000, '%') + "\n");
      if (!while_writing) setrlimit(RLIMIT_FSIZE, &limit);
      const bool delivered = writer.PrintFile(true);
      const bool left = std::filesystem::exists(writer.path());
      _exit((finished ? 1 : 0) | (delivered ? 2 : 0) | (left ? 4 : 0));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int bits = WEXITSTATUS(status);
    const char* when = while_writing ? "while writing" : "while copying";
    EXPECT_EQ((bits & 1) != 0, !while_writing) << when << ": the finish reports the full disk";
    EXPECT_EQ(bits & 2, 0) << when << ": nothing delivered";
    EXPECT_EQ((bits & 4) != 0, !while_writing) << when << ": a partial print file is removed";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"job.ps"}) << when;
    EXPECT_EQ(ReadWhole(target), kOldContent) << when;
  }
}
