// The line reader: line ends of every kind, empty lines left out, the last line without an end,
// an empty file, starting over, a line longer than the caller's buffer, and the open-file prompt.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "documents/files/SavedSFState.h"
#include "palettes/WindowObjects.h"
#include "palettes/dialogs/LineReader.h"

namespace {

namespace fs = std::filesystem;
using namespace palettes;

// The reader keeps its open file between calls and hands out no handle, so a test that stops early
// would leave it open for the next one. TearDown therefore ends the reading itself, before the
// folder is removed.
class LineReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = ScratchRoot() / ("jot-lines-" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    text_file_end();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder / name;
    // Binary mode keeps CR and LF just as given. The unnamed stream closes at the end of the
    // statement, so the bytes are in the file before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  // Every line left, read into a buffer of `capacity` bytes.
  static std::vector<std::string> Lines(std::size_t capacity = 256) {
    std::vector<std::string> lines;
    // Filled with '#' and not zeros, so a line ends only where the reader itself put a terminator.
    std::vector<char> buffer(capacity, '#');
    while (get_next_line(buffer.data(), capacity) == 0) lines.emplace_back(buffer.data());
    return lines;
  }

  fs::path folder;
};

TEST_F(LineReaderTest, LinesOfAFile) {
  using Lines_ = std::vector<std::string>;
  // The expected lines follow one rule: a line ends at the first CR or LF, and the line ends right
  // behind it are skipped. So "\r\n\n\rz" gives an empty line and then "z". The capacity counts
  // the terminator: 5 bytes leave room for "abcd" out of "abcdefgh".
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t capacity;
    Lines_ lines;
  } const cases[] = {
      {"CR LF, CR LF", std::string("a\r\n\r\nb"), 256, {"a", "b"}},
      {"CR alone and LF alone", "one\rtwo\nthree\n", 256, {"one", "two", "three"}},
      {"the last line has no end", "first\nlast", 256, {"first", "last"}},
      {"empty", "", 256, {}},
      {"line ends at the start give one empty line", "\r\n\n\rz", 256, {"", "z"}},
      {"a line longer than the buffer is cut and its rest skipped",
       "abcdefgh\nij\nklmn",
       5,
       {"abcd", "ij", "klmn"}},
      {"a one-byte buffer takes only the end", "xyz\nw", 1, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = Write("lines.txt", c.bytes);
    ASSERT_EQ(text_file_start(path, nullptr, nullptr), kTextFileOk);
    EXPECT_EQ(Lines(c.capacity), c.lines);
    // A null buffer of size 0 is accepted here, as there is no line left to copy.
    EXPECT_EQ(get_next_line(nullptr, 0), 1) << "still at the end";
    text_file_end();
  }
}

TEST_F(LineReaderTest, RestartAfterTheEndGivesTheFirstLineAgain) {
  std::string path = Write("again.txt", "alpha\nbeta\n");
  ASSERT_EQ(text_file_start(path, nullptr, nullptr), kTextFileOk);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"alpha", "beta"}));
  // Restarting works on the file still open, even after its end was reached; no new start is
  // needed.
  text_file_restart();
  char line[16];
  ASSERT_EQ(get_next_line(line, sizeof line), 0);
  EXPECT_STREQ(line, "alpha");
  text_file_end();
  // After the end call the result is the same 1 as at the end of a file, so a caller can't tell
  // the two apart by it.
  EXPECT_EQ(get_next_line(line, sizeof line), 1) << "nothing is open";
}

TEST_F(LineReaderTest, FilesThatCannotBeReadAndTheirSizes) {
  std::string missing = (folder / "missing.txt").string();
  EXPECT_EQ(text_file_start(missing, nullptr, nullptr), kTextFileCannotOpen);
  // Size 0 stands for a missing file as well as for a folder; only the result of starting to read
  // separates them.
  EXPECT_EQ(filesize(missing), 0);
  EXPECT_EQ(filesize(folder.string()), 0) << "a folder has no data to read";
  std::string folder_path = folder.string();
  EXPECT_EQ(text_file_start(folder_path, nullptr, nullptr), kTextFileOk) << "a folder reads as empty";
  EXPECT_EQ(get_next_line(nullptr, 0), 1);
  const std::string path = Write("seven.txt", "1234567");
  EXPECT_EQ(filesize(path), 7);
  // The descriptor comes back through the pointer with a result of 0, and the caller has to close
  // it.
  int fd = -1;
  ASSERT_EQ(fs_open(path, &fd), 0);
  EXPECT_EQ(filesize(fd), 7);
  ::close(fd);
  EXPECT_NE(fs_open(missing, &fd), 0);
}

// A file that holds fewer bytes than its size says (a kernel setting reads short of the page its
// size names) yields the lines of the bytes read and nothing of the rest of the buffer.
TEST_F(LineReaderTest, AFileShorterThanItsSizeGivesOnlyWhatWasRead) {
  std::string path = "/sys/kernel/mm/transparent_hugepage/enabled";
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The test means something only where the reported size exceeds the bytes really read; elsewhere
  // it is skipped.
  if (bytes.empty() || filesize(path) <= std::int64_t(bytes.size()))
    GTEST_SKIP() << "no file here reads shorter than its size";
  ASSERT_EQ(text_file_start(path, nullptr, nullptr), kTextFileOk);
  std::string joined;
  // The large buffer keeps a long line from being cut, which would spoil the comparison.
  for (const std::string& line : Lines(8192)) joined += line + "\n";
  std::string expected = bytes;
  // The loop above puts a line end behind each line, including a last one that had none in the
  // file.
  if (expected.back() != '\n') expected += '\n';
  EXPECT_EQ(joined, expected);
}

struct Asked {
  std::string prompt;
  std::uint32_t type = 0;
  bool exact = false;
  SFDirectory* folder = nullptr;
};
// Kept outside the test because the dialog hook captures nothing; it holds the arguments of the
// latest call.
Asked asked;
std::string answer;  // empty: cancelled

TEST_F(LineReaderTest, ThePromptAsksTheShellsOpenFileDialog) {
  WindowObjectHooks h;
  h.open_file_dialog = [](const std::string& prompt, std::uint32_t type, bool exact, SFDirectory* folder,
                          std::string* path) {
    asked = {prompt, type, exact, folder};
    // Returning false before the path is written is how the hook reports a cancelled dialog.
    if (answer.empty()) return false;
    *path = answer;
    return true;
  };
  ScopedWindowObjectHooks installed(h);
  SFDirectory start{folder.string() + "/"};
  answer = Write("chosen.txt", "picked\n");
  std::string path;
  // A prompt brings up the dialog, and the chosen path is written back into the argument. This
  // shorter call also supplies the text file type and an inexact match, checked below.
  ASSERT_EQ(text_file_start(path, "Open which?", &start), kTextFileOk);
  EXPECT_EQ(path, answer);
  EXPECT_EQ(asked.prompt, "Open which?");
  EXPECT_EQ(asked.type, kTextFileType);
  EXPECT_FALSE(asked.exact);
  EXPECT_EQ(asked.folder, &start);
  EXPECT_EQ(Lines(), std::vector<std::string>{"picked"});

  // An empty answer makes the hook cancel, so the caller's path must keep its old value.
  answer.clear();
  path = "unchanged";
  EXPECT_EQ(text_file_start(path, "Again?", 0x53455453, nullptr, true), kTextFileCancelled);
  EXPECT_EQ(path, "unchanged");
  EXPECT_EQ(asked.type, 0x53455453u);
  EXPECT_TRUE(asked.exact);
}

}  // namespace
