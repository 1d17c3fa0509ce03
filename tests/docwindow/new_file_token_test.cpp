// The "new_3" token's payload: words big-endian, the resolution as a 12-byte extended real (six
// little-endian words: exponent twice, then the significand), the name padded to an even size
// and cut at 255 bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "docwindow/NewFileToken.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(NewFileToken, PayloadCarriesEveryValueInItsStoredForm) {
  const Bytes r150 = {0x06, 0x40, 0x06, 0x40, 0x00, 0x96, 0, 0, 0, 0, 0, 0};
  const Bytes r72 = {0x05, 0x40, 0x05, 0x40, 0x00, 0x90, 0, 0, 0, 0, 0, 0};
  const Bytes r300 = {0x07, 0x40, 0x07, 0x40, 0x00, 0x96, 0, 0, 0, 0, 0, 0};
  const std::string longName(300, 'x');
  const struct {
    const char* what;
    NewFileTokenValues values;
    Bytes expected;
  } cases[] = {
      {"a still picture, odd name length padded",
       {1024, 768, 150.0, 1, 1, 1, 0x00FFFFFF, false, 1, "Untitled-1"},
       Concat({{0x04, 0x00, 0x03, 0x00},
               r150,
               {0, 1, 0, 1, 0, 1, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1},
               {10},
               Text("Untitled-1"),
               {0}})},
      {"a movie of 12 frames in other units",
       {640, 480, 300.0, 2, 3, 2, 0x00123456, true, 12, "Pond"},
       Concat({{0x02, 0x80, 0x01, 0xE0},
               r300,
               {0, 2, 0, 3, 0, 2, 0x00, 0x12, 0x34, 0x56, 0, 1, 0, 12},
               {4},
               Text("Pond"),
               {0}})},
      {"no name: the length byte and its pad",
       {1, 1, 72.0, 0, 0, 0, 0, false, 1, ""},
       Concat({{0, 1, 0, 1}, r72, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0}})},
      {"an even name length is not padded",
       {1, 1, 72.0, 0, 0, 0, 0, false, 1, "Sea"},
       Concat({{0, 1, 0, 1}, r72, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {3}, Text("Sea")})},
      {"a name longer than a length byte holds is cut at 255",
       {1, 1, 72.0, 0, 0, 0, 0, false, 1, longName},
       Concat({{0, 1, 0, 1},
               r72,
               {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
               {255},
               Text(longName.substr(0, 255))})},
  };
  for (const auto& c : cases) {
    const Bytes payload = new_file_token_payload(c.values);
    EXPECT_EQ(payload, c.expected) << c.what;
    EXPECT_EQ(payload.size() % 2, 0u) << c.what;
  }
}

}  // namespace
