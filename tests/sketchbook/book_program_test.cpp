// The real program, headless, run twice on one scratch home: the first run makes the book in the
// Documents folder and stores its page with a preview; the second opens the same book. A file in
// the book's place that is no book is set aside at start-up and a book made in its place.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <string>

#include "ProgramRunner.h"
#include "SketchbookTestSupport.h"

namespace {

using namespace booktest;

// Starts the program, waits until it is ready and quits it as the system would; its exit code.
int RunAndQuit(const ScratchFolder& scratch, std::string& output) {
  Program p = start({"XDG_DATA_HOME=" + (scratch.root() / "data").string(),
                     "XDG_CONFIG_HOME=" + (scratch.root() / "config").string(), "JOTTERINE_BACKEND=headless",
                     "JOTTERINE_SCREEN=800x600", "JOTTERINE_NO_ALERTS=1"});
  if (p.pid <= 0) return -1;
  output = readUntil(p.out, "ready\n");
  kill(p.pid, SIGTERM);
  const int code = waitExitWithin(p.pid, kReadyGuardMs);
  output += readUntil(p.out, "\x01");
  close(p.out);
  return code;
}

std::string Shell(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

TEST(BookProgram, TheFirstRunMakesTheBookAndTheNextOpensIt) {
  ScratchFolder scratch;
  const fs::path documents = scratch.root() / "home/Documents";
  const std::string book = (documents / "Sketchbook 1.scrivelle").string();
  std::string output;
  ASSERT_EQ(RunAndQuit(scratch, output), 0) << output;
  ASSERT_TRUE(fs::exists(book)) << output;
  EXPECT_EQ(Shell("sqlite3 '" + book + "' .tables | tr -s ' \\n' ' '"),
            "book_params image_data meta_data page_order ");
  EXPECT_EQ(Shell("sqlite3 '" + book +
                  "' 'select count(*) from image_data; select group_concat(page_id) from page_order'"),
            "1\n1\n");
  // The preview decodes to 512 pixels on its longer side (the 600 x 450 page of an 800 x 600 screen).
  const fs::path preview = scratch.root() / "preview.jpg";
  Shell("sqlite3 '" + book + "' \"select writefile('" + preview.string() +
        "', preview_jpeg_blob) from meta_data where page_id=1\"");
  EXPECT_EQ(Shell("djpeg -pnm '" + preview.string() + "' | head -c 20 | sed -n 2p"), "512 384\n");

  ASSERT_EQ(RunAndQuit(scratch, output), 0) << output;
  EXPECT_EQ(Shell("ls '" + documents.string() + "'"), "Sketchbook 1.scrivelle\n") << "the same book again";
  EXPECT_EQ(
      Shell("sqlite3 '" + book + "' 'select count(*) from image_data; select cur_page from book_params'"),
      "1\n1\n");
}

TEST(BookProgram, AFileThatIsNoBookIsSetAsideAtStartUp) {
  ScratchFolder scratch;
  const fs::path documents = scratch.root() / "home/Documents";
  fs::create_directories(documents);
  const fs::path book = documents / "Sketchbook 1.scrivelle";
  std::ofstream(book, std::ios::binary) << "a note, not a book\n";
  std::string output;
  ASSERT_EQ(RunAndQuit(scratch, output), 0) << output;
  EXPECT_EQ(ReadBytes(fs::path(book) += ".invalid"), "a note, not a book\n");
  EXPECT_EQ(Shell("sqlite3 '" + book.string() + "' 'select count(*) from image_data'"), "1\n");
  // The user is told, not shown a blank page under the old name without a word.
  const std::string log = ReadBytes(scratch.root() / "data/Jotterine/alert_log.txt");
  EXPECT_NE(log.find("could not be read"), std::string::npos) << log;
  EXPECT_NE(log.find(book.string() + ".invalid"), std::string::npos) << "says where it was kept: " << log;
  EXPECT_NE(log.find("a new, empty sketchbook was made"), std::string::npos) << log;
}

TEST(BookProgram, ABookCarryingATriggerIsRefusedAtStartUpAndLeftUntouched) {
  ScratchFolder scratch;
  const fs::path documents = scratch.root() / "home/Documents";
  const fs::path book = documents / "Sketchbook 1.scrivelle";
  std::string output;
  ASSERT_EQ(RunAndQuit(scratch, output), 0) << output;
  // Every save updates the book's parameters: this trigger would empty the page order each time.
  Shell("sqlite3 '" + book.string() +
        "' 'create trigger wipe after update on book_params begin delete from page_order; end;'");
  const std::string before = ReadBytes(book);
  ASSERT_NE(before.find("wipe"), std::string::npos);
  RunAndQuit(scratch, output);
  EXPECT_EQ(ReadBytes(book), before) << "the file untouched";
  const std::string log = ReadBytes(scratch.root() / "data/Jotterine/alert_log.txt");
  EXPECT_NE(log.find("holds the trigger \u201Cwipe\u201D"), std::string::npos) << log << output;
  EXPECT_EQ(Shell("sqlite3 '" + book.string() + "' 'select count(*) from page_order'"), "1\n");
}

}  // namespace
