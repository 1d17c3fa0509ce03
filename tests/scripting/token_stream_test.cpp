// The stored form of tokens and values, and reading them back.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

#include "RecordingHost.h"
#include "StreamHelpers.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/SaneDouble.h"
#include "scripting/ScriptErrors.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Each recorder writes one token to a channel of its own, and the result is compared byte by byte.
// The layout is token, second word and length, then the value, with the high byte first
// throughout.
TEST(TokenRecorders, StoreHeadersAndValuesBigEndian) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*record)(session_channel*);
    Bytes expected;
  };
  // The stored length covers the 8 header bytes, the value and any pad. "abc" with its zero is 4
  // bytes and "ab" with its zero is 3 plus a pad, so both give 12; a reader has to find the end of
  // the text by its zero.
  const Case cases[] = {
      {"short parameter change",
       [](session_channel* c) { rec_short_parameter_change_direct(c, 4, 1); },
       {0x00, 0x06, 0x00, 0x04, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x01}},
      {"negative short",
       [](session_channel* c) { rec_short_parameter_change_direct(c, 0x0102, -2); },
       {0x00, 0x06, 0x01, 0x02, 0x00, 0x00, 0x00, 0x0A, 0xFF, 0xFE}},
      {"long parameter change",
       [](session_channel* c) { rec_long_parameter_change_direct(c, 7, 0x01020304); },
       {0x00, 0x05, 0x00, 0x07, 0x00, 0x00, 0x00, 0x0C, 0x01, 0x02, 0x03, 0x04}},
      {"token", [](session_channel* c) { rec_token_direct(c, 0x0123); }, {0x01, 0x23, 0, 0, 0, 0, 0, 8}},
      {"token with flags",
       [](session_channel* c) { rec_token_and_flags_direct(c, 95, 0x8001); },
       {0x00, 0x5F, 0x80, 0x01, 0, 0, 0, 8}},
      {"string of odd length needs no pad",
       [](session_channel* c) {
         // The literal is in two pieces because a and b are hexadecimal digits too and would be
         // swallowed by the \x escape. The length byte and three characters make 4, already even.
         rec_pascal_string_direct(c, 59, (const unsigned char*)"\x03" "abc");
       },
       {0x00, 0x3B, 0, 0, 0, 0, 0, 12, 3, 'a', 'b', 'c'}},
      {"string of even length gets one zero",
       [](session_channel* c) {
         // The length byte and four characters make 5, so a zero follows and the stored length is
         // 8 + 6 = 14.
         rec_pascal_string_direct(c, 59, (const unsigned char*)"\x04" "abcd");
       },
       {0x00, 0x3B, 0, 0, 0, 0, 0, 14, 4, 'a', 'b', 'c', 'd', 0}},
      {"text with its zero, even",
       [](session_channel* c) { rec_c_string_direct(c, 10, "abc"); },
       {0x00, 0x0A, 0, 0, 0, 0, 0, 12, 'a', 'b', 'c', 0}},
      {"text with its zero, padded",
       [](session_channel* c) { rec_c_string_direct(c, 10, "ab"); },
       {0x00, 0x0A, 0, 0, 0, 0, 0, 12, 'a', 'b', 0, 0}},
      {"empty text",
       [](session_channel* c) { rec_c_string_direct(c, 10, ""); },
       {0x00, 0x0A, 0, 0, 0, 0, 0, 10, 0, 0}},
  };
  for (const Case& c : cases) {
    auto channel = open_memory_writer(false);
    c.record(channel.get());
    EXPECT_EQ(bytes_of(*channel), c.expected) << c.name;
  }
}

// Writes one value of each kind into a single stream and reads them back in the same order. The
// stream does not mark the kinds, so each read must name the kind that was written.
TEST(TokenValues, EveryKindReadsBackWhatWasWritten) {
  auto writer = open_memory_writer(false);
  const std::int16_t shorts[] = {0x1234, -2, 0};
  const std::int32_t longs[] = {0x01020304, -1};
  const char raw[] = {'x', 'y', 'z'};
  const token_header header{339, 0xBEEF, 0x00FFFFFE};
  const double extended = -2.5;
  token_put_inner(writer.get(), shorts, sizeof shorts, kValueShorts);
  // The three long kinds share one stored form, so each adds the same 8 bytes.
  for (short kind : {kValueLongs, kValueLongs3, kValueLongs4})
    token_put_inner(writer.get(), longs, sizeof longs, kind);
  token_put_inner(writer.get(), raw, sizeof raw, kValueBytes);
  token_put_inner(writer.get(), raw, sizeof raw, 42);  // an unknown kind is plain bytes
  token_put_inner(writer.get(), &header, 8, kValueHeader);
  // The size is 0 because the kind alone fixes it: one double in memory, 12 bytes in the stream.
  token_put_inner(writer.get(), &extended, 0, kValueExtended);

  const Bytes stored = bytes_of(*writer);
  // In the order written: shorts, three pairs of longs, raw bytes twice, header and extended
  // value, 56 bytes in all.
  ASSERT_EQ(stored.size(), 6u + 3 * 8 + 3 + 3 + 8 + 12);
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 6), (Bytes{0x12, 0x34, 0xFF, 0xFE, 0, 0}));
  EXPECT_EQ(Bytes(stored.begin() + 6, stored.begin() + 14), (Bytes{1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF}));
  // The header starts at 6 + 24 + 6 = 36, and 339 is stored as 01 53. Its three fields are swapped
  // by their own widths, 2, 2 and 4 bytes.
  EXPECT_EQ(Bytes(stored.begin() + 36, stored.begin() + 44),
            (Bytes{0x01, 0x53, 0xBE, 0xEF, 0x00, 0xFF, 0xFF, 0xFE}));

  auto reader = open_memory_reader(stored);
  std::int16_t shortsBack[3] = {};
  ASSERT_EQ(session_get_bytes(reader.get(), shortsBack, sizeof shortsBack, kValueShorts), kReadOk);
  EXPECT_EQ(std::memcmp(shortsBack, shorts, sizeof shorts), 0);
  for (short kind : {kValueLongs, kValueLongs3, kValueLongs4}) {
    std::int32_t longsBack[2] = {};
    ASSERT_EQ(session_get_bytes(reader.get(), longsBack, sizeof longsBack, kind), kReadOk);
    EXPECT_EQ(longsBack[0], longs[0]);
    EXPECT_EQ(longsBack[1], longs[1]);
  }
  char rawBack[6] = {};
  // One read of 6 bytes takes in both raw values, since nothing in the stream separates one write
  // from the next.
  ASSERT_EQ(session_get_bytes(reader.get(), rawBack, 6, kValueBytes), kReadOk);
  EXPECT_EQ(std::string(rawBack, 6), "xyzxyz");
  token_header headerBack;
  ASSERT_EQ(session_get_bytes(reader.get(), &headerBack, 8, kValueHeader), kReadOk);
  EXPECT_EQ(headerBack.token, 339);
  EXPECT_EQ(headerBack.second, 0xBEEF);
  EXPECT_EQ(headerBack.length, 0x00FFFFFEu);
  double extendedBack = 0;
  ASSERT_EQ(session_get_bytes(reader.get(), &extendedBack, 0, kValueExtended), kReadOk);
  EXPECT_EQ(extendedBack, -2.5);
  // Shows that the reads above took up exactly what was written, with no byte left over.
  EXPECT_EQ(session_get_bytes(reader.get(), rawBack, 1, kValueBytes), kReadEnd);
}

TEST(ExtendedReal, KnownValuesHaveTheirWords) {
  struct Case {
    double value;
    // For -2.5, which is -1.25 * 2, the exponent is 16383 + 1 = 0x4000; the sign bit makes it
    // 0xC000, and 1.25 gives the significand 0xA000. The smallest denormal double is stored as a
    // normal number, with its integer bit set, because the wider exponent can hold 15309.
    Bytes stored;
  };
  // Word 0 is sign and exponent (bias 16383), word 1 the same, then the significand with its
  // integer bit; every word little-endian.
  const Case cases[] = {
      {1.0, {0xFF, 0x3F, 0xFF, 0x3F, 0x00, 0x80, 0, 0, 0, 0, 0, 0}},
      {-2.5, {0x00, 0xC0, 0x00, 0xC0, 0x00, 0xA0, 0, 0, 0, 0, 0, 0}},
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {std::ldexp(1.0, -1074), {0xCD, 0x3B, 0xCD, 0x3B, 0x00, 0x80, 0, 0, 0, 0, 0, 0}},  // 16383 - 1074
  };
  for (const Case& c : cases) {
    std::uint8_t out[12];
    double_2_SANE(c.value, out);
    EXPECT_EQ(Bytes(out, out + 12), c.stored) << c.value;
  }
}

TEST(ExtendedReal, RoundTripsEveryDouble) {
  // Covers both zeros, a denormal, the ends of the range and the infinities, where a conversion of
  // exponents is most likely to slip.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           M_PI,
                           1e-310,
                           -DBL_MIN,
                           DBL_MAX,
                           -DBL_MAX,
                           123456.789e200,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    std::uint8_t out[12];
    double_2_SANE(value, out);
    EXPECT_EQ(std::memcmp(out, out + 2, 2), 0) << "word 1 repeats word 0 for " << value;
    const double back = SANE_2_double(out);
    EXPECT_EQ(back, value);
    // 0.0 and -0.0 compare equal, so the check above would not notice a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(value)) << value;
  }
  std::uint8_t out[12];
  // A NaN is not equal even to itself, so it cannot go through the loop and is only checked for
  // still being one.
  double_2_SANE(std::numeric_limits<double>::quiet_NaN(), out);
  EXPECT_TRUE(std::isnan(SANE_2_double(out)));
}

TEST(ExtendedReal, RecordOfThirtyThreeIsStoredInFourHundredBytes) {
  std::uint8_t record[kExtendedRecordMemorySize];
  std::memset(record, 0xAB, 4);  // the leading field is never stored
  for (int i = 0; i < kExtendedRecordDoubles; ++i) {
    const double value = i * 1.5 - 7;
    // The doubles start at offset 4 and so need not be aligned for a double; copying bytes avoids
    // reading or writing them in place.
    std::memcpy(record + 4 + 8 * i, &value, 8);
  }
  auto writer = open_memory_writer(false);
  token_put_inner(writer.get(), record, kExtendedRecordMemorySize, kValueExtendedRecord);
  const Bytes stored = bytes_of(*writer);
  // A leading field of 4 bytes and 33 values of 12 bytes each make 400.
  ASSERT_EQ(stored.size(), 400u);
  // The 0xAB bytes of the leading field are replaced by zeros on the way out.
  EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), (Bytes{0, 0, 0, 0}));

  auto reader = open_memory_reader(stored);
  std::uint8_t back[kExtendedRecordMemorySize];
  // Filled with another pattern so the check of the first four bytes proves that the reader clears
  // them, rather than leaving them untouched.
  std::memset(back, 0xCD, sizeof back);
  ASSERT_EQ(session_get_bytes(reader.get(), back, kExtendedRecordMemorySize, kValueExtendedRecord), kReadOk);
  EXPECT_EQ(Bytes(back, back + 4), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(std::memcmp(back + 4, record + 4, kExtendedRecordMemorySize - 4), 0);
}

// Splitting a value at the end of a chunk and joining it again on reading.
TEST(ChunkedSessions, ValuesSplitAcrossChunksReadBackWhole) {
  struct Case {
    const char* name;
    std::size_t before;  // bytes written before the value
    std::size_t value;   // bytes of the value
    std::vector<std::size_t> chunkSizes;
  };
  // A chunk holds 65536 bytes. 65530 + 8 leaves 2 for a second one, and 10 + 150000 gives two full
  // chunks and 18938 bytes. A chunk filled exactly is not followed by an empty one, yet a session
  // with nothing written still stores one empty chunk.
  const Case cases[] = {
      {"split in two", 65530, 8, {65536, 2}},
      {"fills the chunk exactly", 65528, 8, {65536}},
      {"longer than a chunk", 10, 150000, {65536, 65536, 18938}},
      {"nothing written", 0, 0, {0}},
  };
  constexpr FourCharCode kFirst = four_char_code("RECS");
  constexpr FourCharCode kMore = four_char_code("RECC");
  for (const Case& c : cases) {
    MapChunkStore store;
    Bytes filler(c.before, 0x11);
    Bytes value(c.value);
    // The bytes count up and wrap after 255, so a lost or doubled byte at a chunk border shifts
    // the pattern and shows.
    std::iota(value.begin(), value.end(), 0);
    {
      // The writer lives in a block of its own because the last, partly filled chunk reaches the
      // store only when the channel is closed.
      auto writer = open_chunk_writer(store, kFirst, kMore, 1000, false);
      token_put_inner(writer.get(), filler.data(), static_cast<std::int32_t>(filler.size()), kValueBytes);
      // Written as longs, so in the first case the border falls inside the second long, which
      // takes up bytes 65534 to 65537. The byte order must still come out right when it is joined
      // again.
      token_put_inner(writer.get(), value.data(), static_cast<std::int32_t>(value.size()), kValueLongs);
    }
    ASSERT_EQ(store.chunks.size(), c.chunkSizes.size()) << c.name;
    for (std::size_t i = 0; i < c.chunkSizes.size(); ++i) {
      // Only the first chunk has the opening type. Those after it have the continuation type, and
      // the ids run on from 1000.
      const FourCharCode type = i == 0 ? kFirst : kMore;
      const auto it = store.chunks.find({type, static_cast<std::int16_t>(1000 + i)});
      ASSERT_NE(it, store.chunks.end()) << c.name << " chunk " << i;
      EXPECT_EQ(it->second.size(), c.chunkSizes[i]) << c.name << " chunk " << i;
    }
    auto reader = open_chunk_reader(store, kFirst, kMore, 1000);
    ASSERT_NE(reader, nullptr);
    // A null destination skips the bytes but still moves the reader, here up to the start of the
    // value.
    EXPECT_EQ(session_get_bytes(reader.get(), nullptr, static_cast<std::int32_t>(c.before), kValueBytes),
              kReadOk);
    Bytes back(c.value);
    EXPECT_EQ(
        session_get_bytes(reader.get(), back.data(), static_cast<std::int32_t>(back.size()), kValueLongs),
        kReadOk);
    EXPECT_EQ(back, value) << c.name;
    std::uint8_t more;
    EXPECT_EQ(session_get_bytes(reader.get(), &more, 1, kValueBytes), kReadEnd) << c.name;
  }
}

// A store that refuses every chunk from the n-th it is given on (counting from 0).
class RefusingChunkStore : public MapChunkStore {
 public:
  explicit RefusingChunkStore(int refuseFrom) : refuseFrom_(refuseFrom) {}
  bool add_chunk(FourCharCode type, std::int16_t id, std::span<const std::uint8_t> bytes) override {
    // The count goes up on each call, refused or not. With refuseFrom_ at 1, call 0 is stored, and
    // call 1 and all later ones are refused.
    if (calls_++ >= refuseFrom_) return false;
    return MapChunkStore::add_chunk(type, id, bytes);
  }

 private:
  int calls_ = 0;
  int refuseFrom_;
};

TEST(ChunkedSessions, AChunkThatCannotBeStoredEndsTheRecordingThereAndSaysSo) {
  struct Case {
    const char* name;
    int refuseFrom;
    // 150000 bytes make two chunks of 65536 and a shorter third. What is kept is the chunks stored
    // before the first refusal, so 0, 65536 or 131072 bytes.
    std::size_t kept;  // the bytes that read back
  } const cases[] = {
      {"the first chunk refused", 0, 0},
      {"the second chunk refused", 1, 65536},
      {"the last chunk refused", 2, 131072},
  };
  constexpr FourCharCode kFirst = four_char_code("RECS");
  constexpr FourCharCode kMore = four_char_code("RECC");
  Bytes value(150000);
  std::iota(value.begin(), value.end(), 0);
  for (const Case& c : cases) {
    RecordingHost host;
    RefusingChunkStore store(c.refuseFrom);
    {
      auto writer = open_chunk_writer(store, kFirst, kMore, 1000, false);
      token_put_inner(writer.get(), value.data(), static_cast<std::int32_t>(value.size()), kValueBytes);
      token_put_inner(writer.get(), value.data(), 10, kValueBytes);  // dropped once it has stopped
    }
    // Looked at only after the writer is closed, because the refusal of the last chunk comes at
    // that point. There is a single error however much was still to be written.
    EXPECT_EQ(RecordingHost::scriptingErrors(), std::vector<short>{kScriptErrorRecordingStoppedEarly})
        << c.name;
    std::size_t stored = 0;
    for (const auto& [key, bytes] : store.chunks) stored += bytes.size();
    EXPECT_EQ(stored, c.kept) << c.name;
    auto reader = open_chunk_reader(store, kFirst, kMore, 1000);
    if (c.kept == 0) {
      // Without the first chunk there is no session to open, so the result is null rather than an
      // empty reader.
      EXPECT_EQ(reader, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(reader, nullptr) << c.name;
    Bytes back(c.kept);
    ASSERT_EQ(session_get_bytes(reader.get(), back.data(), static_cast<std::int32_t>(c.kept), kValueBytes),
              kReadOk)
        << c.name;
    // The kept bytes must be an unbroken beginning of the value, not merely the right number of
    // bytes.
    EXPECT_TRUE(std::equal(back.begin(), back.end(), value.begin())) << c.name;
    // The cut recording simply ends; the reader does not report the missing part as a different
    // kind of failure.
    EXPECT_EQ(session_get_bytes(reader.get(), nullptr, 1, kValueBytes), kReadEnd) << c.name;
  }
}

TEST(MemorySessions, GrowAsTheyAreWritten) {
  auto writer = open_memory_writer(false);
  // Well beyond the 65536 bytes of one chunk, so the buffer has to grow more than once or by a
  // large step.
  Bytes value(200000);
  std::iota(value.begin(), value.end(), 3);
  token_put_inner(writer.get(), value.data(), static_cast<std::int32_t>(value.size()), kValueBytes);
  EXPECT_EQ(bytes_of(*writer), value);
}

// The second argument of open_memory_writer is the limit. The first write leaves two bytes free,
// the long then needs four, and from there on the channel ignores whatever it is given.
TEST(MemorySessions, RunningOutStopsEveryLaterWrite) {
  RecordingHost host;
  for (bool prepHelps : {false, true}) {
    // The counter is shared by both rounds, so it has to start from 0 again for the count of 1 to
    // hold.
    RecordingHost::prepCalls() = 0;
    RecordingHost::prepAnswer() = prepHelps;  // even when memory was freed, the limit still holds
    auto writer = open_memory_writer(false, kSessionChunkSize);
    Bytes first(kSessionChunkSize - 2, 7);
    token_put_inner(writer.get(), first.data(), static_cast<std::int32_t>(first.size()), kValueBytes);
    const std::int32_t value = 0x01020304;
    token_put_inner(writer.get(), &value, 4, kValueLongs);
    EXPECT_EQ(RecordingHost::prepCalls(), 1);
    // The mask keeps the check to these two bits, so other flags of the channel may change freely.
    EXPECT_EQ(writer->flags & (kChannelIgnoreWrites | kChannelOutOfMemory),
              kChannelIgnoreWrites | kChannelOutOfMemory);
    rec_token_direct(writer.get(), 35);
    const Bytes stored = bytes_of(*writer);
    ASSERT_EQ(stored.size(), std::size_t(kSessionChunkSize));  // the two bytes that fitted, nothing after
    // The long 01020304 is stored high byte first, so the two bytes that fitted are 01 and 02.
    EXPECT_EQ(stored[kSessionChunkSize - 2], 1);
    EXPECT_EQ(stored[kSessionChunkSize - 1], 2);
    EXPECT_EQ(RecordingHost::prepCalls(), 1);  // ignored writes ask for nothing
  }
}

// Channels opened with true receive what the recorders without a channel argument write.
// Suspending stops that for all of them at once but leaves the direct forms working.
TEST(Broadcasting, ReachesRecordingChannelsUnlessSuspended) {
  auto first = open_memory_writer(true);
  auto second = open_memory_writer(true);
  auto quiet = open_memory_writer(false);  // gets only what is written to it
  const Bytes undo = {0x00, 0x23, 0, 0, 0, 0, 0, 8};

  rec_token(35);
  EXPECT_EQ(bytes_of(*first), undo);
  EXPECT_EQ(bytes_of(*second), undo);
  EXPECT_TRUE(bytes_of(*quiet).empty());

  // Returns the state from before the call, and this is what the matching resume must be given.
  // Handing back a fixed false instead would let an inner pair switch broadcasting on too early.
  const bool outer = temp_suspend_broadcasting();
  EXPECT_FALSE(outer);
  const bool inner = temp_suspend_broadcasting();
  EXPECT_TRUE(inner);
  rec_token(35);
  rec_short_parameter_change(4, 1);
  rec_token_direct(quiet.get(), 35);  // the direct form still writes
  // inner is true, so this puts back the suspended state.
  temp_resume_broadcasting(inner);
  rec_token(35);  // still suspended: the inner pair put back the outer state
  EXPECT_TRUE(broadcasting_suspended());
  temp_resume_broadcasting(outer);
  // Still a single token: nothing recorded between the suspend and the last resume was kept for
  // later.
  EXPECT_EQ(bytes_of(*first), undo);
  EXPECT_EQ(bytes_of(*quiet), undo);

  second.reset();  // a closed channel leaves the list
  rec_token(35);
  Bytes twice = undo;
  twice.insert(twice.end(), undo.begin(), undo.end());
  // Two tokens, the one from before the suspension and the one just recorded.
  EXPECT_EQ(bytes_of(*first), twice);
}

TEST(PascalStrings, ReadBackWithAndWithoutTheHeader) {
  auto writer = open_memory_writer(false);
  rec_pascal_string_direct(writer.get(), 59, (const unsigned char*)"\x04" "abcd");
  rec_pascal_string_direct(writer.get(), 59, (const unsigned char*)"\x03" "xyz");
  auto reader = open_memory_reader(bytes_of(*writer));

  token_header header;
  unsigned char text[256];
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  // Needs the header read just before, whose length of 14 leaves a payload of 6: length byte, four
  // characters and a pad. The pad has to be consumed too, or the next header would start one byte
  // early.
  ASSERT_EQ(session_get_pstring(reader.get(), &header, text), kReadOk);
  EXPECT_EQ(std::string((const char*)text + 1, text[0]), "abcd");
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  // The second form reads the length byte and pads to an even size itself.
  ASSERT_EQ(session_get_pstring2(reader.get(), text), kReadOk);
  EXPECT_EQ(std::string((const char*)text + 1, text[0]), "xyz");
  // Both forms must stop exactly at the end of their token. For "xyz" the length byte and text
  // make 4, so there is no pad to pass over.
  EXPECT_EQ(session_get_bytes(reader.get(), text, 1, kValueBytes), kReadEnd);
}

TEST(SkipToken, ReadsPastThePayloadOnly) {
  auto writer = open_memory_writer(false);
  rec_c_string_direct(writer.get(), 10, "some text");
  rec_token_direct(writer.get(), 35);
  auto reader = open_memory_reader(bytes_of(*writer));
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  // The header has been consumed already, so only the rest is skipped: the stored length of 18
  // less 8, which is nine characters and the zero. Skipping all 18 would run into the next token.
  ASSERT_EQ(skip_token(reader.get(), &header), kReadOk);
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_EQ(header.token, 35);
}

// Only a script-file session can be changed in place; it gets the stored form.
class RecordingFileIo : public ScriptFileIo {
 public:
  bool put_bytes(std::span<const std::uint8_t> bytes) override {
    written.insert(written.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool get_bytes(std::uint8_t* dest, std::size_t count) override {
    // read never passes written.size(), because it only grows after this check, so the unsigned
    // difference cannot wrap. A request that is too long is refused whole and does not move the
    // position.
    if (count > written.size() - read) return false;
    // A null destination is a skip: the position still moves on below.
    if (dest) std::memcpy(dest, written.data() + read, count);
    read += count;
    return true;
  }
  bool overwrite_bytes(std::span<const std::uint8_t> bytes) override {
    // Keeps only the latest change, apart from written, so the test can tell an overwrite from an
    // append.
    overwritten.assign(bytes.begin(), bytes.end());
    return true;
  }
  Bytes written, overwritten;
  std::size_t read = 0;
};

TEST(ScriptFileSessions, WriteReadAndOverwriteThroughTheFile) {
  // Declared before the channel, which works through it, and so destroyed after it.
  RecordingFileIo io;
  auto channel = open_script_file_channel(io, true, false);
  rec_short_parameter_change_direct(channel.get(), 4, 1);
  EXPECT_EQ(io.written, (Bytes{0x00, 0x06, 0x00, 0x04, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x01}));
  const std::int16_t value = 0x0203;
  // The value goes through the same conversion as a recorded one, so 0x0203 arrives as 02 03, but
  // by way of overwrite_bytes.
  EXPECT_EQ(session_put_bytes(channel.get(), &value, 2, kValueShorts), kReadOk);
  EXPECT_EQ(io.overwritten, (Bytes{0x02, 0x03}));
  token_header header;
  ASSERT_EQ(session_get_bytes(channel.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_EQ(header.length, 10u);
  std::int32_t tooMuch[2];
  // Only the 2 value bytes are left after the header, so asking for 8 ends the read.
  EXPECT_EQ(session_get_bytes(channel.get(), tooMuch, 8, kValueLongs), kReadEnd);

  auto memory = open_memory_writer(false);  // other storages cannot be changed in place
  // The answer is kReadOk here as well, so it does not tell a caller whether any byte was changed.
  EXPECT_EQ(session_put_bytes(memory.get(), &value, 2, kValueShorts), kReadOk);
  EXPECT_TRUE(bytes_of(*memory).empty());
}

}  // namespace
