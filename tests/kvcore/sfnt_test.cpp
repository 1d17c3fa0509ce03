/*
 * Looks up names and tables in a TrueType face, DejaVu Sans Bold, which is loaded once into kSans
 * and shared by the tests. Cases that need damaged data shorten the span or alter a copy, so the
 * shared bytes stay as loaded. The result codes pinned here are 0 for success, -1 for no table, -2
 * for no such name and -3 for a table cut short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dejavu_fixture.h"
#include "kvcore/fonts/KVSfnt.h"

namespace {

const std::vector<std::uint8_t> kSans = dejavu::FileBytes(dejavu::kDir + "DejaVuSans-Bold.ttf");

// A failed lookup gives an empty string, so callers have to look at result to tell it from an
// empty name.
std::string Name(std::span<const std::uint8_t> bytes, short id, short platform, short encoding,
                 short& result) {
  char text[64] = {};
  short length = 0;
  result = GetIndexedFontName(bytes, id, platform, encoding, kSfntAnyLanguage, sizeof text, text, &length);
  return std::string(text, result == 0 ? std::size_t(length) : 0);
}

TEST(SfntNames, ReadsTheMacintoshNamesOfAFace) {
  struct Row {
    short id;
    short platform;
    short encoding;
    const char* expected;
  };
  for (const Row& row : {Row{kSfntFamilyName, 1, 0, "DejaVu Sans"}, Row{kSfntStyleName, 1, 0, "Bold"},
                         Row{kSfntFullName, 1, 0, "DejaVu Sans Bold"},
                         Row{kSfntPostScriptName, kSfntAnyPlatform, kSfntAnyEncoding, "DejaVuSans-Bold"}}) {
    short result = 1;
    EXPECT_EQ(Name(kSans, row.id, row.platform, row.encoding, result), row.expected) << row.id;
    EXPECT_EQ(result, 0);
  }
}

TEST(SfntNames, ReportsMissingAndDamagedTables) {
  short result = 0;
  Name(kSans, 999, 1, 0, result);
  EXPECT_EQ(result, -2);
  Name(kSans, kSfntFullName, 7, 0, result);
  EXPECT_EQ(result, -2);

  FontTableInfo name;
  ASSERT_EQ(GetSfntTableInfo(kSans, SfntTag("name"), &name), 0);
  // The bytes end inside the 'name' table.
  std::span<const std::uint8_t> cut(kSans.data(), name.offset + 10);
  // Ten bytes cover the table's 6-byte header but not the whole of its first 12-byte record.
  Name(cut, kSfntFullName, 1, 0, result);
  EXPECT_EQ(result, -3);
  // A directory that holds no 'name' entry.
  std::vector<std::uint8_t> renamed = kSans;
  // Entries of 16 bytes follow the 12-byte header, whose bytes 4 and 5 hold their count, high byte
  // first. With two tables the limit is 44, so at takes 12 and 28.
  for (std::size_t at = 12; at + 16 <= 12 + 16 * std::size_t(renamed[4] << 8 | renamed[5]); at += 16)
    if (renamed[at] == 'n' && renamed[at + 1] == 'a') renamed[at] = 'N';
  Name(renamed, kSfntFullName, 1, 0, result);
  EXPECT_EQ(result, -1);
  Name(std::span<const std::uint8_t>(kSans.data(), 8), kSfntFullName, 1, 0, result);
  EXPECT_EQ(result, -1);
}

TEST(SfntNames, CopiesAtMostTheRoomGivenButReportsTheWholeLength) {
  // The sixth x lies past the room of 5 and must survive, which also shows that no terminator is
  // added.
  char text[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  short length = 0;
  ASSERT_EQ(GetIndexedFontName(kSans, kSfntFullName, 1, 0, kSfntAnyLanguage, 5, text, &length), 0);
  EXPECT_EQ(std::string(text, 6), "DejaVx");
  EXPECT_EQ(length, 16);
}

TEST(SfntTables, FindsTablesThroughTheDirectory) {
  dejavu::Reader r{kSans};
  struct Row {
    std::uint32_t code;
    const char* tag;
  };
  for (const Row& row : {Row{SfntTag("head"), "head"}, Row{SfntTag("glyf"), "glyf"},
                         Row{SfntTag("kern"), "kern"}, Row{SfntTag("name"), "name"}}) {
    const char* tag = row.tag;
    FontTableInfo info;
    ASSERT_EQ(GetSfntTableInfo(kSans, row.code, &info), 0) << tag;
    EXPECT_EQ(info.offset, r.Table(tag)) << tag;
    auto table = GetSfntTablePtr(kSans, row.code);
    EXPECT_EQ(table.data(), kSans.data() + info.offset) << tag;
    EXPECT_EQ(table.size(), info.length) << tag;
  }
  EXPECT_EQ(GetSfntTableInfo(kSans, SfntTag("CFF "), nullptr), -1);
  EXPECT_TRUE(GetSfntTablePtr(kSans, SfntTag("CFF ")).empty());
  // A table that runs past the end of the bytes is not handed out.
  FontTableInfo glyf;
  GetSfntTableInfo(kSans, SfntTag("glyf"), &glyf);
  // The directory itself is whole, so the entry is found; the table is withheld because just 4 of
  // its bytes remain.
  EXPECT_TRUE(
      GetSfntTablePtr(std::span<const std::uint8_t>(kSans.data(), glyf.offset + 4), SfntTag("glyf")).empty());
}

}  // namespace
