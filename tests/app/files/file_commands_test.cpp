// The names Iterative Save gives, and the save_as token's payload.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/files/FileCommands.h"
#include "app/files/FileTokens.h"

namespace {

// Both functions under test work on values alone, so no document or window is set up here. U
// converts plain text to the string type they take, through a C pointer, so text ends at its first
// zero byte.
TKVStringUTF8 U(std::string const& s) {
  TKVStringUTF8 out;
  out.FromCPtr(s.c_str());
  return out;
}

TEST(IterativeSave, NamesCountOnFromTheLastNumber) {
  struct Case {
    std::string name;
    std::string want;  // empty: Save As instead
  };
  // Only an underscore with exactly three digits after a non-empty stem counts on; otherwise _001
  // is added. 999 has no successor. A stem of 100 letters still takes the suffix, one of 101 does
  // not.
  Case const cases[] = {
      {"Study.rif", "Study_001.rif"},
      {"Study_001.rif", "Study_002.rif"},
      {"Study_041.rif", "Study_042.rif"},
      {"Study_998.rif", "Study_999.rif"},
      {"Study_999.rif", ""},
      {"Study", "Study_001"},
      {"Study_01.rif", "Study_01_001.rif"},
      {"Study-001.rif", "Study-001_001.rif"},
      {"_001.rif", "_001_001.rif"},
      {"a_12x.png", "a_12x_001.png"},
      {std::string(100, 'b') + ".rif", std::string(100, 'b') + "_001.rif"},
      {std::string(101, 'b') + ".rif", ""},
  };
  for (Case const& c : cases) EXPECT_EQ(iterative_save_name(U(c.name)).ToUTF8(), c.want) << c.name;
}

TEST(FileTokens, SaveAsPayloadIsAPaddedPathThenTypeAndFlags) {
  using Bytes = std::vector<std::uint8_t>;
  // A length byte and six characters make seven, so one zero byte evens the field. Words go high
  // byte first: -7 is 0xFF 0xF9. A path of 256 characters yields no payload.
  EXPECT_EQ(save_as_payload(U("/a.rif"), 1, 3), (Bytes{6, '/', 'a', '.', 'r', 'i', 'f', 0, 0, 1, 0, 3}));
  EXPECT_EQ(save_as_payload(U("/ab"), -7, 0), (Bytes{3, '/', 'a', 'b', 0xFF, 0xF9, 0, 0}));
  EXPECT_TRUE(save_as_payload(U("/" + std::string(255, 'x')), 1, 0).empty())
      << "longer than a token's string";
}

}  // namespace
