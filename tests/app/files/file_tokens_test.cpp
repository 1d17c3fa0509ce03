// The open, revert and close script lines, and the commands that open a file into a window of
// its own: Clone with Option and Open Recent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "ScratchRoot.h"
#include "DotPng.h"
#include "app/brushes/clone/CloneCommands.h"
#include "app/brushes/clone/CloneTokens.h"
#include "app/dialogs/Alerts.h"
#include "app/files/EpsSaveToken.h"
#include "app/files/FileCommands.h"
#include "app/files/FileTokens.h"
#include "documents/DocumentsHooks.h"
#include "documents/files/FilePaths.h"
#include "documents/opening/ReadFile.h"
#include "documents/riff/RiffOpen.h"
#include "documents/riff/RiffStream.h"
#include "documents/saving/EpsOptions.h"
#include "documents/saving/SaveOptions.h"
#include "framework/DataSource.h"
#include "framework/FrameworkHost.h"
#include "workspace/ContentTypes.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "picture/model/PictureState.h"
#include "scripting/script_stream_support.h"
#include "picture/undo_test_support.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/StreamHelpers.h"
#include "workspace/RecentDocuments.h"

namespace fs = std::filesystem;

namespace {

using namespace picturetest;

// Script lines are parsed to bytes, printed back, played and recorded, and the bytes of one route
// are compared with those of another. Playback reaches real files in a scratch folder, while the
// fixture's hooks stand in for windows, alerts and the recent list. Those hooks are plain function
// pointers whose lambdas can capture nothing, so they reach the running fixture's members through
// these three pointers. SetUp must point them at the new fixture before a test opens a file.
std::vector<canvas*>* g_windows = nullptr;
std::vector<std::string>* g_recent = nullptr;
std::string* g_folder = nullptr;

// Empty bytes mean the line was refused, which the checks of bad lines rely on. The writer is
// opened with false because it only receives the parser's output; the recordings in these tests
// pass true.
Bytes Parsed(const std::string& line) {
  auto stream = open_memory_writer(false);
  if (!parse_script_line(stream.get(), line)) return {};
  return picturetest::bytes_of(*stream);
}

// Members are destroyed in reverse order, so the hooks go before the folder name and the two
// vectors their lambdas use. Keep the hooks declared last.
class FileTokensTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(initialize_scripts(file_script_handlers()));
    // The tests compare whole path strings, so the root is made canonical first; a symbolic link
    // in it could otherwise give two spellings of one file. The process id keeps simultaneous runs
    // apart.
    folder_ = (fs::canonical(ScratchRoot()) / ("jot-filetokens-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder_);
    std::ofstream(folder_ + "/dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng);
    g_windows = &windows_;
    g_recent = &recent_;
    g_folder = &folder_;
  }
  void TearDown() override {
    // The window hook leaves each opened document to windows_, so they are deleted here, before
    // the base fixture is taken down.
    for (canvas* d : windows_) delete d;
    // With an error code, a folder that can't be removed does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(folder_, ec);
    UndoTest::TearDown();
  }
  std::string At(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
  std::vector<canvas*> windows_;
  std::vector<std::string> recent_;
  // Playing an open token sets convert_paths_reply and clone_open sets clone_source. Both are
  // globals, so they are put back for the next test.
  ScopedRestore<short> convert_{convert_paths_reply};
  ScopedRestore<picture*> source_{clone_source};
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short) {}};
  // Each message box is answered 1 at once, so no test waits for a user.
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_{
      documents_hooks().message_box, [](std::string const&, MessageBoxType) -> short { return 1; }};
  ScopedHook<std::string (*)()> user_{documents_hooks().user_folder, [] { return *g_folder; }};
  // In place of a window, the document is noted and made current, and true reports success. Tests
  // therefore read windows_.size() as the number of files opened.
  ScopedHook<bool (*)(canvas*)> window_{open_file_hooks().make_edit_window, [](canvas* doc) {
                                          g_windows->push_back(doc);
                                          canvas::main_buffer = doc;
                                          return true;
                                        }};
  // The entry number is read at the moment of the call, so the log shows whether
  // current_recent_document was already set while the file was being opened.
  ScopedHook<void (*)(TKVStringUTF8 const&, TKVStringUTF8 const&)> recentHook_{
      open_file_hooks().add_to_recent, [](TKVStringUTF8 const& path, TKVStringUTF8 const&) {
        g_recent->push_back(path.ToUTF8() + " while opening entry " +
                            std::to_string(current_recent_document));
      }};
  ScopedHook<void (*)()> drop_{open_file_hooks().remove_current_from_recent, [] {
                                 g_recent->push_back("dropped " + std::to_string(current_recent_document));
                               }};
};

TEST_F(FileTokensTest, LinesParseIntoTheirTokensAndPrintBack) {
  struct Case {
    const char* line;
    // A two-byte token, a two-byte word and a four-byte size come first, high byte first, and the
    // size counts these eight bytes too. For "/a.rif" it is 8 + 2 for the answer + 1 length byte +
    // 6 characters + 1 zero byte = 18; for "/ab" it is 8 + 2 + 1 + 3 = 14.
    Bytes bytes;
    // Kept apart from the line because the short "open" prints back in its long form, with the
    // answer written out.
    const char* printed;
  } const cases[] = {
      // "open" alone carries the answer 0; an odd-length path gets one zero byte.
      {"open \"/a.rif\"",
       {0, 55, 0, 1, 0, 0, 0, 18, 0, 0, 6, '/', 'a', '.', 'r', 'i', 'f', 0},
       "tessary5_open convert_paths 0 \"/a.rif\"\n"},
      {"tessary5_open convert_paths 2 \"/ab\"",
       {0, 55, 0, 1, 0, 0, 0, 14, 0, 2, 3, '/', 'a', 'b'},
       "tessary5_open convert_paths 2 \"/ab\"\n"},
      {"revert", {0, 230, 0, 0, 0, 0, 0, 8}, "revert\n"},
      {"close", {0, 57, 0, 0, 0, 0, 0, 8}, "close\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(print_stream(bytes), c.printed);
  }
  // Refused are answers outside 0 to 2, a missing answer keyword, a missing path and anything left
  // over after a complete line.
  for (const char* bad : {"tessary5_open convert_paths 3 \"/a\"", "tessary5_open convert_paths -1 \"/a\"",
                          "tessary5_open \"/a\"", "open", "open \"/a\" more", "revert now", "close 1"})
    EXPECT_TRUE(Parsed(bad).empty()) << bad;
}

// Opened in the script list, an open step shows its convert-paths answer as three buttons (when it
// has one) and its path with the path's padded size.
TEST_F(FileTokensTest, AnOpenStepListsItsAnswerAndPath) {
  ScriptListRows listed;
  // A reference to one shared list: a describe call replaces the rows of the call before, which is
  // why one row is left after the second description and not three.
  auto const& rows = ScriptListRows::rows();
  ASSERT_TRUE(ScriptListRows::describe(
      proc_open, Bytes{0, 55, 0, 1, 0, 0, 0, 18, 0, 0, 6, '/', 'a', '.', 'r', 'i', 'f', 0}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kind, kSlRadioButtons);
  // The answer follows the eight-byte header, and the path follows the two-byte answer at 10. The
  // path's size of 8 is its length byte, six characters and the zero byte.
  EXPECT_EQ(rows[0].offset, 8);
  EXPECT_EQ(rows[0].first_extra, 435);
  EXPECT_EQ(rows[0].second_extra, 3);
  EXPECT_EQ(rows[1].kind, kSlPascalString);
  EXPECT_EQ(rows[1].offset, 10);
  EXPECT_EQ(rows[1].size, 8);
  // Here the second word is 0, where the step above has 1: no answer is stored, so the path moves
  // up to offset 8 and takes 1 + 3 = 4 bytes.
  ASSERT_TRUE(ScriptListRows::describe(proc_open, Bytes{0, 55, 0, 0, 0, 0, 0, 12, 3, '/', 'a', 'b'}));
  ASSERT_EQ(rows.size(), 1u) << "an old step without the answer";
  EXPECT_EQ(rows[0].offset, 8);
  EXPECT_EQ(rows[0].size, 4);
  // The length byte claims 9 characters, but a step of 14 bytes has only 3 left after it, so the
  // step is refused.
  EXPECT_FALSE(ScriptListRows::describe(proc_open, Bytes{0, 55, 0, 1, 0, 0, 0, 14, 0, 2, 9, '/', 'a', 'b'}))
      << "a path longer than the step";
}

TEST_F(FileTokensTest, RecordersWriteWhatTheParserWrites) {
  struct Case {
    void (*record)();
    const char* lines;
  } const cases[] = {
      {[] {
         convert_paths_reply = 1;
         rec_open(TKVStringUTF8("/pictures/Study.rif"));
       },
       "tessary5_open convert_paths 1 \"/pictures/Study.rif\""},
      {[] { rec_revert(); }, "revert"},
      {[] { rec_close(false, TKVStringUTF8("ignored")); }, "close"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // A new recording for each case, so that the comparison sees the bytes of that one recorder
    // alone.
    SessionChannelPtr recording = open_memory_writer(true);
    c.record();
    EXPECT_EQ(picturetest::bytes_of(*recording), Parsed(c.lines));
  }
  // With a name, the document closed is named first.
  SessionChannelPtr recording = open_memory_writer(true);
  // The first argument decides whether the name is used: with false, as in the table above, it
  // leaves no trace in the bytes. With true, token 59 comes first and the plain eight-byte close
  // is still the last record.
  rec_close(true, TKVStringUTF8("Study.rif"));
  const Bytes bytes = picturetest::bytes_of(*recording);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ((bytes[0] << 8) | bytes[1], 59);
  EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), (Bytes{0, 57, 0, 0, 0, 0, 0, 8}));
}

TEST_F(FileTokensTest, PlayingOpenOpensTheFileAndRecordsItOnlyWhenItOpened) {
  {
    // The inner block ends this recording before the next one starts, so the failed open below is
    // judged on a recording of its own.
    SessionChannelPtr recording = open_memory_writer(true);
    EXPECT_TRUE(
        run_stream(Parsed("tessary5_open convert_paths 1 \"" + At("dot.png") + "\""), kHandlerPlayBack));
    ASSERT_EQ(windows_.size(), 1u);
    EXPECT_EQ(windows_[0]->width, 3);
    EXPECT_EQ(windows_[0]->height, 2);
    EXPECT_EQ(convert_paths_reply, 1);
    // The played step is recorded again byte for byte, including its answer 1.
    EXPECT_EQ(picturetest::bytes_of(*recording),
              Parsed("tessary5_open convert_paths 1 \"" + At("dot.png") + "\""));
  }
  SessionChannelPtr recording = open_memory_writer(true);
  // A file that can't be opened fails the playback, adds no window and leaves the recording empty.
  EXPECT_FALSE(run_stream(Parsed("open \"" + At("gone.png") + "\""), kHandlerPlayBack));
  EXPECT_TRUE(picturetest::bytes_of(*recording).empty());
  EXPECT_EQ(windows_.size(), 1u);
}

TEST_F(FileTokensTest, SaveAsIntoAFolderThatIsGoneFailsAndTheDocumentKeepsItsName) {
  canvas::main_buffer = doc;
  // Folder and file name are held separately, the folder with its closing slash, so both are
  // checked after the failed save.
  doc->setPathPOSIX(TKVStringUTF8(folder_ + "/"));
  doc->setFileName(TKVStringUTF8("kept.png"));
  doc->changed = true;
  // The folder "gone" is never made. The save has to fail without creating it and without touching
  // the document's folder, name or changed mark.
  EXPECT_FALSE(run_stream(Parsed("save_as \"" + At("gone/new.png") + "\" type 0 flags 0"), kHandlerPlayBack));
  EXPECT_EQ(doc->getPathPOSIX().ToUTF8(), folder_ + "/");
  EXPECT_EQ(doc->getFileName().ToUTF8(), "kept.png");
  EXPECT_TRUE(doc->changed);
  EXPECT_FALSE(fs::exists(At("gone")));
}

// Answers every alert with one item and counts them.
class AnsweringPresenter : public AlertPresenter {
 public:
  explicit AnsweringPresenter(short answer) : answer_(answer) {}
  bool hasTemplate(short) const override { return true; }
  short show(AlertKind, short id, const AlertTexts&) override {
    shown.push_back(id);
    return answer_;
  }
  void beep() override {}
  std::vector<short> shown;

 private:
  short answer_;
};

// A missing file gives an empty string, since reading from a stream that did not open ends at
// once.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(FileTokensTest, SaveAsEpsLinesParseClampedAndPrintBack) {
  struct Case {
    const char* line;
    // In the first case 8 + 8 for the padded path + four words of 2 bytes = 24, and -3 is stored
    // as 0xFF 0xFD. In the second, 40000 becomes 0x7FFF and -40000 becomes 0x8001, which is -32767
    // and not -32768; the printed line shows the held values.
    Bytes bytes;
    const char* printed;
  } const cases[] = {
      {"save_as_eps \"/a.eps\" type 5 flags 2 flags2 65 spot_type -3",
       {0, 171, 0, 0, 0, 0, 0, 24, 6, '/', 'a', '.', 'e', 'p', 's', 0, 0, 5, 0, 2, 0, 65, 0xFF, 0xFD},
       "save_as_eps \"/a.eps\" type 5 flags 2 flags2 65 spot_type -3\n"},
      // Values beyond a word are held to ±32767; an even-length name field has no pad byte.
      {"save_as_eps \"/ab\" type 40000 flags -40000 flags2 0 spot_type 32767",
       {0, 171, 0, 0, 0, 0, 0, 20, 3, '/', 'a', 'b', 0x7F, 0xFF, 0x80, 0x01, 0, 0, 0x7F, 0xFF},
       "save_as_eps \"/ab\" type 32767 flags -32767 flags2 0 spot_type 32767\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(print_stream(bytes), c.printed);
  }
  for (const char* bad :
       {"save_as_eps \"/a\" type 1 flags 0 flags2 0", "save_as_eps type 1 flags 0 flags2 0 spot_type 0",
        "save_as_eps \"/a\" type 1 flags 0 flags2 0 spot_type 0 more"})
    EXPECT_TRUE(Parsed(bad).empty()) << bad;
}

// In the script list: the path with its padded size, then the four words, each where it lies.
TEST_F(FileTokensTest, ASaveAsEpsStepListsItsPathAndFourValues) {
  ScriptListRows listed;
  auto const& rows = ScriptListRows::rows();
  ASSERT_TRUE(ScriptListRows::describe(
      proc_save_as_eps, Parsed("save_as_eps \"/a.eps\" type 5 flags 2 flags2 65 spot_type -3")));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].kind, kSlPascalString);
  EXPECT_EQ(rows[0].offset, 8);
  EXPECT_EQ(rows[0].size, 8);
  for (std::size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(rows[i].kind, kSlShort) << i;
    // Header and padded path take 8 + 8 bytes, so the words lie at 16, 18, 20 and 22.
    EXPECT_EQ(rows[i].offset, std::int32_t(16 + 2 * (i - 1))) << i;
  }
  EXPECT_FALSE(ScriptListRows::describe(proc_save_as_eps, Bytes{0, 171, 0, 0, 0, 0, 0, 12, 9, '/', 'a', 'b'}))
      << "a path longer than the step";
}

TEST_F(FileTokensTest, PlayingSaveAsEpsWritesTheDocumentThereWithTheRecordedOptions) {
  // Playback writes the token's options into these globals, so they are restored when the test
  // ends.
  ScopedRestore<bool> hex{eps_hex_data}, pageSetup{eps_use_page_setup}, angles{eps_no_angles};
  ScopedRestore<std::int16_t> spot{eps_spot_type};
  ASSERT_TRUE(riff_init());  // the writer's coder
  canvas::main_buffer = doc;
  if (!doc->file_type) doc->file_type = new TsryFileType;  // as every document's
  doc->changed = true;
  const std::string line = "save_as_eps \"" + At("out.png") + "\" type " + std::to_string(kSavePng) +
                           " flags 0 flags2 65 spot_type 2";
  EXPECT_TRUE(run_stream(Parsed(line), kHandlerPlayBack));
  // A PNG file starts with one non-text byte and then the letters PNG, hence the offset of 1.
  EXPECT_EQ(Contents(At("out.png")).substr(1, 3), "PNG") << "written in the recorded type";
  EXPECT_EQ(doc->getFileName().ToUTF8(), "out.png");
  EXPECT_EQ(doc->getPathPOSIX().ToUTF8(), folder_ + "/");
  EXPECT_EQ(document_save_type(doc), kSavePng);
  EXPECT_FALSE(doc->changed);
  EXPECT_TRUE(eps_hex_data);
  EXPECT_TRUE(eps_use_page_setup);
  EXPECT_FALSE(eps_no_angles);
  EXPECT_EQ(eps_spot_type, 2);
  // 65 is 64 + 1. Playback spreads the value over the separate options, and putting them together
  // again must give the same number.
  EXPECT_EQ(eps_option_bits(), 65);
  EXPECT_TRUE(eps_do_dialog) << "the dialog is on again after the save";

  // Without a document nothing is written and playback goes on.
  canvas::main_buffer = nullptr;
  EXPECT_TRUE(run_stream(Parsed("save_as_eps \"" + At("none.png") + "\" type 3 flags 0 flags2 0 spot_type 0"),
                         kHandlerPlayBack));
  EXPECT_FALSE(fs::exists(At("none.png")));
  canvas::main_buffer = doc;
}

// A folder that is not there, or a file that is and that nobody agrees to replace, fails the
// token; the file and the document stay as they were.
TEST_F(FileTokensTest, SaveAsEpsRefusesAMissingFolderAndAnUnconfirmedReplace) {
  const bool wasQuiet = NoAlerts();
  ASSERT_TRUE(riff_init());
  canvas::main_buffer = doc;
  doc->setPathPOSIX(TKVStringUTF8(folder_ + "/"));
  doc->setFileName(TKVStringUTF8("kept.png"));
  // The known text shows afterwards whether the file was replaced.
  std::ofstream(At("there.png")) << "old";
  struct Case {
    const char* what;
    const char* name;
    bool unattended;
    short answer;  // 0: no alert expected
    bool saved;
  } const cases[] = {
      {"a folder that is gone", "gone/new.png", false, 0, false},
      {"unattended, nobody confirms", "there.png", true, 0, false},
      {"the user declines", "there.png", false, 2, false},
      {"the user agrees", "there.png", false, 1, true},
  };
  // The agreeing case has to stay last: it overwrites there.png and renames the document, while
  // the cases before it expect "old" and "kept.png".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnsweringPresenter presenter(c.answer);
    SetAlertPresenter(&presenter);
    SetNoAlerts(c.unattended);
    const bool played = run_stream(Parsed("save_as_eps \"" + At(c.name) + "\" type " +
                                          std::to_string(kSavePng) + " flags 0 flags2 0 spot_type 0"),
                                   kHandlerPlayBack);
    // Both settings are put back before the checks, and the presenter must be unset in any case
    // because it lives only for this round of the loop.
    SetNoAlerts(wasQuiet);
    SetAlertPresenter(nullptr);
    EXPECT_EQ(played, c.saved);
    // Unattended, the token fails without an alert at all; attended, exactly one is shown, and its
    // answer decides.
    EXPECT_EQ(presenter.shown.size(), c.answer ? 1u : 0u);
    EXPECT_EQ(doc->getFileName().ToUTF8(), c.saved ? "there.png" : "kept.png");
    EXPECT_EQ(Contents(At("there.png")) == "old", !c.saved);
    EXPECT_FALSE(fs::exists(At("gone")));
  }
}

TEST_F(FileTokensTest, CloneOpenSwitchesTheSourceAndRecordsTheDocumentOpened) {
  // The clone handlers are set up before the recording is opened, and only clone_open lines are
  // parsed after this.
  ASSERT_TRUE(initialize_scripts(clone_script_handlers()));
  canvas* const source = canvas::main_buffer;
  ASSERT_NE(source, nullptr);
  SessionChannelPtr recording = open_memory_writer(true);
  const TKVStringUTF8 file(At("dot.png"));
  EXPECT_TRUE(clone_open(&file, true));
  EXPECT_EQ(clone_source, source);
  ASSERT_EQ(windows_.size(), 1u);
  EXPECT_EQ(canvas::main_buffer, windows_[0]);
  // Only the file's name is recorded, not its folder; playback looks the name up in the folder
  // again.
  EXPECT_EQ(picturetest::bytes_of(*recording), Bytes(Parsed("clone_open \"dot.png\"")));
  // Nothing opened: the source has switched all the same, and nothing is recorded.
  canvas::main_buffer = source;
  // Cleared so that the check below proves the second call set the source itself and did not just
  // leave the earlier value.
  clone_source = nullptr;
  SessionChannelPtr second = open_memory_writer(true);
  const TKVStringUTF8 gone(At("gone.png"));
  EXPECT_FALSE(clone_open(&gone, true));
  EXPECT_EQ(clone_source, source);
  EXPECT_TRUE(picturetest::bytes_of(*second).empty());
}

TEST_F(FileTokensTest, PlayingCloneOpenReadsTheNamedFileOfTheContentsFolderOnly) {
  ASSERT_TRUE(initialize_scripts(clone_script_handlers()));
  EXPECT_TRUE(run_stream(Parsed("clone_open \"dot.png\""), kHandlerPlayBack));
  EXPECT_EQ(windows_.size(), 1u);
  struct Case {
    const char* name;
    bool taken;
  } const cases[] = {{"dot.png", true}, {"", false},           {".", false},
                     {"..", false},     {"../dot.png", false}, {"/etc/passwd", false}};
  for (const Case& c : cases) {
    const std::string name = c.name;
    // The name is passed as a length byte followed by its characters, without a closing zero, so
    // at most 255 characters fit.
    unsigned char pname[256] = {static_cast<unsigned char>(name.size())};
    std::copy(name.begin(), name.end(), pname + 1);
    FSRef file;
    // Only a plain name within the folder is taken. An empty name, the dot names, a way up through
    // ".." and an absolute path are refused.
    EXPECT_EQ(make_local_FSRef(&file, pname), c.taken) << c.name;
    if (c.taken) {
      EXPECT_EQ(file.path, At(c.name));
    }
  }
}

TEST_F(FileTokensTest, OpenRecentOpensItsEntryAndMarksItWhileOpening) {
  ScopedRestore<RecentDocumentsRecord> list{global_recent_documents};
  global_recent_documents = RecentDocumentsRecord{};
  // Entries count from 0, so with two of them 2 and -1 both lie outside the list.
  global_recent_documents.count = 2;
  global_recent_documents.paths[0] = TKVStringUTF8(At("gone.png"));
  global_recent_documents.paths[1] = TKVStringUTF8(At("dot.png"));
  EXPECT_TRUE(open_recent_document(1));
  EXPECT_EQ(windows_.size(), 1u);
  EXPECT_FALSE(open_recent_document(0));
  EXPECT_FALSE(open_recent_document(2));
  EXPECT_FALSE(open_recent_document(-1));
  // The missing file's entry is dropped while it is marked as entry 0, and the two calls outside
  // the list add no line. Afterwards the mark is back at -1, meaning no entry is being opened.
  EXPECT_EQ(recent_, (std::vector<std::string>{At("dot.png") + " while opening entry 1", "dropped 0"}));
  EXPECT_EQ(current_recent_document, -1);
}

TEST_F(FileTokensTest, IterativeSaveKeepsOnlyTheNewestNumberedFileInTheRecentList) {
  namespace fw = Vonti::Tessary::Framework;
  ScopedRestore<fw::FrameworkHostHooks> host{fw::framework_host_hooks()};
  // Only the user preferences get a file name, in the scratch folder; for other types the empty
  // name makes the function return false. The hooks are in place before the data sources are
  // initialized.
  fw::framework_host_hooks() = {
      .user_folder = [] { return *g_folder; },
      .default_file_name =
          [](std::string& out, short type) {
            out = type == kContentUserPrefs ? "UserPrefs.xml" : "";
            return !out.empty();
          },
  };
  ScopedRestore<RecentDocumentsRecord> list{global_recent_documents};
  ASSERT_TRUE(riff_init());  // the writer's coder
  reset_recent_documents_state();
  fw::DataSourceRegistry::instance().initialize();
  // This local hides the fixture's member of the same name.
  canvas* const doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  doc->setPathPOSIX(TKVStringUTF8(folder_ + "/"));
  doc->setFileName(TKVStringUTF8("Study.png"));
  set_document_save_type(doc, kSavePng);
  doc->has_been_saved = 1;
  add_file_to_recent_documents_list(TKVStringUTF8(At("Other.png")), L"Other.png", false);
  // The newest entry goes to the front, so Study.png is entry 0 and Other.png entry 1 when the
  // saves begin.
  add_file_to_recent_documents_list(TKVStringUTF8(At("Study.png")), L"Study.png", false);
  for (const char* written : {"Study_001.png", "Study_002.png"}) {
    SCOPED_TRACE(written);
    doc->changed = true;
    // The second round starts from the name the first one gave, so Study_001.png leads to
    // Study_002.png. Each save takes the place of its predecessor in the list: the count stays 2
    // and Other.png stays second.
    CMDIterativeSave(CMDParams(0, 0, true));
    EXPECT_TRUE(fs::exists(At(written)));
    ASSERT_EQ(global_recent_documents.count, 2);
    EXPECT_EQ(TKVStringUTF8(global_recent_documents.paths[0]).ToUTF8(), At(written));
    EXPECT_EQ(TKVStringUTF8(global_recent_documents.titles[0]).ToUTF8(), written);
    EXPECT_EQ(TKVStringUTF8(global_recent_documents.paths[1]).ToUTF8(), At("Other.png"));
  }
  fw::DataSourceRegistry::instance().finalize();
  // Reset again at the end, so that later tests don't inherit this list.
  reset_recent_documents_state();
}

}  // namespace
