#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace platform {
namespace {

const std::uint8_t kBytes[] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
constexpr std::uint64_t kUntouched = 0x5A5A5A5A5A5A5A5Aull;

// Reads an unsigned field of `width` bytes into a value that starts as kUntouched.
bool ReadUnsigned(ByteReader& r, int width, std::uint64_t& out) {
  auto readAs = [&](auto value) {
    const auto sentinel = static_cast<decltype(value)>(kUntouched);
    value = sentinel;
    const bool ok = r.read(value);
    // A failed read that left the value alone reports kUntouched itself.
    out = (!ok && value == sentinel) ? kUntouched : std::uint64_t(value);
    return ok;
  };
  switch (width) {
    case 1:
      return readAs(std::uint8_t{});
    case 2:
      return readAs(std::uint16_t{});
    case 4:
      return readAs(std::uint32_t{});
    default:
      return readAs(std::uint64_t{});
  }
}

TEST(ByteReader, NeverReadsPastItsEnd) {
  struct Step {
    int width;
    bool ok;
    std::uint64_t value;  // when ok: the big-endian value of the bytes read
  };
  struct Case {
    const char* name;
    std::size_t size;  // bytes of kBytes the reader may see
    std::vector<Step> steps;
  } const cases[] = {
      {"a field that fits", 4, {{4, true, 0x12345678}}},
      {"one byte short", 3, {{4, false, 0}}},
      {"fields back to back", 7, {{1, true, 0x12}, {2, true, 0x3456}, {4, true, 0x789ABCDE}}},
      {"exactly to the end, then nothing", 8, {{8, true, 0x123456789ABCDEF0ull}, {1, false, 0}}},
      {"the last field runs over", 6, {{2, true, 0x1234}, {8, false, 0}}},
      // After a failure even a field that would fit is refused.
      {"a failure is for good", 3, {{4, false, 0}, {1, false, 0}, {2, false, 0}}},
      {"nothing to read", 0, {{1, false, 0}}},
  };
  for (const Case& c : cases) {
    ByteReader r(kBytes, c.size);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      std::uint64_t value = 0;
      EXPECT_EQ(ReadUnsigned(r, step.width, value), step.ok) << c.name << ", step " << i;
      if (step.ok) {
        EXPECT_EQ(value, step.value) << c.name << ", step " << i;
      } else {
        EXPECT_EQ(value, kUntouched) << c.name << ", step " << i << ": a failed read yields nothing";
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.remaining(), 0u) << c.name;
      }
    }
  }
}

TEST(ByteReader, BytesStringsAndSeeksAreBoundedToo) {
  struct Case {
    const char* name;
    std::size_t size;
    bool (*read)(ByteReader&, std::string&);
    bool ok;
    const char* text;  // what `out` holds afterwards
  } const cases[] = {
      {"a string that fits", 4, [](ByteReader& r, std::string& s) { return r.readString(3, s); }, true,
       "\x12\x34\x56"},
      {"a string one byte long", 2, [](ByteReader& r, std::string& s) { return r.readString(3, s); }, false,
       "untouched"},
      {"a skip past the end", 2,
       [](ByteReader& r, std::string& s) { return r.skip(3) || r.readString(1, s); }, false, "untouched"},
      {"a seek to the end", 4, [](ByteReader& r, std::string& s) { return r.seek(4) && r.readString(0, s); },
       true, ""},
      {"a seek past the end", 4, [](ByteReader& r, std::string&) { return r.seek(5); }, false, "untouched"},
      {"a read after a failed seek", 4,
       [](ByteReader& r, std::string& s) { return r.seek(9) || r.readString(1, s); }, false, "untouched"},
  };
  for (const Case& c : cases) {
    ByteReader r(kBytes, c.size);
    std::string out = "untouched";
    EXPECT_EQ(c.read(r, out), c.ok) << c.name;
    EXPECT_EQ(r.ok(), c.ok) << c.name;
    EXPECT_EQ(out, c.text) << c.name;
  }
}

// Signed and floating fields keep their bits; the writer lays them out as the
// reader expects them.
TEST(ByteReader, ReadsWhatTheWriterWrote) {
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
  w.write<std::int16_t>(-2);
  w.write<float>(1.0f);
  w.write<double>(-0.5);
  w.write<std::int32_t>(-65536);
  // Worked by hand: -2 is FFFE; 1.0f is 3F800000; -0.5 is BFE0000000000000; -65536 is FFFF0000.
  const std::vector<std::uint8_t> expected = {0xFF, 0xFE, 0x3F, 0x80, 0x00, 0x00, 0xBF, 0xE0, 0x00,
                                              0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
  EXPECT_EQ(bytes, expected);

  ByteReader r(bytes.data(), bytes.size());
  std::int16_t s = 0;
  float f = 0;
  double d = 0;
  std::int32_t l = 0;
  EXPECT_TRUE(r.read(s) && r.read(f) && r.read(d) && r.read(l));
  EXPECT_EQ(s, -2);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(d, -0.5);
  EXPECT_EQ(l, -65536);
  EXPECT_EQ(r.remaining(), 0u);
}

}  // namespace
}  // namespace platform
