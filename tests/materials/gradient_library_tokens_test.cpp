// The gradient library's script tokens: a gradient's record carried by the script
// ("gradation_body") prints and reads back, and playing it adds a gradient the library lacks,
// never a damaged one nor one outside the library's folder; a change ("gradation") chooses its
// gradient, opening its library, and is recorded again; self-contained recordings put the body
// first, so that a script played where the gradient is missing still finds it.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "MaterialAlerts.h"
#include "MaterialScratch.h"
#include "ScopedRestore.h"
#include "base/ResourceStore.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/gradients/GradientLibraryTokens.h"
#include "materials/gradients/GradientTokens.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/Playback.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/ScriptingState.h"

namespace {

namespace fs = std::filesystem;
using picturetest::Bytes;
using picturetest::bytes_of;

// Builds script tokens as bytes, plays them through the script machinery and checks what they do
// to an open gradient library. Body and Change write one token each into a memory writer, and Run,
// Print and parse_script_line play it, print it or turn the text back into bytes. SetUp leaves two
// libraries side by side in the scratch folder, with Gradients open and Mine current, and a token
// names its library relative to the open one's folder. Results show in ramp_names, gradient_state,
// the aborted flag and the bytes caught by a recording writer.
std::vector<uint8_t> Table(std::vector<uint32_t> colours) {
  GradientRecord r;
  r.kind = kGradientColourTable;
  r.colors = colours;
  r.count = int16_t(colours.size());
  return gradient_record_bytes(r);
}

void WriteLibrary(const std::string& path,
                  const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope keep;
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_NE(file, -1);
  std::int16_t id = 128;
  for (const auto& [name, bytes] : items) store.Add(bytes, kGradientItemType, id++, name);
  ASSERT_EQ(store.CloseFile(file), platform::kResOK);
}

class GradientLibraryTokens : public ::testing::Test {
 protected:
  // The handlers have to be registered before a token is printed, parsed or played, and the
  // library is opened only once its file has been written and closed.
  void SetUp() override {
    ASSERT_TRUE(initialize_scripts(gradient_script_handlers()));
    reset_script_parse_error();
    WriteLibrary(scratch.path("Gradients"), {{"Mine", Table({0x112233, 0x445566})}});
    WriteLibrary(scratch.path("Others"), {{"Theirs", Table({0xABCDEF})}});
    ASSERT_TRUE(open_ramp_file(scratch.path("Gradients")));
    ASSERT_TRUE(set_ramp("Mine"));
  }
  void TearDown() override { terminate_scripts(); }

  static bool Run(const Bytes& stream, short mode) { return picturetest::run_stream(stream, mode); }
  static std::string Print(const Bytes& stream) { return picturetest::print_stream(stream); }
  // The writer opened with false only collects this token; the tests that catch what the library
  // records while playing open theirs with true.
  static Bytes Body(const std::string& library, const std::string& name, const std::vector<uint8_t>& record) {
    auto writer = open_memory_writer(false);
    rec_gradation_body(writer.get(), library, name, record);
    return bytes_of(*writer);
  }
  static Bytes Change(const std::string& library, const std::string& name) {
    auto writer = open_memory_writer(false);
    rec_gradation_change_direct(writer.get(), library, name);
    return bytes_of(*writer);
  }

  // Members are destroyed in reverse order after TearDown, so the saved script state is put back
  // while the scratch folder object still exists, and the values saved here date from before
  // SetUp.
  MaterialScratch scratch;
  MaterialAlerts alerts;
  ScopedRestore<short> keepVersion{playback_script_version()};
  ScopedRestore<PlaybackGlobals> keepPlayback{playback_globals()};
  ScopedRestore<ScriptingState> keepScripting{scripting_state()};
  ScopedRestore<std::uint32_t> keepChanged{changed_mask()};
};

TEST_F(GradientLibraryTokens, BodiesAndChangesPrintAndReadBack) {
  // A table of three colours and one of a single colour.
  for (const auto& record : {Table({1, 2, 3}), Table({0xFFFFFF})}) {
    const Bytes token = Body("Gradients", "Sea", record);
    const std::string printed = Print(token);
    EXPECT_EQ(printed.substr(0, printed.find('\n')),
              "gradation_body \"Gradients\" \"Sea\" size " + std::to_string(record.size()));
    auto again = open_memory_writer(false);
    // The record's bytes follow on later lines, so the parser gets only the first line as its
    // argument and reads the rest from the script input stream set up here.
    std::istringstream rest(printed.substr(printed.find('\n') + 1));
    init_scriptin_stream(rest);
    EXPECT_TRUE(picturetest::parse_script_line(again.get(), printed.substr(0, printed.find('\n')) + "\r"));
    term_scriptin_stream();
    EXPECT_EQ(bytes_of(*again), token);
  }
  const Bytes change = Change("Gradients", "Sea");
  EXPECT_EQ(Print(change), "gradation \"Gradients\" \"Sea\"\n");
  auto again = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(again.get(), "gradation \"Gradients\" \"Sea\"\r"));
  EXPECT_EQ(bytes_of(*again), change);
  // A name missing, a word too many, a negative size and a huge one are each refused, and the
  // writer stays empty so that no partial token enters a script.
  for (const char* bad : {"gradation \"Gradients\"", "gradation \"Gradients\" \"Sea\" more",
                          "gradation_body \"Gradients\" \"Sea\" size -1",
                          "gradation_body \"Gradients\" \"Sea\" size 99999999"}) {
    SCOPED_TRACE(bad);
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(picturetest::parse_script_line(refused.get(), bad));
    EXPECT_TRUE(bytes_of(*refused).empty());
  }
}

TEST_F(GradientLibraryTokens, BodiesAddOnlySoundGradientsInsideTheFolder) {
  std::vector<uint8_t> noColours = Table({1});
  GradientRecord empty;
  empty.kind = kGradientColourTable;
  empty.count = 0;
  std::vector<uint8_t> emptyTable = gradient_record_bytes(empty);
  std::vector<uint8_t> shortTable = Table({1, 2, 3, 4});
  // The count still says four colours while 6 bytes of them are gone.
  shortTable.resize(shortTable.size() - 6);
  GradientRecord manyPoints;
  manyPoints.kind = kGradientPoints;
  // The record check in gradient_test.cpp refuses 25 points even in a record long enough for them.
  manyPoints.count = 25;
  // The cases share one library and run in order, so Sea from the first stays in every later list.
  // The second succeeds without storing its colours: having the name is enough, and the stored
  // gradient wins.
  struct Case {
    const char* what;
    const char* library;
    const char* name;
    std::vector<uint8_t> record;
    bool plays;
    std::vector<std::string> names;  // of the open library afterwards
  } const cases[] = {
      {"a new gradient", "Gradients", "Sea", Table({7, 8}), true, {"Mine", "Sea"}},
      {"one the library has", "Gradients", "Mine", Table({9}), true, {"Mine", "Sea"}},
      {"a table of no colours", "Gradients", "Empty", emptyTable, false, {"Mine", "Sea"}},
      {"a table cut short", "Gradients", "Short", shortTable, false, {"Mine", "Sea"}},
      {"too many points", "Gradients", "Many", gradient_record_bytes(manyPoints), false, {"Mine", "Sea"}},
      {"a library above the folder", "../Escaped", "Far", Table({7}), false, {"Mine", "Sea"}},
      {"a library named '..'", "..", "Far", Table({7}), false, {"Mine", "Sea"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(Body(c.library, c.name, c.record), kHandlerPlayBack), c.plays);
    EXPECT_EQ(ramp_names(), c.names);
  }
  EXPECT_EQ(read_ramp("Mine"), Table({0x112233, 0x445566})) << "the library's own gradient stays";
  EXPECT_FALSE(fs::exists(scratch.path("../Escaped")));

  // With no library open there is no folder to add to (not the root of the file system).
  platform::ResourceStore::Instance().CloseFile(gradient_library.file);
  // Resetting the state forgets the file number, so the file had to be closed before.
  gradient_library = GradientLibraryState{};
  EXPECT_FALSE(Run(Body("Gradients", "Sea", Table({7})), kHandlerPlayBack));
}

TEST_F(GradientLibraryTokens, ChangesChooseTheirGradientAndRecordAgain) {
  playback_script_version() = 7;
  // For a token that plays, the named gradient and its library become current; one that fails
  // leaves Mine and Gradients as they were, raises aborted and records nothing.
  struct Case {
    const char* what;
    short version;
    const char* library;
    const char* name;
    bool plays;
    const char* current;
    const char* open;
  } const cases[] = {
      {"a gradient of the library", 7, "Gradients", "Mine", true, "Mine", "Gradients"},
      {"an old script, a missing gradient", 6, "Gradients", "Gone", false, "Mine", "Gradients"},
      {"a missing gradient, no one to ask", 7, "Gradients", "Gone", false, "Mine", "Gradients"},
      {"another library beside it", 7, "Others", "Theirs", true, "Theirs", "Others"},
      {"a library outside the folder", 7, "../Others", "Theirs", false, "Mine", "Gradients"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fourth case leaves Others open and a failing case leaves aborted set, so the starting
    // state is rebuilt each time.
    ASSERT_TRUE(open_ramp_file(scratch.path("Gradients")));
    ASSERT_TRUE(set_ramp("Mine"));
    playback_globals().aborted = false;
    playback_script_version() = c.version;
    // Opened only after set_ramp, which records a change of its own; otherwise that token would
    // precede the played one.
    auto recording = open_memory_writer(true);
    const Bytes token = Change(c.library, c.name);
    EXPECT_EQ(Run(token, kHandlerPlayBack), c.plays);
    EXPECT_EQ(playback_globals().aborted, !c.plays);
    EXPECT_EQ(gradient_state.global_ramp_name, c.current);
    EXPECT_EQ(GetRampFileName(), c.open);
    EXPECT_EQ(bytes_of(*recording), c.plays ? token : Bytes{}) << "recorded again, once";
  }
}

TEST_F(GradientLibraryTokens, ABodyBeforeItsChangeBringsTheGradientAlong) {
  playback_script_version() = 7;
  // Recorded where the gradient is, self-contained: the body comes first.
  scripting_state().script_fully_self_contained = true;
  WriteLibrary(scratch.path("Away"), {{"Dawn", Table({0xFF8000, 0x0080FF})}});
  ASSERT_TRUE(open_ramp_file(scratch.path("Away")));
  auto recording = open_memory_writer(true);
  // Being self-contained, this one call records two tokens, the body and then the change.
  ASSERT_TRUE(set_ramp("Dawn"));
  // Copied at this point because the writer stays open and the choices below can add to it.
  const Bytes script = bytes_of(*recording);
  Bytes expected = Body("Away", "Dawn", Table({0xFF8000, 0x0080FF}));
  const Bytes change = Change("Away", "Dawn");
  expected.insert(expected.end(), change.begin(), change.end());
  EXPECT_EQ(script, expected);
  EXPECT_NE(changed_mask() & (1u << 8), 0u);

  // Played where the library has no such gradient: the body adds it, the change finds it.
  scripting_state().script_fully_self_contained = false;
  ASSERT_TRUE(open_ramp_file(scratch.path("Gradients")));
  ASSERT_TRUE(set_ramp("Mine"));
  // With the source library gone, Dawn's colours can come only from the body.
  fs::remove(scratch.path("Away"));
  // The body is written anew with Gradients as its library, the one open now; the recorded token
  // names Away.
  const Bytes body = Body("Gradients", "Dawn", Table({0xFF8000, 0x0080FF}));
  ASSERT_TRUE(Run(body, kHandlerPlayBack));
  // Without the body played first, this would fail like the missing gradient in the test above and
  // set aborted.
  ASSERT_TRUE(Run(Change("Gradients", "Dawn"), kHandlerPlayBack));
  EXPECT_EQ(gradient_state.global_ramp_name, "Dawn");
  EXPECT_FALSE(playback_globals().aborted);
}

}  // namespace
