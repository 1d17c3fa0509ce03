// Stored menus: what a damaged or unsound record gives, and that a sound one reads back whole.

#include <gmock/gmock.h>
#include <algorithm>
#include <gtest/gtest.h>

#include "base/MenuTemplate.h"

namespace {

using platform::MenuTemplate;
using Bytes = std::vector<std::uint8_t>;

// Version 1, enabled, title "M", one item "A" (flags, key, modifiers, submenu, text).
Bytes OneItem(std::uint8_t flags, std::uint8_t key, std::uint8_t modifiers, std::uint8_t submenuHigh,
              std::uint8_t submenuLow) {
  // The third byte is 0 for an enabled menu. A length byte comes before each text, and the item
  // count takes two bytes, high byte first. The submenu is stored the same way, so a high byte of
  // 1 and a low byte of 0 mean 256.
  return {0, 1, 0, 1, 'M', 0, 1, flags, key, modifiers, submenuHigh, submenuLow, 1, 'A'};
}

TEST(MenuTemplate, DamagedRecordsAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    Bytes data;
    const char* errorPart;
  };
  // 0x03E9 = 1001. The record stops after the count, so the count has to be checked before any
  // item is read; otherwise the error would be that the record ends early.
  Bytes tooMany = {0, 1, 0, 0, 0x03, 0xE9};  // 1001 items
  Bytes trailing = OneItem(0, 0, 0, 0, 0);
  trailing.push_back(0);
  // The item still gives a text length of 1, but its only character is gone.
  Bytes cut = OneItem(0, 0, 0, 0, 0);
  cut.pop_back();
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"version 2", {0, 2, 0, 0, 0, 0}, "unknown menu record version 2"},
      {"title past the end", {0, 1, 0, 9, 'M'}, "ends early"},
      {"item text cut", cut, "ends early"},
      {"a byte after the last item", trailing, "bytes after"},
      {"1001 items", tooMany, "at most 1000 items"},
      {"escape as key", OneItem(0, 0x1B, 0, 0, 0), "printable character"},
      {"space as key", OneItem(0, ' ', 0, 0, 0), "printable character"},
      {"modifier bit 3", OneItem(0, 'K', 8, 0, 0), "unknown modifier keys"},
      {"shift without a key", OneItem(0, 0, 1, 0, 0), "without a key equivalent"},
      {"submenu 256", OneItem(0, 0, 0, 1, 0), "1 to 255"},
      {"submenu -1", OneItem(0, 0, 0, 0xFF, 0xFF), "1 to 255"},
      {"submenu with key", OneItem(0, 'K', 0, 0, 9), "no key equivalent"},
  };
  for (const Case& c : cases) {
    MenuTemplate out;
    // A title set beforehand shows that a refused record leaves the caller's menu as it was, not
    // half filled.
    out.title = "kept";
    std::string error;
    EXPECT_FALSE(platform::decodeMenuTemplate(c.data.data(), c.data.size(), out, error)) << c.what;
    EXPECT_THAT(error, ::testing::HasSubstr(c.errorPart)) << c.what;
    EXPECT_EQ(out.title, "kept") << c.what;
    EXPECT_TRUE(out.items.empty()) << c.what;
  }
}

TEST(MenuTemplate, SoundRecordsReadBackWhole) {
  MenuTemplate menu;
  menu.title = "Caf\xc3\xa9";
  menu.enabled = false;
  // Several values sit at their limits: the three modifier bits together (1 | 2 | 4 = 7), submenu
  // 255, a text of 255 bytes, and '~', the last printable ASCII character.
  menu.items = {{"Open", true, 'O', 0, 0},
                {"Save As", true, 'S', 1 | 2 | 4, 0},
                {"-", false, 0, 0, 0},
                {"Recent", true, 0, 0, 255},
                {std::string(255, 'x'), false, '~', 0, 0}};
  Bytes bytes;
  std::string error;
  ASSERT_TRUE(platform::encodeMenuTemplate(menu, bytes, error)) << error;
  // A separator item: disabled, no key, no modifiers, no submenu, text "-".
  const Bytes separator = {1, 0, 0, 0, 0, 1, '-'};
  // The stored bytes are checked directly as well, since a round trip alone would also pass if
  // writer and reader shared the same mistake.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), separator.begin(), separator.end()), bytes.end());
  EXPECT_EQ(bytes[2], 1);  // the whole menu disabled
  MenuTemplate back;
  ASSERT_TRUE(platform::decodeMenuTemplate(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(back, menu);
}

TEST(MenuTemplate, UnsoundMenusAreNotWritten) {
  struct Case {
    const char* what;
    MenuTemplate menu;
    const char* errorPart;
  };
  // 256 is one more than a length byte can hold. Fields left out of an item take their defaults,
  // and errors count items from 1.
  const Case cases[] = {
      {"long title", {std::string(256, 't'), true, {}}, "title holds at most 255"},
      {"long item", {"M", true, {{std::string(256, 'i')}}}, "item 1: a text holds at most 255"},
      {"too many items", {"M", true, std::vector<platform::MenuTemplateItem>(1001)}, "at most 1000 items"},
      {"second item's key", {"M", true, {{"A"}, {"B", true, '\n'}}}, "item 2: a key equivalent"},
  };
  for (const Case& c : cases) {
    // The byte already in the output must still be alone there after a refusal.
    Bytes out = {7};
    std::string error;
    EXPECT_FALSE(platform::encodeMenuTemplate(c.menu, out, error)) << c.what;
    EXPECT_THAT(error, ::testing::HasSubstr(c.errorPart)) << c.what;
    EXPECT_EQ(out, Bytes{7}) << c.what;
  }
}

}  // namespace
