// The real program, headless, run twice on one scratch home: the first run makes the book in the
// Documents folder and stores its page with a preview; the second opens the same book. A file in
// the book's place that is no book is set aside at start-up and a book made in its place; a book
// that cannot be opened is left as it is and the start goes on in a new one.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ProgramRunner.h"
#include "SketchbookTestSupport.h"

namespace {

using namespace booktest;

// Starts the program, waits until it is ready and quits it as the system would; its exit code.
int RunAndQuit(const ScratchFolder& scratch, std::string& output, std::vector<std::string> args = {}) {
  Program p = start({"XDG_DATA_HOME=" + (scratch.root() / "data").string(),
                     "XDG_CONFIG_HOME=" + (scratch.root() / "config").string(), "JOTTERINE_BACKEND=headless",
                     "JOTTERINE_SCREEN=800x600", "JOTTERINE_NO_ALERTS=1"},
                    std::move(args));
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
  const std::string pageQuery = "sqlite3 '" + book + "' 'select page_id, hex(riff_blob) from image_data'";
  const std::string page = Shell(pageQuery);
  ASSERT_GT(page.size(), 100u);

  ASSERT_EQ(RunAndQuit(scratch, output), 0) << output;
  EXPECT_EQ(Shell(pageQuery), page) << "the page opened and quit at ready is kept as it was";
  EXPECT_EQ(Shell("ls '" + documents.string() + "'"), "Sketchbook 1.scrivelle\n") << "the same book again";
  EXPECT_EQ(
      Shell("sqlite3 '" + book + "' 'select count(*) from image_data; select cur_page from book_params'"),
      "1\n1\n");
  // Quit at ready, before its check that the book takes writes had its turn: the check still ran
  // before the book was compacted at the close, which makes it shrink as pages go from then on.
  EXPECT_EQ(Shell("sqlite3 '" + book + "' 'pragma auto_vacuum'"), "1\n");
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

// A book used last that cannot be opened is left byte for byte as it is; the start goes on in a
// new, empty book beside it, which the next start opens, and a book named on the command line
// (as File > Open does) still opens.
TEST(BookProgram, ALastBookThatCannotBeOpenedIsLeftAndStartUpGoesOnInANewBook) {
  enum class Odd { kTrigger, kHeld, kFolder };
  const struct {
    const char* what;
    Odd odd;
    const char* says;
  } cases[] = {
      {"a trigger", Odd::kTrigger, "holds the trigger \u201Cwipe\u201D"},
      {"held by another program", Odd::kHeld, "is in use by another program"},
      {"a folder in its place", Odd::kFolder, "cannot be opened or made again"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    const fs::path documents = scratch.root() / "home/Documents";
    const fs::path book = documents / "Sketchbook 1.scrivelle";
    const fs::path standIn = documents / "Sketchbook 2.scrivelle";
    const fs::path log = scratch.root() / "data/Jotterine/alert_log.txt";
    std::string output;
    ASSERT_EQ(RunAndQuit(scratch, output), 0) << output;
    std::unique_ptr<OtherConnection> holder;
    switch (c.odd) {
      case Odd::kTrigger:
        // Every save updates the book's parameters: this trigger would empty the page order each time.
        Shell("sqlite3 '" + book.string() +
              "' 'create trigger wipe after update on book_params begin delete from page_order; end;'");
        break;
      case Odd::kHeld:
        break;  // after the bytes are read: closing any descriptor of the file drops this process's locks
      case Odd::kFolder:
        fs::remove(book);
        fs::create_directories(book / "inside");
        break;
    }
    const std::string before = fs::is_regular_file(book) ? ReadBytes(book) : "";
    if (c.odd == Odd::kHeld) {
      holder = std::make_unique<OtherConnection>(book);
      ASSERT_TRUE(holder->exec("begin exclusive;"));
    }
    ASSERT_EQ(RunAndQuit(scratch, output), 0) << "start-up reaches ready and quits: " << output;
    if (holder) holder->exec("rollback;");
    holder.reset();
    if (c.odd == Odd::kFolder) {
      EXPECT_TRUE(fs::is_directory(book / "inside"));
    } else {
      EXPECT_EQ(ReadBytes(book), before) << "the file untouched";
      EXPECT_EQ(Shell("sqlite3 '" + book.string() + "' 'select count(*) from page_order'"), "1\n");
    }
    const std::string alerts = ReadBytes(log);
    EXPECT_NE(alerts.find(c.says), std::string::npos) << alerts << output;
    EXPECT_NE(alerts.find("goes on with a new, empty sketchbook, \u201C" + standIn.string()),
              std::string::npos)
        << alerts;
    EXPECT_EQ(Shell("sqlite3 '" + standIn.string() + "' 'select group_concat(page_id) from page_order'"),
              "1\n")
        << "a page to paint on, stored";

    // The next start opens the new book without a word; a book named on the command line opens.
    if (c.odd != Odd::kTrigger) continue;  // once is enough: each real start takes seconds
    fs::remove(log);
    ASSERT_EQ(RunAndQuit(scratch, output), 0) << output;
    EXPECT_FALSE(fs::exists(log)) << ReadBytes(log);
    EXPECT_FALSE(fs::exists(documents / "Sketchbook 3.scrivelle"));
    const fs::path other = scratch.root() / "Other.scrivelle";
    fs::copy_file(standIn, other);
    Shell("sqlite3 '" + other.string() +
          "' 'update book_params set cur_page=7; insert into page_order values(7)'");
    ASSERT_EQ(RunAndQuit(scratch, output, {other.string()}), 0) << output;
    EXPECT_EQ(Shell("sqlite3 '" + other.string() + "' 'select count(*) from image_data where page_id=7'"),
              "1\n")
        << "the named book opened at its current page";
  }
}

}  // namespace
