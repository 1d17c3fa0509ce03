// Nozzles: the note a nozzle document describes its grid with (read in any case, the grid checked
// against the picture), loading a nozzle document from the image hoses' folder or the open
// dialog, and the documents that are refused with an alert, leaving no nozzle loaded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MaterialAlerts.h"
#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "documents/DocumentsHooks.h"
#include "documents/riff/RiffStream.h"
#include "documents/riff/RiffWrite.h"
#include "documents/files/SavedSFState.h"
#include "kvcore/files/KVByteStreams.h"
#include "materials/patterns/NozzleLoad.h"
#include "materials/patterns/NozzleTokens.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/LayerCombineSetup.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/backends/HeadlessBackend.h"
#include "raster/RIP.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"

namespace {

namespace fs = std::filesystem;

// Builds small pictures in memory, writes them out as RIFF documents with a note, and loads them
// as nozzles by recorded name, through a scripted open dialog or from a script token. The results
// are read from the global nozzle_state, and the alerts from lists that the fixture's hooks fill.
// The note parser is also tested alone, with no document. This environment starts the raster,
// compositing and RIFF code once, before the first test, since the fixture's documents are made
// and written with them.
class NozzleEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
    ASSERT_TRUE(riff_init());
  }
};
// Registered while statics are initialised, so it is in place before the tests run. The variable
// only makes the call happen; the test framework owns the object and deletes it.
auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new NozzleEnvironment);

// The layout fields count only where `nozzle` is true; the zeros of refused notes are never
// compared. For the first note, a picture 120 wide holds 120 / 30 = 4 columns and 120 high holds
// 120 / 40 = 3 rows, just enough for its 12 items.
struct NoteCase {
  const char* note;
  int height, width;  // of the picture
  bool nozzle;
  int index_rank, rank1, rank2, rank3, cols, rows, item_height, item_width;
};

// Worked cases: case does not matter, three ranks, blanks anywhere between words, and the notes
// that describe no nozzle (the grid too small, a size or a count below 1, text left over).
const NoteCase kNotes[] = {
    {"Image Hose 12 Items (Height 40, Width 30)", 120, 120, true, 1, 12, 1, 1, 4, 3, 40, 30},
    {"image hose 4 by 3 items (height 40, width 30)", 120, 90, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hose 4 by 3 items (height 40, width 30)", 160, 90, true, 2, 4, 3, 1, 3, 4, 40, 30},
    {"IMAGE HOSE 2 BY 3 BY 2 ITEMS (HEIGHT 10, WIDTH 10)", 40, 30, true, 3, 2, 3, 2, 3, 4, 10, 10},
    {"  image\those 3 items(height 10 ,width 10)  ", 10, 30, true, 1, 3, 1, 1, 3, 1, 10, 10},
    {"image hose 1 items (height 10, width 10)", 12, 19, true, 1, 1, 1, 1, 1, 1, 10, 10},
    {"image hose 1 items (height 10, width 10)", 9, 30, false, 0, 0, 0, 0, 0, 0, 0,
     0},  // no whole row of items
    {"image hose 3 items (height 0, width 10)", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hose 3 items (height 10, width 0)", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hose -3 items (height 10, width 10)", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hose 3 by 0 items (height 10, width 10)", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hose 3 items (height 10, width 10) more", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hose 3 items (height 10, width 10", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hose 3 items height 10, width 10)", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hose by 3 items (height 10, width 10)", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hose 1 by 1 by 1 by 1 items (height 10, width 10)", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"image hoses 3 items (height 10, width 10)", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
    {"", 10, 30, false, 0, 0, 0, 0, 0, 0, 0, 0},
};

TEST(NozzleNote, EachNoteGivesItsLayoutOrNone) {
  for (const NoteCase& c : kNotes) {
    SCOPED_TRACE(c.note);
    NozzleState state;
    state.item_width = 77;  // a failed read leaves the description as it was
    // The parser takes the width before the height, the reverse of the table's order.
    ASSERT_EQ(get_structured_clone_info(c.note, c.width, c.height, state), c.nozzle);
    if (!c.nozzle) {
      EXPECT_EQ(state.item_width, 77);
      // Together with the 77 this shows that a refused note writes nothing, not even part of a
      // layout.
      EXPECT_EQ(state.cols, 0);
      continue;
    }
    EXPECT_EQ(state.index_rank, c.index_rank);
    // Ranks the note does not name come back as 1, so the product of the three is the item count:
    // "4 by 3" gives 4, 3, 1 and 12 items.
    EXPECT_EQ(state.rank_items[0], c.rank1);
    EXPECT_EQ(state.rank_items[1], c.rank2);
    EXPECT_EQ(state.rank_items[2], c.rank3);
    EXPECT_EQ(state.cols, c.cols);
    EXPECT_EQ(state.rows, c.rows);
    EXPECT_EQ(state.item_height, c.item_height);
    EXPECT_EQ(state.item_width, c.item_width);
  }
}

TEST(NozzleNote, TheNoteWrittenForEachRankReadsBack) {
  struct Case {
    uint16_t index_rank, r1, r2, r3;
    const char* note;
  };
  const Case cases[] = {
      {1, 12, 1, 1, "image hose 12 items (height 40, width 30)"},
      {2, 4, 3, 1, "image hose 4 by 3 items (height 40, width 30)"},
      {3, 2, 3, 2, "image hose 2 by 3 by 2 items (height 40, width 30)"},
  };
  for (const Case& c : cases) {
    NozzleState state;
    state.index_rank = c.index_rank;
    state.rank_items[0] = c.r1, state.rank_items[1] = c.r2, state.rank_items[2] = c.r3;
    state.item_height = 40, state.item_width = 30;
    // The text has to match exactly, in lower case and with single blanks, though the parser
    // accepts looser forms.
    EXPECT_EQ(structured_clone_note(state), c.note);
    NozzleState read;
    // The picture has room for 4 x 4 = 16 items, more than the 12 that each of the cases
    // describes.
    ASSERT_TRUE(get_structured_clone_info(c.note, 4 * 30, 4 * 40, read)) << c.note;
    EXPECT_EQ(read.index_rank, c.index_rank);
    EXPECT_EQ(read.rank_items[1], c.r2);
    EXPECT_EQ(read.rank_items[2], c.r3);
  }
}

// Alert ids in the order they came, with -1 standing for a message box, which has text and no id.
// It is a global because the hook functions below are given nothing else to write to.
std::vector<short> g_document_alerts;
void NoteDocumentAlert(short id) { g_document_alerts.push_back(id); }
short NoteDocumentMessage(std::string const&, MessageBoxType) {
  g_document_alerts.push_back(-1);
  return 1;
}

// A scratch folder that is the image hoses' folder, nozzle documents written into it, the open
// dialog answered from a script (no answer cancels it), and the loaded nozzle given back.
class NozzleLoad : public ::testing::Test {
 protected:
  // The fixture's members have already saved the old hooks, folder and nozzle state by the time
  // this runs, so the globals can be overwritten freely here.
  void SetUp() override {
    // The process id keeps test runs that go on side by side out of each other's folder; whatever
    // an earlier run left under the same name is removed first.
    folder_ = ScratchRoot() / ("jot-nozzles-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    resources_ = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc",
                                                              platform::kResPermRead);
    SavedSFState::ImageHose()->path = folder_.string() + "/";
    g_document_alerts.clear();
    picture_hooks().stop_alert = NoteDocumentAlert;
    documents_hooks().message_box = NoteDocumentMessage;
    host_.setAnswersAutomatically(true);
    saved_host_ = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&host_);
  }
  void TearDown() override {
    // This comes first, while nozzle_state still holds the loaded nozzle and its buffers. The
    // saved state is put back only when the members are destroyed, and that would overwrite the
    // pointers.
    ResetSCloneGlobals();
    // The current host must not point at host_ once the fixture is gone.
    platform::DialogHost::setCurrent(saved_host_);
    if (resources_ > 0) platform::ResourceStore::Instance().CloseFile(resources_);
    // With an error code a failed removal is ignored instead of throwing out of the clean-up.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // A native document `height` by `width` whose pixel is its column, with `note` (none: no note).
  std::vector<uint8_t> Document(short height, short width, const std::string& note) {
    canvas* doc = make_picture(height, width, TKVStringUTF8(), 0xFF000000, false);
    EXPECT_NE(doc, nullptr);
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded above and
    // an empty document handed back.
    if (!doc) return {};
    for (short v = 0; v < height; ++v)
      for (short h = 0; h < width; ++h) {
        // The column sits in the low bits under a full top byte: column 47 is stored as
        // 0xFF00002F. A test can so tell from one pixel that the right picture was loaded.
        uint32_t value = 0xFF000000u | uint32_t(h);
        RIP_pb_put(doc->plane(kColourPlane), v, h, 1, &value);
      }
    if (!note.empty()) {
      // A counted string: the length in the first byte, then the text. It holds at most 255
      // characters; the note for six items takes 40.
      unsigned char counted[256] = {};
      counted[0] = static_cast<unsigned char>(note.size());
      std::memcpy(counted + 1, note.data(), note.size());
      doc->AddNote(counted);
    }
    TKVMemoryStream out;
    // A good write answers false, unlike the load functions, which answer true.
    EXPECT_FALSE(write_RIFF(&out, doc, true, false, false));
    doc->Dispose();
    return out.bytes();
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = folder_ / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
  }
  void AnswerOpenWith(const std::string& path) {
    // One call answers one dialog: the path goes into the path field and the choose button is hit.
    host_.script().push(
        platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
  }

  fs::path folder_;
  int16_t resources_ = -1;
  MaterialAlerts alerts_;
  platform::HeadlessBackend backend_{100, 100};
  // Must stay below backend_, which it is built on; members are destroyed in reverse order, so the
  // host goes first.
  platform::DialogHost host_{backend_};
  platform::DialogHost* saved_host_ = nullptr;
  // These four copy the globals when the fixture is built and put them back after TearDown has
  // run.
  ScopedRestore<NozzleState> keep_nozzle_{nozzle_state};
  ScopedRestore<SFDirectory> keep_folder_{*SavedSFState::ImageHose()};
  ScopedRestore<PictureHooks> keep_picture_hooks_{picture_hooks()};
  ScopedRestore<DocumentsHooks> keep_documents_hooks_{documents_hooks()};
};

TEST_F(NozzleLoad, ARecordedLoadReadsTheNozzleFromTheImageHosesFolder) {
  Write("six.rif", Document(40, 60, "image hose 6 items (height 20, width 20)"));
  // A leftover rank, so that the 0 expected below can only come from the load.
  nozzle_state.last_rank[0] = 4;
  ASSERT_TRUE(load_nozzle_playback("six.rif"));
  ASSERT_NE(nozzle_state.nozzle, nullptr);
  // 60 / 20 = 3 columns and 40 / 20 = 2 rows make the six places the note asks for.
  EXPECT_EQ(nozzle_state.cols, 3);
  EXPECT_EQ(nozzle_state.rows, 2);
  EXPECT_EQ(nozzle_state.rank_items[0], 6);
  EXPECT_EQ(nozzle_state.index_rank, 1);
  EXPECT_EQ(nozzle_state.file_name, "six.rif");
  // The row buffers are there for one item; the sequential ranks start again.
  EXPECT_EQ(nozzle_state.buffer_width, 20);
  EXPECT_NE(nozzle_state.buf, nullptr);
  EXPECT_NE(nozzle_state.buf_2, nullptr);
  EXPECT_NE(nozzle_state.buf_3, nullptr);
  EXPECT_EQ(nozzle_state.last_rank[0], 0);
  uint32_t pixel = 0;
  // Row 25, column 47 lies in the third item of the second row. The mask drops the top byte and
  // leaves the column number written by Document.
  RIP_pb_get(nozzle_state.nozzle->plane(kColourPlane), 25, 47, 1, &pixel);
  EXPECT_EQ(pixel & 0xFFFFFFu, 47u);
  EXPECT_TRUE(alerts_.shown.empty());

  ResetSCloneGlobals();
  EXPECT_EQ(nozzle_state.nozzle, nullptr);
  EXPECT_EQ(nozzle_state.buf, nullptr);
  EXPECT_EQ(nozzle_state.cols, 0);
}

TEST_F(NozzleLoad, LoadNozzleTakesTheDocumentChosenInTheOpenDialog) {
  const std::string path =
      Write("grid.rif", Document(30, 20, "image hose 2 by 3 items (height 10, width 10)"));
  // Only one answer is queued, so the second open finds none and counts as cancelled.
  AnswerOpenWith(path);
  ASSERT_TRUE(structured_clone_open());
  ASSERT_NE(nozzle_state.nozzle, nullptr);
  EXPECT_EQ(nozzle_state.index_rank, 2);
  // 20 / 10 = 2 columns and 30 / 10 = 3 rows hold the 2 x 3 items.
  EXPECT_EQ(nozzle_state.cols, 2);
  EXPECT_EQ(nozzle_state.rows, 3);
  // Cancelled, the next one leaves no nozzle at all.
  EXPECT_FALSE(structured_clone_open());
  EXPECT_EQ(nozzle_state.nozzle, nullptr);
  EXPECT_TRUE(alerts_.shown.empty());
}

// A null note means that no file is written for the case; an empty one means a document without a
// note.
struct RefusedCase {
  const char* what;
  const char* name;    // the name played back
  int bytes;           // of the good document kept (-1 all), or
  const char* note;    // the document's note
  short alert;         // the materials' alert
  bool reader_alerts;  // the reader said why it could not read the file
};

// The picture is 40 high and 60 wide, so items of 20 x 20 have six places and nine do not fit,
// while an item 50 high leaves no whole row.
TEST_F(NozzleLoad, DocumentsThatAreNoNozzleAreRefusedAndLeaveNoneLoaded) {
  const RefusedCase cases[] = {
      {"no note", "plain.rif", -1, "", kAlertNotANozzle, false},
      {"a note of too many items", "many.rif", -1, "image hose 9 items (height 20, width 20)",
       kAlertNotANozzle, false},
      {"an item larger than the picture", "large.rif", -1, "image hose 1 items (height 50, width 20)",
       kAlertNotANozzle, false},
      {"a file cut short", "cut.rif", 300, "image hose 6 items (height 20, width 20)", kAlertNozzleNotChosen,
       true},
      {"a file that is missing", "missing.rif", 0, nullptr, kAlertNozzleNotChosen, true},
      {"a name that leaves the folder", "../six.rif", 0, nullptr, kAlertNozzleNotChosen, false},
  };
  // The name that leaves the folder would find a good nozzle there.
  Write("../six.rif", Document(40, 60, "image hose 6 items (height 20, width 20)"));
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Write("good.rif", Document(40, 60, "image hose 6 items (height 20, width 20)"));
    // A good nozzle is loaded again before each case; without it the null checks below would pass
    // even if a refusal left the old nozzle in place.
    ASSERT_TRUE(load_nozzle_playback("good.rif"));
    if (c.note) {
      std::vector<uint8_t> bytes = Document(40, 60, c.note);
      // Keeps the start of a good document and loses the rest, so the reader fails part way.
      if (c.bytes >= 0) bytes.resize(size_t(c.bytes));
      Write(c.name, bytes);
    }
    // Drops anything noted during the good load, so the lists hold only what the refusal raised.
    alerts_.shown.clear();
    g_document_alerts.clear();
    EXPECT_FALSE(load_nozzle_playback(c.name));
    EXPECT_EQ(nozzle_state.nozzle, nullptr);
    EXPECT_EQ(nozzle_state.buf, nullptr);
    EXPECT_EQ(nozzle_state.cols, 0);
    EXPECT_EQ(alerts_.shown, std::vector<short>{c.alert});
    // A missing or cut file makes the reader complain as well. The name that leaves the folder
    // does not, though a good nozzle waits there: it is turned down without a reader's alert.
    EXPECT_EQ(!g_document_alerts.empty(), c.reader_alerts);
  }
  // This file lies beside the scratch folder, so TearDown would not remove it.
  fs::remove(folder_.parent_path() / "six.rif");
}

// The recorded load: its line reads into the token and prints back, and playing it loads the
// nozzle it names from the image hoses' folder.
TEST_F(NozzleLoad, TheLoadNozzleLineReadsPrintsAndPlaysBack) {
  script_handler const handlers[] = {proc_nozzle_load};
  ASSERT_TRUE(initialize_scripts(handlers));
  reset_script_parse_error();
  Write("six.rif", Document(40, 60, "image hose 6 items (height 20, width 20)"));
  std::string line = "load_nozzle \"six.rif\"\r";
  // The handler is given the text after the command word; the cursor points into `line`, which has
  // to outlive the call.
  char* cursor = line.data() + std::strlen("load_nozzle");
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(proc_nozzle_load(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  const auto span = memory_stream_bytes(*writer);
  const std::vector<uint8_t> token(span.begin(), span.end());
  // Token 114, its length, and the name as a counted string.
  const std::vector<uint8_t> expected = {0, 114, 0, 0, 0, 0, 0, 16, 7, 's', 'i', 'x', '.', 'r', 'i', 'f'};
  // The length 16 counts the whole token: 8 bytes of header, 1 for the name's length and 7 for its
  // characters.
  EXPECT_EQ(token, expected);

  // Each run reads the token afresh. The header is taken off first, which leaves the reader at the
  // name, where the handler goes on.
  auto run = [&](short mode) {
    auto reader = open_memory_reader(token);
    token_header header;
    EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    return proc_nozzle_load(mode, reader.get(), &header, nullptr, false);
  };
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  EXPECT_TRUE(run(kHandlerPrintText));
  // Detached before the close, so that script output never points at a closed stream. The text and
  // its size are only sure to be complete after fclose, and the buffer is then ours to free.
  script_output_file() = nullptr;
  std::fclose(out);
  // The line was read with a carriage return at its end and is printed with a newline.
  EXPECT_EQ(std::string(text, size), "load_nozzle \"six.rif\"\n");
  std::free(text);

  EXPECT_TRUE(run(kHandlerPlayBack));
  ASSERT_NE(nozzle_state.nozzle, nullptr);
  EXPECT_EQ(nozzle_state.rank_items[0], 6);
  terminate_scripts();
}

}  // namespace
