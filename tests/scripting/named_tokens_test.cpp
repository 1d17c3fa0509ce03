// Tokens that name library items: the body token as written, and its split refusing names' sizes
// that a damaged or hostile script could give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreamHelpers.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace {

TEST(NamedTokens, BodyTokenSplitsBackIntoItsNamesAndBytes) {
  auto writer = open_memory_writer(false);
  put_named_body(writer.get(), 0x1234, {"Lib", "Kraft"}, Bytes{7, 8, 9});
  const Bytes stream = bytes_of(*writer);
  // Header, the names' size, "Lib" (4), "Kraft" (6), three bytes and a zero keeping it even.
  const Bytes expected = {0x12, 0x34, 0, 0,   0,   0,   0,   24,  0, 10, 3, 'L',
                          'i',  'b',  5, 'K', 'r', 'a', 'f', 't', 7, 8,  9, 0};
  EXPECT_EQ(stream, expected);

  const Bytes payload(stream.begin() + kTokenHeaderSize, stream.end());
  std::string names[2];
  Bytes body;
  ASSERT_TRUE(split_named_body(payload, names, body));
  EXPECT_EQ(names[0], "Lib");
  EXPECT_EQ(names[1], "Kraft");
  EXPECT_EQ(body, (Bytes{7, 8, 9, 0})) << "the even-length pad comes back with the bytes";
}

TEST(NamedTokens, DamagedNamesSizesAreRefused) {
  // Each payload holds two names "a" and "b" (2 bytes each) and the body {5, 6}.
  struct Case {
    const char* what;
    Bytes payload;
  };
  const Case cases[] = {
      {"empty payload", {}},
      {"one byte", {0}},
      {"names' size past the payload", {0x7F, 0xFF, 1, 'a', 1, 'b', 5, 6}},
      {"names' size short of the second name", {0, 2, 1, 'a', 1, 'b', 5, 6}},
      {"names' size past the names into the body", {0, 6, 1, 'a', 1, 'b', 5, 6}},
      {"a name's length past the names", {0, 4, 1, 'a', 9, 'b', 5, 6}},
  };
  for (const Case& c : cases) {
    std::string names[2];
    Bytes body{42};
    EXPECT_FALSE(split_named_body(c.payload, names, body)) << c.what;
    EXPECT_EQ(body, Bytes{42}) << c.what << ": nothing taken";
  }
  std::string names[2];
  Bytes body;
  EXPECT_TRUE(split_named_body({0, 4, 1, 'a', 1, 'b', 5, 6}, names, body));
  EXPECT_EQ(body, (Bytes{5, 6}));
}

}  // namespace
