/*
 * Checks how dialog templates become big-endian bytes and come back, and how unsound input is
 * refused. Most tests take good bytes from encoded() and then cut, overwrite or lengthen them
 * before decoding. A refusal has to come with an error text, and the tests that look at the output
 * expect it unchanged.
 */
#include "DialogTestSupport.h"

#include "base/DialogTemplate.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Adds to the sample dialog the values that are easiest to lose on the way: a negative position, a
// two-byte character in the title, a negative resource id and a hidden item.
DialogTemplate everyKindOfItem() {
  DialogTemplate t = sampleDialog();
  t.x = -40;
  t.y = 300;
  t.closeBox = true;
  t.title = "R\u00e9glages";
  DialogTemplateItem icon = item(DialogItemType::Icon, {280, 124, 32, 32});
  icon.resourceId = -12;
  DialogTemplateItem picture = item(DialogItemType::Picture, {120, 124, 40, 20});
  picture.resourceId = 128;
  picture.hidden = true;
  t.items.push_back(icon);
  t.items.push_back(picture);
  return t;
}

// Uses EXPECT because ASSERT needs a function returning void; after a failure the caller goes on
// with whatever bytes there are.
Bytes encoded(const DialogTemplate& t) {
  Bytes b;
  std::string error;
  EXPECT_TRUE(encodeDialogTemplate(t, b, error)) << error;
  return b;
}

TEST(DialogTemplate, DecodeGivesBackWhatWasEncoded) {
  DialogTemplate smallest;
  smallest.width = 1;
  smallest.height = 1;
  // The smallest template has no items and an empty title, so it covers the counts of zero.
  for (const DialogTemplate& t : {everyKindOfItem(), messageAlert(DialogKind::Note), smallest}) {
    const Bytes b = encoded(t);
    DialogTemplate back;
    std::string error;
    ASSERT_TRUE(decodeDialogTemplate(b.data(), b.size(), back, error)) << error;
    EXPECT_EQ(back, t);
  }
}

TEST(DialogTemplate, DataIsBigEndian) {
  DialogTemplate t;
  t.width = 0x0102;
  t.height = 0x0304;
  // As a signed 16-bit number -2 is 0xFFFE, which puts FF at offset 4 and FE at offset 5.
  t.x = -2;
  const Bytes b = encoded(t);
  // version, kind, flags, then x, y, width, height.
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(b[1], 0x01);
  EXPECT_EQ(b[4], 0xFF);
  EXPECT_EQ(b[5], 0xFE);
  EXPECT_EQ(b[8], 0x01);
  EXPECT_EQ(b[9], 0x02);
  EXPECT_EQ(b[10], 0x03);
  EXPECT_EQ(b[11], 0x04);
}

TEST(DialogTemplate, AlertStagesMarkItemTwoAsDefault) {
  EXPECT_EQ(alertStagesFor(1) & 0x8, 0);
  EXPECT_EQ(alertStagesFor(2) & 0x8, 0x8);
}

TEST(DialogTemplate, EveryTruncationIsRefusedWithoutTouchingTheOutput) {
  const Bytes b = encoded(everyKindOfItem());
  // Starts with no bytes at all and stops one short of the full length, the one length that must
  // decode.
  for (std::size_t n = 0; n < b.size(); ++n) {
    DialogTemplate out;
    out.title = "untouched";
    std::string error;
    EXPECT_FALSE(decodeDialogTemplate(b.data(), n, out, error)) << n;
    EXPECT_FALSE(error.empty()) << n;
    EXPECT_EQ(out.title, "untouched") << n;
  }
}

TEST(DialogTemplate, RandomDamageNeverCrashesAndAnyAcceptedTemplateIsSound) {
  const Bytes good = encoded(everyKindOfItem());
  std::uint32_t seed = 12345;
  // The fixed seed makes a failing round repeatable. The low eight bits are dropped because they
  // repeat after short periods in a generator of this kind.
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    Bytes b = good;
    // Overwrites one to four bytes. A new byte may equal the old one or still make a valid
    // template, so both outcomes are allowed, each with its own check.
    for (int k = 0, flips = 1 + static_cast<int>(next() % 4); k < flips; ++k)
      b[next() % b.size()] = static_cast<std::uint8_t>(next());
    DialogTemplate out;
    std::string error;
    if (decodeDialogTemplate(b.data(), b.size(), out, error))
      EXPECT_EQ(validateDialogTemplate(out), "") << round;
    else EXPECT_FALSE(error.empty()) << round;
  }
}

TEST(DialogTemplate, DamagedFieldsAreNamed) {
  const Bytes good = encoded(messageAlert());
  // Offsets: 0 version, 2 kind, 3 flags, 12 stages, 14 default, 16 cancel,
  // 18 title length (0), 19 item count, 21 first item's type.
  struct Case {
    const char* name;
    std::size_t offset;
    std::uint8_t value;
    const char* expected;
  };
  // Offsets 15 and 17 are low bytes, so the numbers stand as written; 8 and 19 are high bytes.
  // 0x80 at offset 8 makes the width negative, and 0x7F at 19 claims at least 32512 items. Default
  // 3 names an existing item, but an alert accepts just 1 or 2.
  const Case cases[] = {
      {"version", 1, 2, "version"},
      {"kind", 2, 9, "kind"},
      {"window flags", 3, 0x80, "flags"},
      {"width", 8, 0x80, "size"},
      {"default item", 15, 9, "default item"},
      {"alert default 3", 15, 3, "1 or 2"},
      {"cancel item", 17, 4, "cancel item"},
      {"item type", 21, 3, "item type"},
      {"item flags", 22, 0x10, "item flags"},
      {"item count too large", 19, 0x7F, "items"},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    b[c.offset] = c.value;
    DialogTemplate out;
    std::string error;
    EXPECT_FALSE(decodeDialogTemplate(b.data(), b.size(), out, error)) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
  // A complete template followed by one spare byte is refused too: the length must match exactly.
  Bytes longer = good;
  longer.push_back(0);
  DialogTemplate out;
  std::string error;
  EXPECT_FALSE(decodeDialogTemplate(longer.data(), longer.size(), out, error));
  EXPECT_NE(error.find("follow"), std::string::npos) << error;
}

TEST(DialogTemplate, EncodeRefusesUnsoundTemplates) {
  struct Case {
    const char* name;
    void (*damage)(DialogTemplate&);
  };
  // The alert has three items, so default 4 is one too many. A title of 256 bytes is one more than
  // its single length byte can count.
  const Case cases[] = {
      {"no width", [](DialogTemplate& t) { t.width = 0; }},
      {"default past the items", [](DialogTemplate& t) { t.defaultItem = 4; }},
      {"negative cancel", [](DialogTemplate& t) { t.cancelItem = -1; }},
      {"long title", [](DialogTemplate& t) { t.title.assign(256, 'x'); }},
      {"long text", [](DialogTemplate& t) { t.items[2].text.assign(40000, 'x'); }},
      {"negative item size", [](DialogTemplate& t) { t.items[0].width = -1; }},
      {"alert default 0", [](DialogTemplate& t) { t.defaultItem = 0; }},
  };
  for (const Case& c : cases) {
    DialogTemplate t = messageAlert();
    c.damage(t);
    Bytes b;
    std::string error;
    EXPECT_FALSE(encodeDialogTemplate(t, b, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // No half-written bytes may be left behind when encoding fails.
    EXPECT_TRUE(b.empty()) << c.name;
  }
}

}  // namespace
}  // namespace platform::testing
