// The colour-set tokens: text lines parse and print back the same, an entry index outside the
// set writes nothing, and a set is opened from the colours folder only by a plain file name.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSetTokens.h"
#include "colour/ColorSets.h"
#include "colour/CurrentColors.h"
#include "raster/BrushState.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"

namespace {

namespace fs = std::filesystem;

// Copies the written bytes out, so that they remain usable after the writer is destroyed.
std::vector<std::uint8_t> bytes_of(const session_channel& writer) {
  const auto bytes = memory_stream_bytes(writer);
  return {bytes.begin(), bytes.end()};
}

// Runs the handler in its printing mode over the tokens of a script and returns the text. Each
// round reads one header and leaves the reader at that token's value for the handler to take. A
// script without tokens gives an empty string.
std::string print_tokens(const std::vector<std::uint8_t>& script, script_handler handler) {
  char* text = nullptr;
  std::size_t size = 0;
  // open_memstream allocates and grows the buffer itself. The pointer and size are dependable only
  // after a flush or close, and the buffer must be released with free.
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(script);
  token_header h{};
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk)
    handler(kHandlerPrintText, reader.get(), &h, nullptr, false);
  // The global is cleared before the close so that it never points to a closed file, and the text
  // is copied only after fclose has settled its address and size.
  script_output_file() = nullptr;
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

// Plays the one token of a script.
bool play(const std::vector<std::uint8_t>& script, script_handler handler) {
  auto reader = open_memory_reader(script);
  auto writer = open_memory_writer(true);  // catches what playing records
  token_header h{};
  // An empty script has no header to read, so a line that failed to parse plays as false.
  if (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) != kReadOk) return false;
  return handler(kHandlerPlayBack, reader.get(), &h, nullptr, false);
}

// Turns one text line into token bytes. The line is taken by value because the handler gets a
// pointer to a writable cursor into it. A refused line gives an empty vector, which print_tokens
// turns into "" and play into false.
std::vector<std::uint8_t> parse(script_handler handler, std::string line) {
  auto writer = open_memory_writer(false);
  char* cursor = line.data();
  if (!handler(kHandlerParseText, writer.get(), nullptr, &cursor, false)) return {};
  return bytes_of(*writer);
}

// Fixture with a brush state of its own and a temporary colours folder for each test, so the tests
// neither see nor leave colour-set files elsewhere.
class ColorSetTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    color_set_state() = ColorSetState{};
    color_set_hooks() = {};
    pBSR = &brush_;
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset and falls back to /tmp. The run's seed and the fixture's
    // address go into the folder name to keep it apart from others.
    folder_ = fs::path(tmp && *tmp ? tmp : "/tmp") /
              ("jot-colour-sets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(folder_ / "colours");
    // The trailing slash matters: file names are appended to this text directly.
    folder_text_ = (folder_ / "colours").string() + "/";
  }
  void TearDown() override {
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
    // The overload with an error code reports a failed removal through ec, so cleaning up does not
    // throw out of TearDown.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Static because the colours_folder hooks below are lambdas without captures and could not reach
  // a member of the fixture object.
  static inline std::string folder_text_;
  fs::path folder_;
  BrushStateRec brush_;
  ScopedRestore<ColourState> colours_{colour_state};
  ScopedRestore<ColorSetHooks> hooks_{color_set_hooks()};
  // Declared after brush_ and therefore destroyed before it, so pBSR is put back while the brush
  // it pointed to still exists.
  ScopedRestore<BrushStateRec*> brush_pointer_{pBSR};
};

// Each line goes from text to tokens and back to text. An index above 255 is brought down to 255
// while parsing, so 900 prints as 255. A file name needs its quotes and an index its keyword, or
// the line is refused.
TEST_F(ColorSetTokens, TextLinesParseAndPrintBack) {
  struct Case {
    script_handler handler;
    const char* line;
    const char* printed;  // empty: the line does not parse
  } const cases[] = {
      {proc_new_color_set, "\r", "new_color_set\n"},
      {proc_add_color, "\r", "add_color\n"},
      {proc_add_color, "now\r", ""},
      {proc_open_color_set, "\"Pastels.txt\"\r", "open_color_set \"Pastels.txt\"\n"},
      {proc_open_color_set, "\"Odd\"\r", "open_color_set \"Odd\"\n"},
      {proc_open_color_set, "Pastels\r", ""},
      {proc_color_set_square_store, "index 12\r", "color_set_square_store index 12\n"},
      {proc_color_set_square_store, "index 900\r", "color_set_square_store index 255\n"},
      {proc_color_set_square_store, "12\r", ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> bytes = parse(c.handler, c.line);
    EXPECT_EQ(print_tokens(bytes, c.handler), c.printed) << c.line;
    // A refused line wrote no bytes, so the size check would say nothing about it.
    if (!bytes.empty()) {
      EXPECT_EQ(bytes.size() % 2, 0u) << "padded to an even size: " << c.line;
    }
  }
}

// Parsing limits an index to 255 without regard to the set, so the check against the number of
// entries falls to playing. Index 2 is the first one past a set of two.
TEST_F(ColorSetTokens, StoringIntoAnEntryOutsideTheSetWritesNothing) {
  ASSERT_FALSE(read_color_set_text("R:1,G:1,B:1 a\nR:2,G:2,B:2 b\n"));
  brush_.cur_color = 0x00ABCDEF;
  // A copy of the whole block lets the comparison catch a write anywhere in it, not only in the
  // two entries.
  const std::vector<char> block = color_set_state().block;
  EXPECT_FALSE(play(parse(proc_color_set_square_store, "index 2\r"), proc_color_set_square_store));
  EXPECT_EQ(color_set_state().block, block);
  EXPECT_TRUE(play(parse(proc_color_set_square_store, "index 1\r"), proc_color_set_square_store));
  EXPECT_EQ(color_at(1)->color, 0xABCDEFu);
  EXPECT_EQ(color_at(0)->color, 0x010101u);
}

// Separates the two reasons for a refusal. The files named with a path do exist, so they are
// refused for their names; Missing.txt has an acceptable name and fails because there is no such
// file.
TEST_F(ColorSetTokens, OnlyAPlainFileOfTheColoursFolderIsOpened) {
  color_set_hooks().colours_folder = [] { return folder_text_; };
  color_set_hooks().default_set_name = [] { return std::string("Default Colors.txt"); };
  const fs::path colours = folder_ / "colours";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read.
  std::ofstream(colours / "Pastels.txt") << "R:250,G:200,B:200 Rose\n";
  fs::create_directories(colours / "sub");
  std::ofstream(colours / "sub" / "Deep.txt") << "R:1,G:2,B:3 Deep\n";
  std::ofstream(folder_ / "outside.txt") << "R:9,G:9,B:9 Out\n";
  struct Case {
    const char* name;
    bool plain, opens;
  } const cases[] = {
      {"Pastels.txt", true, true},
      {"sub/Deep.txt", false, false},
      {"../outside.txt", false, false},
      {"..", false, false},
      {".", false, false},
      {"", false, false},
      {"Missing.txt", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_plain_leaf_name(c.name), c.plain) << c.name;
    // Without this, the set opened by the first case would still be there and has_color_set()
    // would be true for the refused names.
    color_set_state() = ColorSetState{};
    const std::string line = std::string("\"") + c.name + "\"\r";
    EXPECT_EQ(play(parse(proc_open_color_set, line), proc_open_color_set), c.opens) << c.name;
    EXPECT_EQ(has_color_set(), c.opens) << c.name;
  }
}

// At namespace scope because the reader hooks below capture nothing and need somewhere to record
// the paths.
std::vector<std::string> paths_read;

// No Pastels.txt is written in this test, so a successful play can only come from the hook, and
// its return value becomes the result of playing.
TEST_F(ColorSetTokens, PlaybackOpensThroughTheProgramsReaderWhenThereIsOne) {
  color_set_hooks().colours_folder = [] { return folder_text_; };
  struct Case {
    const char* name;
    bool reader_succeeds;
    bool played;
    const char* path_read;  // under the colours folder; empty: the reader is not asked
  } const cases[] = {
      {"Pastels.txt", true, true, "Pastels.txt"},
      {"Pastels.txt", false, false, "Pastels.txt"},
      {"../Pastels.txt", true, false, ""},
  };
  for (const Case& c : cases) {
    paths_read.clear();
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the conditional needs a common one.
    color_set_hooks().read_color_set = c.reader_succeeds ? +[](const std::string& path) {
      paths_read.push_back(path);
      return true;
    } : +[](const std::string& path) {
      paths_read.push_back(path);
      return false;
    };
    const std::string line = std::string("\"") + c.name + "\"\r";
    EXPECT_EQ(play(parse(proc_open_color_set, line), proc_open_color_set), c.played) << c.name;
    if (*c.path_read) {
      ASSERT_EQ(paths_read.size(), 1u) << c.name;
      EXPECT_EQ(paths_read[0], folder_text_ + c.path_read);
    } else {
      // The name is checked before the reader is asked, so a path out of the folder never reaches
      // the hook, even one that would succeed.
      EXPECT_TRUE(paths_read.empty()) << c.name;
    }
  }
}

}  // namespace
