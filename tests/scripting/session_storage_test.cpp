// Sessions in each storage: ids of resource-stored sessions, chunks, positions, thumbnails and
// the two header forms of old and new recordings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScopedRestore.h"
#include "ScratchFolder.h"
#include "base/ResourceStore.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

using platform::ResourceStore;

// i * 13 alone repeats every 256 bytes, so all chunks of 65536 bytes would look alike. Adding i >>
// 16 sets them apart: byte 0 is 0, byte 65536 is 1 and byte 131072 is 2, so a read from the wrong
// chunk is noticed.
std::vector<std::uint8_t> pattern(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + (i >> 16));
  return bytes;
}

// Fixture with an empty resource file as the place for chunk sessions. record writes a session and
// returns its id, and has looks for a single resource in that file.
class SessionStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = folder.file("Scripts.rsrc");
    ASSERT_EQ(store().CreateFile(path), 0);
    file = store().OpenFile(path, platform::kResPermReadWrite);
    ASSERT_GE(file, 0);
    // Chunk sessions are stored in the file named here; token_start fails when it is -1.
    scripting_state().session_rsrc_file = file;
  }
  void TearDown() override {
    // Open sessions may still refer to the resource file, so they are ended before it is closed.
    kill_all_sessions();
    store().CloseFile(file);
  }
  static ResourceStore& store() { return ResourceStore::Instance(); }

  // Records `bytes` into a new resource session; its first chunk id.
  std::int16_t record(const std::vector<std::uint8_t>& bytes) {
    session_channel* channel = token_start(kStorageChunks, kPurposeScript);
    EXPECT_NE(channel, nullptr);
    if (!channel) return -1;
    // Writes to the given channel directly, while token_put takes no channel and goes to the one
    // started last.
    token_put_inner(channel, bytes.data(), static_cast<std::int32_t>(bytes.size()), kValueBytes);
    token_end(channel);
    const std::int16_t id = channel->first_chunk_id;
    // token_end finishes the recording but leaves the object to the caller, which is why the id
    // can still be read above.
    delete channel;
    return id;
  }
  bool has(FourCharCode type, std::int16_t id) {
    // The lookup is confined to the test's file, so it is made the current one for the length of
    // this call.
    platform::CurrentResourceFileScope scope(file);
    auto res = store().GetOne(type, id);
    if (res) store().Release(res);
    return res != nullptr;
  }

  RecordingHost host;
  ScopedRestore<ScriptingState> state{scripting_state()};
  ScratchFolder folder;
  std::int16_t file = -1;
};

TEST_F(SessionStorage, IdsFollowTheHighestChunkOfEitherType) {
  // 70000 bytes fill one chunk of 65536 and put 4464 into a second, which takes ids 0 and 1. The
  // next session therefore starts at 2, although the highest first chunk is 0.
  EXPECT_EQ(record(pattern(70000)), 0);
  EXPECT_TRUE(has(kScriptFirstChunk, 0));
  EXPECT_TRUE(has(kScriptChunk, 1));
  EXPECT_EQ(record(pattern(10)), 2);
  EXPECT_TRUE(has(kScriptFirstChunk, 2));
  EXPECT_FALSE(has(kScriptChunk, 3));
}

TEST_F(SessionStorage, ALongSessionReadsBackThroughItsChunks) {
  // 150000 is 2 * 65536 + 18928, so the session needs three chunks with consecutive ids.
  const auto bytes = pattern(150000);
  const std::int16_t id = record(bytes);
  EXPECT_TRUE(has(kScriptFirstChunk, id));
  EXPECT_TRUE(has(kScriptChunk, static_cast<std::int16_t>(id + 1)));
  EXPECT_TRUE(has(kScriptChunk, static_cast<std::int16_t>(id + 2)));
  EXPECT_FALSE(has(kScriptChunk, static_cast<std::int16_t>(id + 3)));

  unsigned char name[256];
  session_channel* channel = session_init(kStorageChunks, id, 1, name);
  ASSERT_NE(channel, nullptr);
  std::vector<std::uint8_t> first(65536);
  ASSERT_EQ(session_get_bytes(channel, first.data(), 65536, kValueBytes), kReadOk);
  // At the end of a full chunk that has a successor the position is the successor's start.
  EXPECT_EQ(get_session_offset(channel), (id + 1) * 65536);
  std::vector<std::uint8_t> rest(150000 - 65536);
  ASSERT_EQ(session_get_bytes(channel, rest.data(), static_cast<std::int32_t>(rest.size()), kValueBytes),
            kReadOk);
  // Asking for one more byte shows that the last chunk ends at its 18928 bytes and is not padded.
  EXPECT_EQ(session_get_bytes(channel, nullptr, 1, kValueBytes), kReadEnd) << "exactly 150000 bytes";
  first.insert(first.end(), rest.begin(), rest.end());
  EXPECT_EQ(first, bytes);

  // Back into the middle of the second chunk, and to the first again.
  ASSERT_TRUE(session_address(channel, (id + 1) * 65536 + 100));
  std::uint8_t byte = 0;
  ASSERT_EQ(session_get_bytes(channel, &byte, 1, kValueBytes), kReadOk);
  EXPECT_EQ(byte, bytes[65536 + 100]);
  // From there on into the third chunk.
  std::vector<std::uint8_t> across(65536);
  ASSERT_EQ(session_get_bytes(channel, across.data(), 65536, kValueBytes), kReadOk);
  // The single read before moved the position to offset 101. The second chunk has 65435 bytes left
  // from there, so the last 101 bytes come from the third.
  EXPECT_TRUE(std::equal(across.begin(), across.end(), bytes.begin() + 65536 + 101));
  ASSERT_TRUE(session_address(channel, id * 65536 + 5));
  ASSERT_EQ(session_get_bytes(channel, &byte, 1, kValueBytes), kReadOk);
  EXPECT_EQ(byte, bytes[5]);
  EXPECT_FALSE(session_address(channel, (id + 7) * 65536)) << "a chunk that is not there";
  session_term(channel);
  delete channel;
}

TEST_F(SessionStorage, AMissingFirstChunkOpensNothing) {
  unsigned char name[256];
  // The file holds no chunk with id 5, so there is nothing to open.
  EXPECT_EQ(session_init(kStorageChunks, 5, 1, name), nullptr);
  scripting_state().session_rsrc_file = -1;
  EXPECT_EQ(token_start(kStorageChunks, kPurposeScript), nullptr);
  EXPECT_EQ(token_start(kStorageScriptFile, kPurposeScript), nullptr) << "no script data file";
}

TEST_F(SessionStorage, MemorySessionsKeepWhatWasWritten) {
  session_channel* channel = token_start(kStorageMemory, kPurposeScript);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(session_channels().back(), channel);
  const auto bytes = pattern(70000);
  // No channel is given: the bytes go to the session started last, which the check on
  // session_channels().back() has just confirmed.
  token_put(bytes.data(), 70000, kValueBytes);
  token_end(channel);
  // Ending the recording takes the channel off the list, but its buffer stays readable until
  // session_term.
  EXPECT_TRUE(session_channels().empty());
  // The buffer is cut to the written length, with no spare room left at the end.
  EXPECT_EQ(channel->capacity, 70000);
  EXPECT_EQ(channel->buffer, bytes);
  ASSERT_TRUE(session_address(channel, 69990));
  EXPECT_EQ(get_session_offset(channel), 69990);
  session_term(channel);
  EXPECT_TRUE(channel->buffer.empty());
  delete channel;
}

TEST_F(SessionStorage, KillAllSessionsEndsARecordingInProgress) {
  ScriptingState& s = scripting_state();
  s.rec_chan = token_start(kStorageMemory, kPurposeScript);
  s.full_recording = true;
  // A second open session in another storage, so that the call has to end more than the recording
  // itself.
  token_start(kStorageChunks, kPurposeScript);
  EXPECT_EQ(session_channels().size(), 2u);
  kill_all_sessions();
  EXPECT_TRUE(session_channels().empty());
  EXPECT_EQ(s.rec_chan, nullptr);
  EXPECT_FALSE(s.full_recording);
}

// Old recordings have 4-byte headers, new ones 8-byte headers; each is read in its own form.
TEST_F(SessionStorage, CompactAndFullStreamsBothRead) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool compact;
    std::vector<std::uint16_t> tokens;
  };
  // The length counts the header. In the full stream the first token has length 10, which is 8 for
  // the header and 2 of data, and token 41 has length 8 and no data. In the compact one, token 42
  // has length 6, which is 4 and 2.
  const Case cases[] = {
      {"full: version token 263 and token 41",
       {0x01, 0x07, 0, 0, 0, 0, 0, 10, 0, 7, 0x00, 41, 0, 0, 0, 0, 0, 8},
       false,
       {263, 41}},
      {"compact: tokens 41 and 42 of 4 and 6 bytes", {41, 0, 0, 4, 42, 0, 0, 6, 0, 9}, true, {41, 42}},
  };
  for (const Case& c : cases) {
    // The position in the table serves as the resource id, so the cases do not collide in the one
    // file.
    const auto id = static_cast<std::int16_t>(&c - cases);
    {
      platform::CurrentResourceFileScope scope(file);
      auto added = store().Add(c.bytes, kScriptFirstChunk, id, std::string("old"));
      ASSERT_NE(added, nullptr);
      store().Write(added);
      store().Detach(added);
    }
    unsigned char name[256] = {};
    session_channel* channel = session_init(kStorageChunks, id, 3, name);
    ASSERT_NE(channel, nullptr) << c.name;
    EXPECT_EQ((channel->flags & kChannelCompactHeaders) != 0, c.compact) << c.name;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "old");
    std::vector<std::uint16_t> tokens;
    token_header header;
    // The same call serves both forms: the channel knows its own from the flag and fills in a full
    // token_header either way.
    while (session_get_bytes(channel, &header, sizeof header, kValueHeader) == kReadOk) {
      tokens.push_back(header.token);
      // The token is noted before its data is skipped, so the last one is still counted when the
      // skip meets the end.
      if (skip_token(channel, &header) != kReadOk) break;
    }
    EXPECT_EQ(tokens, c.tokens) << c.name;
    session_term(channel);
    delete channel;
  }
}

TEST_F(SessionStorage, ThumbnailsAreStoredWithTheSession) {
  const std::int16_t id = record(pattern(10));
  // Only the storage and the first chunk's id are set; saving a thumbnail needs no open session.
  session_channel channel;
  channel.storage = kStorageChunks;
  channel.first_chunk_id = id;
  const unsigned char name[] = "\x04walk";
  save_blank_thumbnail(&channel, name);
  platform::CurrentResourceFileScope scope(file);
  auto res = store().GetOne(kSessionThumbnail, id);
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->name(), "walk");
  // 8 bytes for the rectangle and 64 * 64 pixels of 4 bytes: 8 + 16384 = 16392.
  ASSERT_EQ(res->data.size(), 16392u);
  std::int16_t rect[4];
  std::memcpy(rect, res->data.data(), sizeof rect);
  EXPECT_EQ(std::vector<std::int16_t>(rect, rect + 4), (std::vector<std::int16_t>{0, 0, 64, 64}));
  std::uint32_t pixel;
  // Pixel 4095 is the last one, so this checks that the white reaches the very end.
  std::memcpy(&pixel, res->data.data() + 8 + 4 * 4095, 4);
  EXPECT_EQ(pixel, 0xFFFFFFFFu);
  store().Release(res);
}

TEST_F(SessionStorage, ASessionThumbnailHoldsTheDocumentDrawnSmall) {
  ScopedRestore<ScriptSessionHooks> restore{script_session_hooks()};
  script_session_hooks().draw_document_thumbnail = [](std::uint32_t* pixels) {
    // Each pixel carries its own index, so a shifted or reordered copy would show in the checks
    // below.
    for (std::uint32_t i = 0; i < 4096; ++i) pixels[i] = 0xFF000000u | i;
    return true;
  };
  const std::int16_t id = record(pattern(10));
  session_channel channel;
  channel.storage = kStorageChunks;
  channel.first_chunk_id = id;
  save_session_thumbnail(&channel, reinterpret_cast<const unsigned char*>("\x04walk"));
  platform::CurrentResourceFileScope scope(file);
  auto res = store().GetOne(kSessionThumbnail, id);
  ASSERT_NE(res, nullptr);
  ASSERT_EQ(res->data.size(), 16392u);
  for (std::uint32_t k : {0u, 1u, 4095u}) {
    std::uint32_t pixel;
    std::memcpy(&pixel, res->data.data() + 8 + 4 * k, 4);
    EXPECT_EQ(pixel, 0xFF000000u | k) << "pixel " << k;
  }
  store().Release(res);
}

TEST(SessionThumbnail, OldSixteenBitPixelsBecomeThirtyTwoBit) {
  struct Case {
    std::uint16_t pixel;
    std::uint32_t expected;
  };
  // Each channel of 5 bits times 33 / 4: 31 gives 255, 16 gives 132, 1 gives 8.
  const Case cases[] = {{0x7FFF, 0x00FFFFFF}, {0x0000, 0},          {0x7C00, 0x00FF0000},
                        {0x03E0, 0x0000FF00}, {0x001F, 0x000000FF}, {0x4210, 0x00848484},
                        {0x0421, 0x00080808}};
  // The old form has the same 8-byte rectangle but 2 bytes for each pixel, 8200 bytes in all.
  // Pixels not set below stay 0.
  std::vector<std::uint8_t> old(8 + 2 * 4096);
  const std::int16_t rect[4] = {0, 0, 64, 64};
  std::memcpy(old.data(), rect, sizeof rect);
  for (std::size_t i = 0; i < std::size(cases); ++i) std::memcpy(old.data() + 8 + 2 * i, &cases[i].pixel, 2);
  const auto converted = convertSESP(old);
  ASSERT_TRUE(converted.has_value());
  ASSERT_EQ(converted->size(), 16392u);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::uint32_t pixel;
    std::memcpy(&pixel, converted->data() + 8 + 4 * i, 4);
    EXPECT_EQ(pixel, cases[i].expected) << std::hex << cases[i].pixel;
  }
  const auto blank = blank_thumbnail();
  EXPECT_EQ(convertSESP(blank), blank) << "a 32-bit thumbnail stays as it is";
  // 100 bytes are too few for either form, so there is no result.
  EXPECT_FALSE(convertSESP(std::vector<std::uint8_t>(old.begin(), old.begin() + 100)).has_value());
}

}  // namespace
