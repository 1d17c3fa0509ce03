#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "PrintFixtures.h"
#include "documents/print/PSWriter.h"
#include "documents/print/TempPSFiles.h"

namespace {

std::string BaseName(const char* path) { return std::filesystem::path(path).filename().string(); }

int Count(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    if ((at == 0 || text[at - 1] == '\n') &&
        (at + line.size() == text.size() || text[at + line.size()] == '\n'))
      ++n;
  return n;
}

}  // namespace

// The rotation numbers 1, 2, 3, 4, 0 and comes back to 1, deleting the old file of that name.
TEST(TempPSFiles, NamesRotateThroughFiveAndTheSixthReplacesTheFirst) {
  TempPSFiles::RestartRotation();
  const char* const expected[] = {"ps_print1.ps", "ps_print2.ps", "ps_print3.ps",
                                  "ps_print4.ps", "ps_print0.ps", "ps_print1.ps"};
  char first[1024];
  ASSERT_EQ(TempPSFiles::GetTempFileName(first, sizeof first), 0);
  EXPECT_EQ(BaseName(first), expected[0]);
  WriteWhole(first, "stale job");
  for (int i = 1; i < 6; ++i) {
    char path[1024];
    TempPSFiles::GetTempFileName(path, sizeof path);
    EXPECT_EQ(BaseName(path), expected[i]) << "name " << i + 1;
  }
  EXPECT_FALSE(std::filesystem::exists(first)) << "the sixth name deletes the first job's file";
}

// The folder is the run's own, in the scratch root, open to nobody else; a name that would not
// fit is not cut short into another file's name.
TEST(TempPSFiles, PrivateFolderUnderTheTempRoot) {
  const std::string& folder = TempPSFiles::Folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::filesystem::path(folder).parent_path(), ScratchRoot());
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  char small[8] = "x";
  EXPECT_NE(TempPSFiles::GetTempFileName(small, sizeof small), 0);
  EXPECT_STREQ(small, "");
}

// The program's end deletes the print files and the folder. A fresh run of this test program with
// its temp root in a scratch folder writes two jobs and ends; the scratch folder is then empty
// but for the run's note naming the print folder it used.
TEST(TempPSFiles, ExitRemovesTheFilesAndTheFolder) {
  if (const char* note = std::getenv("JOT_PRINT_EXIT_NOTE")) {
    PSWriter first(PrintDestination{}), second(PrintDestination{});
    const bool written = WriteJob(first, "one", 1) && WriteJob(second, "two", 1);
    WriteWhole(note, written ? TempPSFiles::Folder() : std::string());
    return;
  }
  TempPSFiles::Folder();  // this run's own folder stays where it is
  ScratchFolder root;
  const std::string note = root / "note";
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before ? before : "";
  setenv("TMPDIR", root.path().c_str(), 1);
  setenv("JOT_PRINT_EXIT_NOTE", note.c_str(), 1);
  const int status = StubPrintSystem().PrintSystem::RunProgram(
      {"/proc/self/exe", "--gtest_filter=TempPSFiles.ExitRemovesTheFilesAndTheFolder"});
  unsetenv("JOT_PRINT_EXIT_NOTE");
  if (before) setenv("TMPDIR", kept.c_str(), 1);
  else unsetenv("TMPDIR");
  ASSERT_EQ(status, 0);
  const std::string folder = ReadWhole(note);
  EXPECT_EQ(std::filesystem::path(folder).parent_path(), root.path()) << "the run wrote its jobs";
  EXPECT_EQ(root.Names(), std::vector<std::string>{"note"});
}

// The comments of a whole job, in order and counted.
TEST(PSWriter, TwoPageJobHasTheStructureComments) {
  PSWriter writer(PrintDestination{});
  ASSERT_TRUE(WriteJob(writer, "Sunset (draft) \\ one", 2));
  const std::string text = ReadWhole(writer.path());

  const std::regex header(
      "%!PS-Adobe-3\\.0\n%%Pages: \\(atend\\)\n%%APL_DSC_Encoding: UTF8\n"
      "%%Title: \\(Sunset \\\\\\(draft\\\\\\) \\\\\\\\ one\\)\n%%Creator: \\(Jotterine\\)\n"
      "%%CreationDate: \\([1-9][0-9]?/[1-9][0-9]?/[0-9]{4} [0-9]{1,2}:[0-9]{1,2}:[0-9]{1,2}\\)\n"
      "%%For: \\(Printer Printing\\)\n%%DocumentData: Clean7Bit\n%%LanguageLevel: 2\n%%EndComments\n"
      "%%BeginProlog\n/pagewidth 612 def /pageheight 792 def\n/sq \\{ 0 0 100 100 rectfill \\} bind def\n"
      "%%EndProlog\n%%BeginSetup\n%%EndSetup\n%%Page: 1 1\n%%BeginPageSetup\n%%EndPageSetup\n"
      "gsave 0 pageheight translate 1 -1 scale\nsq\ngrestore\nshowpage\n[^]*");
  EXPECT_TRUE(std::regex_match(text, header)) << text;

  const struct {
    const char* line;
    int count;
  } counts[] = {
      {"%%BeginProlog", 1}, {"%%EndProlog", 1},
      {"%%Page: 1 1", 1},   {"%%Page: 2 2", 1},
      {"%%Pages: 2", 1},    {"%%Trailer", 1},
      {"showpage", 2},      {"/sq { 0 0 100 100 rectfill } bind def", 1},
  };
  for (const auto& c : counts) EXPECT_EQ(Count(text, c.line), c.count) << c.line;
  ASSERT_GE(text.size(), 7u);
  EXPECT_EQ(text.substr(text.size() - 7), "%%EOF\n\x04");
  EXPECT_EQ(writer.page_count(), 2u);
}

// A title can neither close the string early nor start a line of code.
TEST(PSWriter, TitleStaysInsideItsComment) {
  const struct {
    const char* title;
    const char* line;
  } cases[] = {
      {"a) showpage (b", "%%Title: (a\\) showpage \\(b)"},
      {"two\nlines", "%%Title: (two\\nlines)"},
      {"", "%%Title: ()"},
  };
  for (const auto& c : cases) {
    PSWriter writer(PrintDestination{});
    ASSERT_TRUE(WriteJob(writer, c.title, 1));
    EXPECT_EQ(Count(ReadWhole(writer.path()), c.line), 1) << c.title;
  }
}

// Before the file is open, and after it is finished, nothing is written and each step says so.
TEST(PSWriter, WithoutAnOpenFileEveryStepFails) {
  PSWriter writer(PrintDestination{});
  writer.PS("lost");
  EXPECT_FALSE(writer.StartPageHeader(612, 792));
  EXPECT_FALSE(writer.EndPageHeader());
  EXPECT_FALSE(writer.EndPage());
  EXPECT_FALSE(writer.FinalizePSFile());
  EXPECT_FALSE(writer.PrintFile(true)) << "nothing was made to deliver";
  EXPECT_FALSE(std::filesystem::exists(writer.path()));

  ASSERT_TRUE(WriteJob(writer, "done", 1));
  const std::string finished = ReadWhole(writer.path());
  writer.PS("after the end");
  EXPECT_FALSE(writer.EndPage());
  EXPECT_EQ(ReadWhole(writer.path()), finished);
}
