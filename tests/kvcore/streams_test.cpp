/*
 * Exercises the text, memory, big-endian and read-only view streams over small buffers whose
 * contents are known byte for byte. Most cases write or lay out bytes, run a stream over them,
 * then compare the value, the position and the fail and eof state. Targets are filled beforehand
 * with a marker value, so a test can tell a target left alone from one that was cleared. The
 * streams work directly on the caller's memory, so each buffer has to outlive its stream.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kvcore/files/KVByteStreams.h"
#include "kvcore/files/KVStream.h"
#include "kvcore/strings/KVString.h"

namespace {

// A read stream over a copy of text (putback may write into its buffer).
struct TextIn {
  explicit TextIn(std::string text)
      : buffer(std::move(text)), stream(buffer.data(), long(buffer.size()), 1) {}
  // Has to stay declared before stream: members are built in declaration order, and stream takes
  // its pointer and size from the finished buffer.
  std::string buffer;
  TKVstrstream stream;
};

// A write stream over a fixed buffer, giving back what was written.
struct TextOut {
  TextOut() : buffer(256, '\0'), stream(buffer.data(), long(buffer.size()), 3) {}
  // The buffer is 256 zero bytes from the start, so the text is cut at the count the stream
  // reports and not at the first zero.
  std::string text() const { return buffer.substr(0, std::size_t(stream.pcount())); }
  std::string buffer;
  TKVstrstream stream;
};

TEST(TextStream, ReadsIntegers) {
  TextIn in("  -12x");
  long v = 99;
  in.stream >> v;
  EXPECT_EQ(v, -12);
  char c = 0;
  in.stream.get(c);
  EXPECT_EQ(c, 'x');

  // The failure rules differ by type: a plus sign fails an unsigned read and leaves the 5 in
  // place, while a signed read of a word fails and stores 0.
  TextIn plus("+7");
  unsigned long u = 5;
  plus.stream >> u;
  EXPECT_TRUE(plus.stream.fail());
  EXPECT_EQ(u, 5u);  // left as it was

  TextIn word("abc");
  long w = 3;
  word.stream >> w;
  EXPECT_TRUE(word.stream.fail());
  EXPECT_EQ(w, 0);

  TextIn negative("-1");
  unsigned long n = 0;
  negative.stream >> n;
  // The minus sign wraps in 32 bits, even where unsigned long has 64 and the language's own
  // conversion of -1 would set them all.
  EXPECT_EQ(n, 0xFFFFFFFFul);
}

TEST(TextStream, ReadsDoublesWithTheirExponent) {
  struct Case {
    const char* text;
    double value;
  } const cases[] = {
      {"1.5e2", 150.0}, {"3e5", 300000.0},  {"2e-6", 2e-6},
      {"-.25", -0.25},  {".", 0.0},         {"7", 7.0},
      {"1E+3", 1000.0}, {"-4.5e-1", -0.45}, {"123456789012345678", 123456789012345678.0},
  };
  for (const Case& c : cases) {
    TextIn in(c.text);
    double v = -1;
    in.stream >> v;
    EXPECT_FALSE(in.stream.fail()) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  // An exponent mark without digits spoils the whole number: "1.5e" does not read as 1.5. A value
  // too large for a double, 1e999, fails as well, and the target keeps its 42.
  for (const char* bad : {"e5", "1.5e", "1e+", "x", "1e999"}) {
    TextIn in(bad);
    double v = 42;
    in.stream >> v;
    EXPECT_TRUE(in.stream.fail()) << bad;
    EXPECT_EQ(v, 42) << bad;
  }
}

// Switches LC_NUMERIC to a locale with a decimal comma for the scope, looking first in the locale
// folder the build makes for the tests; LC_NUMERIC and LOCPATH are put back on every way out.
class DecimalCommaLocale {
 public:
  // The locale name is copied into a string because later setlocale calls may overwrite the one
  // returned here.
  DecimalCommaLocale() : numeric_(std::setlocale(LC_NUMERIC, nullptr)) {
    // Copied before setenv runs, since changing the variable can invalidate the pointer from
    // getenv.
    if (const char* path = std::getenv("LOCPATH")) locpath_ = path;
#ifdef JOT_TEST_LOCALE_DIR
    ::setenv("LOCPATH", JOT_TEST_LOCALE_DIR, 1);
#endif
    // A name that setlocale accepts is not enough: the loop stops only when the decimal point in
    // force really is a comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
        active_ = true;
        break;
      }
  }
  ~DecimalCommaLocale() {
    std::setlocale(LC_NUMERIC, numeric_.c_str());
    if (locpath_) ::setenv("LOCPATH", locpath_->c_str(), 1);
    else ::unsetenv("LOCPATH");
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
  bool active() const { return active_; }

 private:
  std::string numeric_;
  // Empty when the variable was not set at all; the destructor then removes it, since setting it
  // to an empty string would not restore that state.
  std::optional<std::string> locpath_;
  bool active_ = false;
};

// The program's locale may use a comma for the decimal point; the text form never does.
TEST(TextStream, DoublesIgnoreTheLocale) {
  // Taken before the guard exists and compared after its scope has closed, so the last check
  // covers the destructor.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  {
    DecimalCommaLocale comma;
#ifdef JOT_TEST_LOCALE_DIR
    ASSERT_TRUE(comma.active()) << "the build's decimal-comma locale is missing from " JOT_TEST_LOCALE_DIR;
#else
    // The skip returns from the test body, and the guard's destructor still runs on that way out.
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
#endif
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    // A parser that followed the locale would stop at the point and give 2.
    TextIn in("2.75e1");
    double v = 0;
    in.stream >> v;
    EXPECT_FALSE(in.stream.fail());
    EXPECT_EQ(v, 27.5);
  }
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
}

// A colon parts two numbers just as a space does; neither the first nor the second read fails to
// find its digits because of it.
TEST(TextStream, TimeLikeNumbersReadAsTwo) {
  TextIn in("12:30 4");
  double a = 0, b = 0, c = 0;
  in.stream >> a >> b >> c;
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 30);
  EXPECT_EQ(c, 4);
}

// Doubles drop trailing zeros and keep up to eight decimals, so a third ends after eight 3s. 3e9
// is written as 2147483647, the largest signed 32-bit value. Floats keep all eight decimals, which
// makes the rounding of 3.3f visible.
TEST(TextStream, WritesNumbers) {
  struct Case {
    double value;
    const char* text;
  } const doubles[] = {
      {0.1, "0.1"}, {2.0, "2"}, {1.0 / 3.0, "0.33333333"}, {3e9, "2147483647"}, {-5.5, "-5.5"}, {0, "0"},
  };
  for (const Case& c : doubles) {
    TextOut out;
    out.stream << c.value;
    EXPECT_EQ(out.text(), c.text);
  }
  TextOut floats;
  floats.stream << 0.1f << ' ' << 3.3f;
  EXPECT_EQ(floats.text(), "0.10000000 3.29999995");
  TextOut ints;
  ints.stream << long(-42) << ' ' << 0ul << ' ' << short(7);
  EXPECT_EQ(ints.text(), "-42 0 7");
}

TEST(TextStream, WordsAreBoundedByTheirDestination) {
  TextIn in("  hello world");
  char word[16];
  in.stream >> word;
  EXPECT_STREQ(word, "hello");
  in.stream >> word;
  EXPECT_STREQ(word, "world");

  // A word longer than the array is cut, the rest skipped, and the stream fails.
  TextIn longWord("abcdefghijklmnop next");
  char small[5];
  // With no zero byte in the array beforehand, the terminator after "abcd" can only come from the
  // stream.
  std::memset(small, 'z', sizeof small);
  longWord.stream >> small;
  EXPECT_STREQ(small, "abcd");
  EXPECT_TRUE(longWord.stream.fail());
  char after[8];
  // The fail state left by the long word does not block this read, which starts at the next word
  // because the excess was skipped.
  longWord.stream >> after;
  EXPECT_STREQ(after, "next");
}

TEST(TextStream, QuotedStringsRoundTrip) {
  const char five[] = {'a', '"', 'b', '\\', 'c', 0};
  TextOut out;
  out.stream.writeFileRef(five);
  EXPECT_EQ(out.text(), "\"a\\\"b\\\\c\"");

  TextIn in(out.text() + " bare\tnext");
  char back[300];
  // The count is that of the unescaped text: 9 characters were written, with two quotes and two
  // backslashes added, and 5 come back.
  EXPECT_EQ(in.stream.readFileRef(back, sizeof back), 5);
  EXPECT_STREQ(back, five);
  in.stream.readFileRef(back, sizeof back);
  EXPECT_STREQ(back, "bare");
}

// Two limits apply. Text beyond 256 characters is dropped without failing, even though 400 bytes
// are offered; a destination too small for the text, here 3 characters and a terminator, does
// fail.
TEST(TextStream, QuotedStringsAreCut) {
  const std::string body(300, 'q');
  TextIn in("\"" + body + "\" 5");
  char back[400];
  EXPECT_EQ(in.stream.readFileRef(back, sizeof back), 256);
  EXPECT_EQ(std::string(back), body.substr(0, 256));
  EXPECT_FALSE(in.stream.fail());
  long next = 0;
  in.stream >> next;  // the rest of the long string was skipped
  EXPECT_EQ(next, 5);

  TextIn small("\"abcdef\"");
  char four[4];
  EXPECT_EQ(small.stream.readFileRef(four, sizeof four), 3);
  EXPECT_STREQ(four, "abc");
  EXPECT_TRUE(small.stream.fail());
}

// Offsets from the end count backwards here, so 10 from the end of 10 bytes is position 0. Each
// row starts at 2: moving 2 on gives 4, moving 3 back would give -1 and is refused. The LONG_MAX
// and LONG_MIN rows would overflow if the sum were formed before the range check.
TEST(MemoryStream, SeekTable) {
  char data[10] = {};
  struct Case {
    long offset;
    TKViostream::seek_dir dir;
    long position;  // -1: fails, position unchanged
    bool eof;
  } const cases[] = {
      {0, TKViostream::end, 10, true},         {11, TKViostream::beg, -1, false},
      {-1, TKViostream::beg, -1, false},       {3, TKViostream::beg, 3, false},
      {2, TKViostream::cur, 4, false},         {-3, TKViostream::cur, -1, false},
      {10, TKViostream::end, 0, false},        {11, TKViostream::end, -1, false},
      {LONG_MAX, TKViostream::cur, -1, false}, {LONG_MIN, TKViostream::cur, -1, false},
  };
  for (const Case& c : cases) {
    // A new stream for each row keeps the fail and eof state of one row out of the next.
    TKVstrstream s(data, 10, 1);
    s.seek(2, TKViostream::beg);
    s.seek(c.offset, c.dir);
    EXPECT_EQ(s.tell(), c.position < 0 ? 2 : c.position) << c.offset << " " << c.dir;
    EXPECT_EQ(s.fail(), c.position < 0);
    EXPECT_EQ(s.eof(), c.eof);
  }
}

TEST(MemoryStream, ShortReadsAndGet) {
  char data[5] = {1, 2, 3, 4, 5};
  TKVstrstream s(data, 5, 1);
  char out[8] = {};
  s.read(out, 8);
  EXPECT_EQ(s.gcount(), 5);
  EXPECT_TRUE(s.eof());
  EXPECT_EQ(out[4], 5);

  char c = 'k';
  s.get(c);
  EXPECT_EQ(c, 'k');  // nothing left: unchanged
  // Putting back steps from 5 to 4 and stores the character there, so even a read stream changes
  // its buffer.
  s.putback('z');
  EXPECT_EQ(data[4], 'z');

  char none[2] = {0, 0};  // size 0 takes the length of the text at the buffer
  TKVstrstream zero(none, 0, 1);
  zero.read(out, 3);
  EXPECT_EQ(zero.gcount(), 0);

  // A get after a failure clears it.
  TKVstrstream f(data, 5, 1);
  // The refused seek leaves the position at 0, so the get that follows has a byte to read.
  f.seek(99, TKViostream::beg);
  ASSERT_TRUE(f.fail());
  f.get(c);
  EXPECT_FALSE(f.fail());
}

TEST(MemoryStream, WritesThatDoNotFitFail) {
  char data[4];
  TKVstrstream s(data, 4, 2);
  s.write("ab", 2);
  EXPECT_TRUE(s.good());
  // Two bytes are in and three more would need 5 of 4, so none of them is stored and the count
  // stays at 2. The next two fit exactly and clear the failure.
  s.write("cde", 3);  // FlushBuffer cannot make room: fails once, no endless retry
  EXPECT_TRUE(s.fail());
  EXPECT_EQ(s.pcount(), 2);
  s.write("cd", 2);
  EXPECT_TRUE(s.good());
  s.seek(1, TKViostream::beg);
  s.write("x", LONG_MAX);  // a count that would overflow the position
  EXPECT_TRUE(s.fail());
  // The count follows the position, so seeking back to 1 lowers it although 4 bytes had been
  // written.
  EXPECT_EQ(s.pcount(), 1);

  // Size 0 is refused for writing, whereas a read stream takes it as a request to measure the
  // text.
  TKVstrstream noSize(data, 0, 2);
  EXPECT_TRUE(noSize.fail());
  TKVstrstream nullBuffer(nullptr, 5, 1);
  EXPECT_TRUE(nullBuffer.fail());
}

TEST(ByteSwapStream, NumbersAreBigEndian) {
  char data[32] = {};
  TKVByteSwapStream out(data, sizeof data);
  // A long takes 4 bytes in the stream whatever its size in memory. The short then starts at 4 and
  // the double at 6, which is where its first byte is checked below.
  out << long(0x01020304) << short(0x0506) << double(-1.25) << float(0.5f) << char(9);
  EXPECT_EQ(std::vector<char>(data, data + 6), (std::vector<char>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ((unsigned char)data[6], 0xBF);  // -1.25: sign and exponent first

  TKVByteSwapStream in(data, sizeof data);
  long l = 0;
  short s = 0;
  double d = 0;
  float f = 0;
  char c = 0;
  in >> l >> s >> d >> f >> c;
  EXPECT_EQ(l, 0x01020304);
  EXPECT_EQ(s, 0x0506);
  EXPECT_EQ(d, -1.25);
  EXPECT_EQ(f, 0.5f);
  EXPECT_EQ(c, 9);

  // The Read functions have to agree with the operators, so they go over the same bytes from the
  // start.
  TKVByteSwapStream again(data, sizeof data);
  EXPECT_EQ(again.ReadLong(), 0x01020304);
  EXPECT_EQ(again.ReadShort(), 0x0506);
  EXPECT_EQ(again.ReadDouble(), -1.25);
  EXPECT_EQ(again.ReadFloat(), 0.5f);

  char negative[4] = {char(0xFF), char(0xFF), char(0xFF), char(0xFE)};
  TKVByteSwapStream n(negative, 4);
  long nl = 0;
  n >> nl;
  // The 32-bit sign has to be extended: where long has 64 bits, plain widening would give
  // 4294967294.
  EXPECT_EQ(nl, -2);
}

TEST(ByteSwapStream, ShortDataFailsAndLeavesTheTarget) {
  char data[3] = {1, 2, 3};
  TKVByteSwapStream in(data, 3);
  long v = 77;
  in >> v;
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(v, 77);
  TKVByteSwapStream again(data, 3);
  // With no target to leave alone, the function form returns 0, so fail() is what tells cut data
  // from a stored zero.
  EXPECT_EQ(again.ReadLong(), 0);
  EXPECT_TRUE(again.fail());
}

// A capacity of 255 gets a one-byte length and 1023 a four-byte one, so "abc" fills bytes 0 to 3
// and the second length bytes 4 to 7. Reader and writer need the same form, or the length bytes
// are taken for text.
TEST(ByteSwapStream, StringLengthFormFollowsCapacity) {
  char data[64] = {};
  TKVByteSwapStream out(data, sizeof data);
  TKVString255 shortForm("abc");
  TKVString1023 longForm("de");
  out << shortForm << longForm;
  EXPECT_EQ(data[0], 3);
  EXPECT_EQ(std::string(data + 1, 3), "abc");
  EXPECT_EQ(std::vector<char>(data + 4, data + 8), (std::vector<char>{0, 0, 0, 2}));

  TKVByteSwapStream in(data, sizeof data);
  TKVString255 a;
  TKVString1023 b;
  in >> a >> b;
  EXPECT_EQ(std::string(a), "abc");
  EXPECT_EQ(std::string(b), "de");
}

// A dynamic string has no fixed capacity: it always takes the four-byte form,
// so what is written reads back whatever capacity the target starts with.
TEST(ByteSwapStream, DynamicStringsTakeTheLongForm) {
  char data[16] = {};
  TKVByteSwapStream out(data, sizeof data);
  TKVDynamicString written("xyz");
  out << written;
  EXPECT_EQ(std::vector<char>(data, data + 7), (std::vector<char>{0, 0, 0, 3, 'x', 'y', 'z'}));
  TKVByteSwapStream in(data, sizeof data);
  TKVDynamicString read;
  in >> read;
  EXPECT_EQ(std::string(read), "xyz");
}

// A length field larger than the data left must not read past the buffer.
TEST(ByteSwapStream, LongLengthFieldsAreBounded) {
  struct Case {
    std::vector<unsigned char> bytes;
    bool longForm;
  } const cases[] = {
      {{0x00, 0x01, 0x00, 0x00, 'a', 'b'}, true},  // 65536 claimed, 2 present
      {{0xFF, 0xFF, 0xFF, 0xFF}, true},
      {{200, 'x'}, false},
      {{0x00, 0x00}, true},  // the length itself is cut
  };
  for (const Case& c : cases) {
    std::vector<char> data(c.bytes.begin(), c.bytes.end());
    TKVByteSwapStream in(data.data(), long(data.size()));
    // Both strings start with "old" to show that a failed read empties its target, unlike a failed
    // number, and that the stream ends up at the end of its data.
    TKVString1023 big("old");
    TKVString255 small("old");
    if (c.longForm) in >> big;
    else in >> small;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(std::string(c.longForm ? std::string(big) : std::string(small)), "");
    EXPECT_EQ(in.pcount(), long(data.size()));
  }
}

TEST(ByteHelpers, SwapAndLength) {
  char l[4] = {1, 2, 3, 4};
  // Exactly four bytes are reversed, also where long has eight; the array has no room for more.
  ConvertLongPtr(l);
  EXPECT_EQ(std::vector<char>(l, l + 4), (std::vector<char>{4, 3, 2, 1}));
  char s[2] = {1, 2};
  ConvertShortPtr(s);
  EXPECT_EQ(s[0], 2);
  EXPECT_EQ(Rstrlen("abc"), 3);
}

}  // namespace

// The byte view reads and seeks exactly as a memory stream over a copy of the same bytes, and
// never changes them.
TEST(ByteStreams, AViewReadsAndSeeksAsACopyDoes) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Step {
    char what;  // 's': seek, 'r': read
    long amount;
    TKViostream::seek_dir dir;
    long tell;   // where both stand afterwards
    long count;  // bytes read
    int first;   // the first byte read; 0 when none
  } const steps[] = {
      {'r', 3, TKViostream::beg, 3, 3, 1},   {'s', 2, TKViostream::cur, 5, 0, 0},
      {'r', 2, TKViostream::beg, 7, 2, 6},   {'s', -1, TKViostream::beg, 7, 0, 0},
      {'r', 20, TKViostream::beg, 10, 3, 8}, {'s', 0, TKViostream::end, 10, 0, 0},
      {'r', 1, TKViostream::beg, 10, 0, 0},  {'s', -4, TKViostream::end, 6, 0, 0},
      {'r', -1, TKViostream::beg, 6, 0, 0},  {'s', LONG_MAX, TKViostream::cur, 6, 0, 0},
      {'s', 11, TKViostream::beg, 11, 0, 0}, {'r', 4, TKViostream::beg, 11, 0, 0},
  };
  // Both streams live through the whole table, so each step starts where the one before it ended
  // and the rows cannot be reordered. Seeking differs from TKVstrstream: -4 from the end gives 6,
  // and position 11, past the ten bytes, is reached, with reads there giving nothing.
  TKVMemoryStream copy(bytes);
  TKVByteViewStream view(bytes.data(), long(bytes.size()));
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.what << " " << step.amount);
    char a[32] = {}, b[32] = {};
    if (step.what == 's') {
      copy.seek(step.amount, step.dir);
      view.seek(step.amount, step.dir);
    } else {
      copy.read(a, step.amount);
      view.read(b, step.amount);
      EXPECT_EQ(view.gcount(), step.count);
      EXPECT_EQ(copy.gcount(), view.gcount());
      EXPECT_EQ(b[0], step.first);
      // Compares the full 32 bytes, so it also catches a stream that writes beyond the count it
      // reports.
      EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    }
    EXPECT_EQ(view.tell(), step.tell);
    EXPECT_EQ(copy.tell(), view.tell());
    EXPECT_EQ(copy.fail(), view.fail());
    EXPECT_EQ(copy.eof(), view.eof());
  }
  view.seek(3, TKViostream::beg);
  view.putback('z');
  EXPECT_TRUE(view.fail());
  view.write("xy", 2);
  EXPECT_TRUE(view.fail());
  EXPECT_EQ(bytes[2], 3);

  // A null pointer counts as no data, even with a size of 5, so the read reports the end.
  TKVByteViewStream empty(nullptr, 5);
  char c[2];
  empty.read(c, 1);
  EXPECT_EQ(empty.gcount(), 0);
  EXPECT_TRUE(empty.eof());
}
