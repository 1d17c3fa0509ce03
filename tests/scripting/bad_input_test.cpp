// Damaged or short streams: a clear error, and nothing read past the end.

#include <gtest/gtest.h>

#include "RecordingHost.h"
#include "StreamHelpers.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The recorded errors are compared as whole strings, so these must match the messages to the
// letter.
const char kBadType[] = "session_get_bytes: bad token type";
const char kBadLength[] = "session_get_bytes: bad token length";

TEST(DamagedHeaders, AreRefusedWithTheirMessage) {
  struct Case {
    const char* name;
    Bytes stream;
    bool compact;
    int result;
    const char* error;  // null: none
    std::uint16_t token;
    std::uint32_t length;
  };
  // A full header is eight bytes, with the token in the first two and the length in the last four,
  // high byte first: 0x01 0x53 is 339. The length counts the header itself, so 8 is the least
  // allowed. A compact header keeps its length in two bytes and counts itself as four, so the
  // value read back is 4 higher: 6 becomes 10. When those two bytes are 0xFF 0xFF, the length is
  // in the next four: 0x100 is 256 and becomes 260.
  const Case cases[] = {
      {"last token number", {0x01, 0x53, 0, 0, 0, 0, 0, 8}, false, kReadOk, nullptr, 339, 8},
      {"token number 340", {0x01, 0x54, 0, 0, 0, 0, 0, 8}, false, kReadInvalid, kBadType, 0, 0},
      {"token number 0xFFFF", {0xFF, 0xFF, 0, 0, 0, 0, 0, 8}, false, kReadInvalid, kBadType, 0, 0},
      {"odd length", {0, 35, 0, 0, 0, 0, 0, 9}, false, kReadInvalid, kBadLength, 0, 0},
      {"largest length", {0, 35, 0, 0, 0x00, 0xFF, 0xFF, 0xFE}, false, kReadOk, nullptr, 35, 0xFFFFFE},
      {"16 MiB", {0, 35, 0, 0, 0x01, 0, 0, 0}, false, kReadInvalid, kBadLength, 0, 0},
      {"shorter than a header", {0, 35, 0, 0, 0, 0, 0, 6}, false, kReadInvalid, kBadLength, 0, 0},
      {"empty stream", {}, false, kReadEnd, nullptr, 0, 0},
      {"five bytes of a header", {0, 35, 0, 0, 0}, false, kReadEnd, nullptr, 0, 0},
      {"compact", {35, 5, 0x00, 0x06}, true, kReadOk, nullptr, 35, 10},
      {"compact with a long length", {35, 0, 0xFF, 0xFF, 0, 0, 0x01, 0x00}, true, kReadOk, nullptr, 35, 260},
      {"compact long length cut short", {35, 0, 0xFF, 0xFF, 0, 0}, true, kReadEnd, nullptr, 0, 0},
      {"compact negative length", {35, 0, 0xFF, 0xF8}, true, kReadInvalid, kBadLength, 0, 0},
      {"compact odd length", {35, 0, 0x00, 0x05}, true, kReadInvalid, kBadLength, 0, 0},
  };
  for (const Case& c : cases) {
    // A new host each round starts with an empty error list, so a message from one case cannot
    // pass for the next one's.
    RecordingHost host;
    auto reader = open_memory_reader(c.stream, c.compact);
    token_header header{};
    EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), c.result) << c.name;
    if (c.error) {
      EXPECT_EQ(RecordingHost::errors(), std::vector<std::string>{c.error}) << c.name;
    } else {
      EXPECT_TRUE(RecordingHost::errors().empty()) << c.name;
    }
    // The fields are compared only after a good read; the table's zeros for the other results are
    // not checked.
    if (c.result == kReadOk) {
      EXPECT_EQ(header.token, c.token) << c.name;
      EXPECT_EQ(header.length, c.length) << c.name;
    }
  }
}

TEST(ShortStreams, EndTheReadWithoutRunningPastTheData) {
  // A header that promises 12 bytes over a payload of 2: reading the long value ends the stream.
  const Bytes stream = {0x00, 0x05, 0x00, 0x07, 0x00, 0x00, 0x00, 0x0C, 0x01, 0x02};
  const short kinds[] = {kValueBytes, kValueShorts, kValueLongs, kValueExtended, kValueExtendedRecord};
  for (short kind : kinds) {
    auto reader = open_memory_reader(stream);
    token_header header;
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    alignas(8) std::uint8_t value[kExtendedRecordMemorySize] = {};
    // Two bytes are left after the header, fewer than four values of whichever kind need.
    EXPECT_EQ(session_get_bytes(reader.get(), value, 4, kind), kReadEnd) << "kind " << kind;
    // The short read leaves the stream ended, so even a single byte is refused afterwards.
    EXPECT_EQ(session_get_bytes(reader.get(), value, 1, kValueBytes), kReadEnd) << "kind " << kind;
  }
  // The readers above are used up, so the skip gets its own. It has 12 - 8 = 4 bytes to pass over
  // and finds 2.
  auto reader = open_memory_reader(stream);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_EQ(skip_token(reader.get(), &header), kReadEnd);
}

TEST(ShortStreams, AMissingContinuationChunkEndsTheStream) {
  MapChunkStore store;
  constexpr FourCharCode kFirst = four_char_code("BLKS");
  constexpr FourCharCode kMore = four_char_code("BLKC");
  {
    auto writer = open_chunk_writer(store, kFirst, kMore, 5, false);
    // Large enough to spill from the first chunk into numbered continuation chunks. The inner
    // scope destroys the writer before a reader is opened on the same store.
    Bytes big(70000, 9);
    token_put_inner(writer.get(), big.data(), static_cast<std::int32_t>(big.size()), kValueBytes);
  }
  EXPECT_EQ(open_chunk_reader(store, kFirst, kMore, 4), nullptr);  // no such session
  auto reader = open_chunk_reader(store, kFirst, kMore, 5);
  ASSERT_NE(reader, nullptr);
  // The chunk goes after the reader was opened, so the loss is met in the middle of the read and
  // not by open_chunk_reader.
  store.chunks.erase({kMore, 6});
  Bytes back(70000);
  EXPECT_EQ(session_get_bytes(reader.get(), back.data(), 70000, kValueBytes), kReadEnd);
}

TEST(DamagedStrings, ALongerStringThanItsPlaceIsSkippedWithAnError) {
  RecordingHost host;
  // The length 0x0134 is 308, header included, which leaves 300 characters.
  Bytes stream = {0x00, 0x3B, 0, 0, 0, 0, 0x01, 0x34};  // 8 + 300 bytes
  stream.resize(8 + 300, 'q');
  const Bytes next = {0x00, 0x23, 0, 0, 0, 0, 0, 8};
  stream.insert(stream.end(), next.begin(), next.end());
  auto reader = open_memory_reader(stream);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  // Room for a length byte and 255 characters, 45 fewer than the stream holds.
  unsigned char text[256];
  EXPECT_EQ(session_get_pstring(reader.get(), &header, text, sizeof text), kReadInvalid);
  EXPECT_EQ(RecordingHost::errors().size(), 1u);
  EXPECT_EQ(text[0], 0);  // nothing half read is left in the destination
  // The reader stands on the next token.
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_EQ(header.token, 35);
}

TEST(DamagedStrings, AStringCutShortEndsTheRead) {
  struct Case {
    Bytes stream;
  };
  // The first promises five characters and has two. The second has all four, but with the length
  // byte that makes five bytes, and an odd total needs a pad byte. The last lacks even the length
  // byte.
  const Case cases[] = {{{5, 'a', 'b'}}, {{4, 'a', 'b', 'c', 'd'}}, {{}}};  // the pad byte missing, too
  for (const Case& c : cases) {
    auto reader = open_memory_reader(c.stream);
    unsigned char text[256];
    EXPECT_EQ(session_get_pstring2(reader.get(), text), kReadEnd);
  }
}

TEST(CompactHeaders, SkippingOneWithALongLengthSkipsItsLengthToo) {
  // The first header takes eight bytes, four of them for the long length. Its length of 4 means no
  // data follows, so the next header starts at the 36.
  const Bytes stream = {35, 0, 0xFF, 0xFF, 0, 0, 0, 4, 36, 0, 0, 4};
  auto reader = open_memory_reader(stream, true);
  // With no place to put it, the header is still read in full. Leaving its long length unread
  // would make the next read take 0, 0, 0, 4 for a header.
  ASSERT_EQ(session_get_bytes(reader.get(), nullptr, 8, kValueHeader), kReadOk);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_EQ(header.token, 36);
  EXPECT_EQ(header.length, 8u);
}

// A null channel is allowed in both directions: a write does nothing, and a read reports the end
// of the stream.
TEST(ClosedOrMissingChannels, SwallowWritesAndEndReads) {
  const std::int32_t value = 1;
  token_put_inner(nullptr, &value, 4, kValueLongs);
  std::int32_t back;
  EXPECT_EQ(session_get_bytes(nullptr, &back, 4, kValueLongs), kReadEnd);
  session_channel unbuffered;  // no buffer: writes are swallowed
  unbuffered.flags = kChannelWriter;
  token_put_inner(&unbuffered, &value, 4, kValueLongs);
  EXPECT_TRUE(unbuffered.buffer.empty());
}

}  // namespace
