// The script data file: its new layout, scripts and their slots, pages and thumbnails, and the
// files it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScopedRestore.h"
#include "ScratchFolder.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/ScriptErrors.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Checks the script file code from two sides: through raw bytes, read and patched with the
// big-endian helpers, and through the recording and reading calls. The fixture creates a fresh
// file in a scratch folder before each test but does not open it, so a test can damage the bytes
// first and open the file afterwards. open_current() also makes the file the session file, which
// record() and read_back() depend on. Errors collect in the recording host, where tests compare
// them or clear them between cases.
std::uint16_t be16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}
// The high bytes are widened before the shift, because a byte of 0x80 or more promoted to int and
// shifted by 24 would not fit a signed int.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
         b[at + 3];
}
// Overwrites two bytes in place and never grows the vector, so at + 1 must already lie inside it.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}
// The highest byte goes first: 60000 is 0x0000EA60 and is stored as 00 00 EA 60.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Builds a length byte followed by the text in a buffer of 256 bytes, zero filled behind it. The
// text may have at most 255 bytes, since neither the length byte nor the buffer has room for more.
std::vector<std::uint8_t> pstring(const std::string& s) {
  std::vector<std::uint8_t> p(256, 0);
  p[0] = static_cast<std::uint8_t>(s.size());
  std::memcpy(p.data() + 1, s.data(), s.size());
  return p;
}

// Makes bytes a test can compute again instead of keeping. Since 7 is odd, i * 7 runs through all
// 256 byte values before repeating, and the xor with i >> 8 makes neighbouring runs of 256 bytes
// differ.
std::vector<std::uint8_t> pattern(std::size_t n, unsigned seed) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) ^ (i >> 8));
  return bytes;
}

// Members are destroyed in reverse order and only after TearDown, so the files are closed by the
// time the scratch folder goes.
class ScriptDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.file("Scripts.jsd");
    ASSERT_TRUE(create_script_file(path));
  }
  // Sessions end before the files they may still be using are closed. The loop relies on each
  // close taking its file out of script_files(); otherwise it would not end.
  void TearDown() override {
    kill_all_sessions();
    while (!script_files().empty()) close_script_file(script_files().back());
  }

  // Returns null when the open is refused, so callers assert on the result before they record
  // anything.
  scr_file* open_current() {
    scr_file* file = open_script_file(path, kScriptFileReadWrite);
    SetSessionScriptFile(file);
    return file;
  }

  // Records `bytes` as a new script named `name`; its header index.
  short record(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    session_channel* channel = token_start(kStorageScriptFile, kPurposeScript);
    EXPECT_NE(channel, nullptr);
    // gtest's fatal assertions only work in functions returning void, so the helper records a
    // failure above and returns -1 itself.
    if (!channel) return -1;
    token_put_inner(channel, bytes.data(), static_cast<std::int32_t>(bytes.size()), kValueBytes);
    // The index is read through the channel, so it has to be fetched before the channel is
    // deleted; naming the script afterwards needs only the index.
    const short index = static_cast<ScriptFileSession*>(channel->script_file)->header_index();
    token_end(channel);
    delete channel;
    set_script_name(GetSessionScriptFile(), index, pstring(name).data());
    return index;
  }

  // Reads the first `count` bytes of the script through a session of its own. If the session
  // cannot be opened, the test is marked failed and `count` zero bytes come back.
  std::vector<std::uint8_t> read_back(short index, std::size_t count) {
    unsigned char name[256];
    session_channel* channel = session_init(kStorageScriptFile, index, 1, name);
    EXPECT_NE(channel, nullptr);
    std::vector<std::uint8_t> out(count);
    if (channel) {
      EXPECT_EQ(session_get_bytes(channel, out.data(), static_cast<std::int32_t>(count), kValueBytes),
                kReadOk);
      session_term(channel);
      delete channel;
    }
    return out;
  }

  RecordingHost host;
  ScopedRestore<ScriptingState> state{scripting_state()};
  ScratchFolder folder;
  std::string path;
};

TEST_F(ScriptDataFileTest, NewFileHasTheDocumentedLayout) {
  const auto bytes = file_bytes(path);
  ASSERT_EQ(bytes.size(), 65536u);
  struct Field {
    std::size_t at;
    int width;
    std::uint32_t value;
  };
  // The areas follow one another: 796 script places of 52 bytes run from 30 to 41422, and 3980 map
  // entries of 4 bytes run from there to 57342. The bitmap starts at 57344, which leaves it 8192
  // bytes. The last three rows sample the free chain: an entry holds the file offset of the next
  // one, and 0 ends the chain.
  const Field fields[] = {{0, 2, 0},
                          {2, 2, 796},
                          {4, 2, 3980},
                          {6, 2, 1},
                          {8, 2, 1},
                          {10, 4, 30},
                          {14, 4, 41422},
                          {18, 4, 57344},
                          {22, 4, 41422},
                          {26, 4, 0},
                          {41422, 2, 41426},
                          {41422 + 4 * 3978, 2, 41422 + 4 * 3979},
                          {41422 + 4 * 3979, 2, 0}};
  for (const Field& f : fields)
    EXPECT_EQ(f.width == 2 ? be16(bytes, f.at) : be32(bytes, f.at), f.value) << "offset " << f.at;
  // The lowest bit of the first bitmap byte stands for page 0, the page that holds the header
  // block itself.
  EXPECT_EQ(bytes[57344], 0x01) << "page 0 is marked in use";
  EXPECT_EQ(bytes[57345], 0x00);

  scr_file* file = open_current();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(get_number_scripts(file), 0);
  EXPECT_TRUE(consistency_check(file));
  EXPECT_TRUE(is_script_data_file(path));
  EXPECT_TRUE(host.scriptingErrors().empty());
}

TEST_F(ScriptDataFileTest, RecordingsReadBackAcrossPages) {
  ASSERT_NE(open_current(), nullptr);
  // The sizes sit around the page size of 65536: well inside one page, exactly one page, one byte
  // into a second, and 200000 = 3 * 65536 + 3392, which needs four pages.
  for (std::size_t size : {std::size_t{10}, std::size_t{65536}, std::size_t{65537}, std::size_t{200000}}) {
    const auto bytes = pattern(size, static_cast<unsigned>(size));
    const short index = record(bytes, "size " + std::to_string(size));
    ASSERT_GE(index, 0);
    EXPECT_EQ(get_script_size(GetSessionScriptFile(), index), size);
    EXPECT_EQ(read_back(index, size), bytes) << size;
  }
  EXPECT_TRUE(host.scriptingErrors().empty());
  // Closed and opened again, the scripts are all there.
  ASSERT_TRUE(close_script_file(GetSessionScriptFile()));
  scr_file* file = open_current();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(get_number_scripts(file), 4);
  // Recording into a fresh file hands out slots 0 to 3 in order, so slot 3 is the largest script,
  // and its seed was its size.
  EXPECT_EQ(read_back(3, 200000), pattern(200000, 200000));
}

TEST_F(ScriptDataFileTest, AFullPageIsOnePageAndItsEndIsReachable) {
  scr_file* file = open_current();
  ASSERT_NE(file, nullptr);
  const short index = record(pattern(65536, 1), "full");
  EXPECT_EQ(script_page_count(file), 2) << "the header page and one data page";
  unsigned char name[256];
  session_channel* channel = session_init(kStorageScriptFile, index, 1, name);
  ASSERT_NE(channel, nullptr);
  // The offset just behind the last byte is a valid position; reading there gives kReadEnd and
  // logs no error, as the error list compared below shows.
  EXPECT_TRUE(session_address(channel, 65536));
  EXPECT_EQ(get_session_offset(channel), 65536);
  EXPECT_EQ(session_get_bytes(channel, nullptr, 1, kValueBytes), kReadEnd);
  EXPECT_TRUE(session_address(channel, 65535));
  std::uint8_t last = 0;
  EXPECT_EQ(session_get_bytes(channel, &last, 1, kValueBytes), kReadOk);
  EXPECT_EQ(last, pattern(65536, 1)[65535]);
  // A reader cannot go past the end: error 15.
  EXPECT_FALSE(session_address(channel, 65537));
  EXPECT_EQ(host.scriptingErrors(), std::vector<short>{kScriptErrorReadPastEnd});
  session_term(channel);
  delete channel;
}

TEST_F(ScriptDataFileTest, DeletedSlotsAreSkippedAndReused) {
  scr_file* file = open_current();
  ASSERT_NE(file, nullptr);
  for (const char* name : {"one", "two", "three"}) record(pattern(100, 3), name);
  // Deleting from the middle leaves slots 0 and 2 occupied. The number of scripts drops to 2 while
  // the slots in use stay at 3, because slot 2 still has to be reachable.
  delete_script(file, 1);
  EXPECT_EQ(get_number_scripts(file), 2);
  // Positions count only live scripts, so position 1 is the second live script and lies in slot 2.
  // The name lookup below also answers with slots, not positions.
  EXPECT_EQ(get_scriptid_ind(file, 1), 2);
  EXPECT_EQ(script_slots_in_use(file), 3);
  EXPECT_EQ(lookup_named_script(file, pstring("three").data()), 2);
  EXPECT_EQ(lookup_named_script(file, pstring("two").data()), -1);
  EXPECT_EQ(record(pattern(10, 4), "four"), 1) << "the free slot is taken first";

  // Deleting the last scripts shrinks the slots in use past every free slot at the end.
  delete_script(file, 1);
  // Slot 1 is already free, so removing slot 2 takes the count from 3 down to 1 and not just to 2.
  delete_script(file, 2);
  EXPECT_EQ(script_slots_in_use(file), 1);
  // Their pages are free again: the next recording takes the lowest one.
  const std::uint16_t pages = script_page_count(file);
  record(pattern(10, 5), "five");
  EXPECT_EQ(script_page_count(file), pages);
}

TEST_F(ScriptDataFileTest, ThumbnailsShareAPageThreeAtATime) {
  scr_file* file = open_current();
  ASSERT_NE(file, nullptr);
  std::vector<short> scripts;
  for (int i = 0; i < 5; ++i) scripts.push_back(record(pattern(10, 6), "s" + std::to_string(i)));
  auto thumbnail = blank_thumbnail();
  std::vector<std::uint16_t> pageCounts;
  for (int i = 0; i < 4; ++i) {
    // The loop number is stamped into the image so that the copies differ and loading one can show
    // whether it came from the right slot. It is written and read in the machine's own byte order,
    // as plain bytes.
    std::memcpy(thumbnail.data() + 8, &i, sizeof i);
    ASSERT_TRUE(add_script_thumbnail(file, scripts[static_cast<std::size_t>(i)], thumbnail));
    pageCounts.push_back(script_page_count(file));
  }
  // Five script pages and the header: the first thumbnail takes page 6, the fourth page 7.
  EXPECT_EQ(pageCounts, (std::vector<std::uint16_t>{7, 7, 7, 8}));
  std::vector<std::uint8_t> loaded;
  ASSERT_TRUE(load_script_thumbnail(file, scripts[2], loaded));
  int first = -1;
  std::memcpy(&first, loaded.data() + 8, sizeof first);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(loaded.size(), kThumbnailSize);

  dsf_script_header h;
  get_script_header(file, scripts[1], &h);
  // The slot has to be noted while the script still exists, for comparison with the slot given out
  // after the deletion.
  const std::uint32_t freedSlot = h.thumbnail;
  delete_script(file, scripts[1]);
  ASSERT_TRUE(add_script_thumbnail(file, scripts[4], thumbnail));
  get_script_header(file, scripts[4], &h);
  EXPECT_EQ(h.thumbnail, freedSlot) << "a deleted script's slot is reused first";
  EXPECT_EQ(script_page_count(file), 8);
}

TEST_F(ScriptDataFileTest, NamesAreCutToThirtyOneCharacters) {
  scr_file* file = open_current();
  ASSERT_NE(file, nullptr);
  // pstring() stores a length byte of 40 here, so both the length and the text that come back must
  // have been cut.
  const short index = record(pattern(4, 7), std::string(40, 'n'));
  unsigned char name[256] = {};
  get_script_name(file, index, name);
  EXPECT_EQ(name[0], 31);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), 31), std::string(31, 'n'));
}

TEST_F(ScriptDataFileTest, BadIndexesAreRefusedWithError12) {
  scr_file* file = open_current();
  ASSERT_NE(file, nullptr);
  record(pattern(4, 8), "only");
  // The limit is the slots in use, not the capacity: with one script in slot 0, index 1 is just
  // past the end, and 795 is refused although the file has 796 places.
  for (short index : {short{-1}, short{1}, short{795}}) {
    host.scriptingErrors().clear();
    dsf_script_header h;
    EXPECT_FALSE(get_script_header(file, index, &h)) << index;
    EXPECT_EQ(host.scriptingErrors(), std::vector<short>{kScriptErrorBadScriptIndex}) << index;
  }
}

// Damaged files: each is refused with its own error and left exactly as it was.
TEST_F(ScriptDataFileTest, DamagedFilesAreRefusedAndLeftAlone) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; their auto&
    // parameter is deduced from this signature.
    void (*damage)(std::vector<std::uint8_t>&);
    short error;
  };
  // Most values break one limit narrowly. 797 scripts exceed 796 places, and 3981 map entries
  // would end at 41422 + 4 * 3981 = 57346, two bytes into the bitmap. A bitmap at 57343 would
  // still clear the map, yet it is refused because it is not where it has to be.
  const Case cases[] = {
      {"101 header units", [](auto& b) { put16(b, 6, 101); }, kScriptErrorHeaderBlockTooLarge},
      {"header block larger than the file", [](auto& b) { put16(b, 6, 2); }, kScriptErrorHeaderReadFailed},
      {"cut inside the header", [](auto& b) { b.resize(20); }, kScriptErrorHeaderReadFailed},
      {"cut inside the header block", [](auto& b) { b.resize(40000); }, kScriptErrorHeaderReadFailed},
      {"no script places", [](auto& b) { put16(b, 2, 0); }, kScriptErrorBadCapacity},
      {"too many script places", [](auto& b) { put16(b, 2, 1024); }, kScriptErrorBadCapacity},
      {"script headers outside the block", [](auto& b) { put32(b, 10, 60000); }, kScriptErrorBadCapacity},
      {"more scripts in use than places", [](auto& b) { put16(b, 0, 797); }, kScriptErrorBadSlotsInUse},
      {"no map entries", [](auto& b) { put16(b, 4, 0); }, kScriptErrorBadMapSize},
      {"too many map entries", [](auto& b) { put16(b, 4, 3981); }, kScriptErrorBadMapSize},
      {"map over the script headers", [](auto& b) { put32(b, 14, 100); }, kScriptErrorBadMapSize},
      {"free entry outside the map", [](auto& b) { put32(b, 22, 7); }, kScriptErrorBadMapSize},
      {"bitmap elsewhere", [](auto& b) { put32(b, 18, 57343); }, kScriptErrorBadBitmapOffset},
  };
  const auto fresh = file_bytes(path);
  for (const Case& c : cases) {
    // Starting again from the fresh bytes keeps the damages from adding up, so one error per case
    // can be expected.
    auto damaged = fresh;
    c.damage(damaged);
    write_file_bytes(path, damaged);
    host.scriptingErrors().clear();
    // The file is opened for writing, so the byte comparison below would notice a repair or a
    // partial write made before the refusal.
    EXPECT_EQ(open_script_file(path, kScriptFileReadWrite), nullptr) << c.name;
    EXPECT_EQ(host.scriptingErrors(), std::vector<short>{c.error}) << c.name;
    EXPECT_EQ(file_bytes(path), damaged) << c.name;
    EXPECT_TRUE(script_files().empty()) << c.name;
  }
}

TEST_F(ScriptDataFileTest, RecognisedByItsHeaderAlone) {
  const std::string other = folder.file("notes.txt");
  // 70000 bytes are more than a fresh script file has, so this one is turned down for its content
  // and the empty one for lack of a header.
  write_file_bytes(other, std::vector<std::uint8_t>(70000, 'x'));
  EXPECT_FALSE(is_script_data_file(other));
  write_file_bytes(other, {});
  EXPECT_FALSE(is_script_data_file(other));
  EXPECT_TRUE(is_script_data_file(path));
}

// A page that cannot be written ends the recording with the alert that says so; the script
// keeps only what reached the file.
TEST_F(ScriptDataFileTest, AFailedPageWriteEndsTheRecordingEarly) {
  scr_file* file = open_script_file(path, kScriptFileRead);  // writes to it fail
  ASSERT_NE(file, nullptr);
  SetSessionScriptFile(file);
  session_channel* channel = token_start(kStorageScriptFile, kPurposeScript);
  ASSERT_NE(channel, nullptr);
  const auto bytes = pattern(70000, 9);
  token_put_inner(channel, bytes.data(), 70000, kValueBytes);
  // Data put after the failure must not raise the alert a second time, which is why exactly one is
  // counted at the end. Counting leaves room for other errors in the list.
  token_put_inner(channel, bytes.data(), 10, kValueBytes);
  const short index = static_cast<ScriptFileSession*>(channel->script_file)->header_index();
  token_end(channel);
  delete channel;
  EXPECT_EQ(get_script_size(file, index), 0u);
  EXPECT_EQ(std::count(host.scriptingErrors().begin(), host.scriptingErrors().end(),
                       kScriptErrorRecordingStoppedEarly),
            1);
}

// With no map entry left (error 13) the recording stops with the alert; the pages stored before
// are kept and read back whole.
TEST_F(ScriptDataFileTest, NoMapEntryLeftEndsTheRecordingEarly) {
  auto bytes = file_bytes(path);
  // The chain starts with the entry at 41422, and a next offset of 0 makes that entry the last one
  // as well.
  put16(bytes, 41422, 0);  // the free chain holds one entry
  write_file_bytes(path, bytes);
  scr_file* file = open_current();
  ASSERT_NE(file, nullptr);
  session_channel* channel = token_start(kStorageScriptFile, kPurposeScript);
  ASSERT_NE(channel, nullptr);
  // 100000 bytes need two pages, 65536 + 34464. The first takes the only map entry, so the second
  // finds none and its bytes are dropped.
  const auto data = pattern(100000, 10);
  token_put_inner(channel, data.data(), 100000, kValueBytes);
  const short index = static_cast<ScriptFileSession*>(channel->script_file)->header_index();
  token_end(channel);
  delete channel;
  EXPECT_EQ(host.scriptingErrors(),
            (std::vector<short>{kScriptErrorNoMapEntry, kScriptErrorRecordingStoppedEarly}));
  EXPECT_EQ(get_script_size(file, index), 65536u);
  host.scriptingErrors().clear();
  EXPECT_EQ(read_back(index, 65536), std::vector<std::uint8_t>(data.begin(), data.begin() + 65536));
  // Ending the recording clears the mark even though the recording was cut short, so the script
  // counts as finished.
  EXPECT_EQ(get_script_flags(file, index) & kScriptBeingRecorded, 0);
}

}  // namespace
