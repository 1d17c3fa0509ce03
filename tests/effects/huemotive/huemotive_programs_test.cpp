// Saved Huemotive programs and the editor's history: a program survives its saved form, damaged
// saved data loads nothing, and Tab walks the saved lines from the newest to the oldest and round.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/huemotive/HuemotiveFiles.h"
#include "effects/huemotive/HuemotiveHistory.h"

namespace {

// Builds an element whose name is a length byte followed by the characters, with no terminating
// zero. The length is not checked here, so callers must keep names within 31 characters.
element E(uint8_t list, uint16_t token, int16_t value, const char* name, uint8_t selected = 0) {
  element e;
  e.list = list;
  e.token = token;
  e.value = value;
  e.selected = selected;
  e.name[0] = uint8_t(std::strlen(name));
  std::memcpy(e.name + 1, name, e.name[0]);
  return e;
}
// Compares all 32 name bytes, the unused ones after the text included. The selection is left out
// because decoding clears it, which the test checks separately.
bool Same(const element& a, const element& b) {
  return a.list == b.list && a.token == b.token && a.value == b.value && std::memcmp(a.name, b.name, 32) == 0;
}

// Covers the awkward cases in one line: a selected element, a negative value, a name of exactly 31
// characters and an empty name.
const std::vector<element> kLine = {E(0, 30, 0, "Destination Red", 1), E(1, 7, 0, "="),
                                    E(3, 6, -2048, "-0.5"), E(4, 5, 0, "Variable With A Long Name 31ch."),
                                    E(1, 0, 0, "")};

TEST(HuemotivePrograms, ASavedProgramReadsBackAndDamagedDataLoadsNothing) {
  const std::vector<uint8_t> saved = encode_program(kLine);
  // Two bytes of count, then 46 bytes per element: five elements give 2 + 230 = 232 bytes.
  ASSERT_EQ(saved.size(), 2 + 46 * kLine.size());
  EXPECT_EQ(saved[0], 0);
  EXPECT_EQ(saved[1], kLine.size());
  EXPECT_EQ(saved[2 + 8], 1) << "the selection written as it stands";
  // The third element starts at 2 + 92 = 94 and its value lies 12 bytes in. -2048 is 0xF800, so
  // finding 0xF8 first proves the high byte leads.
  EXPECT_EQ(saved[2 + 46 * 2 + 12], 0xF8) << "big-endian value";
  std::vector<element> line;
  ASSERT_TRUE(decode_program(saved, line));
  ASSERT_EQ(line.size(), kLine.size());
  for (size_t i = 0; i < line.size(); ++i) {
    EXPECT_TRUE(Same(line[i], kLine[i])) << i;
    EXPECT_EQ(line[i].selected, 0) << "cleared when read";
  }

  std::vector<uint8_t> longName = saved;
  longName[2 + 46 + 14] = 200;  // a length past the 31 characters a name holds
  std::vector<uint8_t> badList = saved;
  // Byte 9 of an element is its list; lists run from 0 to 4, so 7 has no meaning.
  badList[2 + 9] = 7;
  std::vector<uint8_t> countTooHigh = saved;
  // A count of six needs 278 bytes but only 232 are there, so a decoder trusting the count would
  // read past the end.
  countTooHigh[1] = uint8_t(kLine.size() + 1);
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  } const cases[] = {
      {"empty", {}},
      {"one byte", {0}},
      {"shorter than its count", std::vector<uint8_t>(saved.begin(), saved.end() - 1)},
      {"a count past the data", countTooHigh},
      {"a name too long", longName},
      {"a list beyond the five", badList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Holds an element beforehand, so a decoder that clears or partly fills the line before it
    // finds the damage is caught.
    std::vector<element> kept = {E(2, 64, 0, "x")};
    EXPECT_FALSE(decode_program(c.data, kept));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].token, 64) << "the line as it was";
  }
  // A program of no elements is valid, unlike empty data: it decodes successfully and replaces
  // what the line held.
  std::vector<element> none = {E(2, 64, 0, "x")};
  ASSERT_TRUE(decode_program(encode_program({}), none));
  EXPECT_TRUE(none.empty());
}

TEST(HuemotivePrograms, TabWalksTheHistoryFromTheNewest) {
  // The history is shared by the whole process, so it is reset here to keep lines saved elsewhere
  // from counting.
  huemotive_history() = HuemotiveHistory{};
  std::vector<element> line = {E(0, 16, 0, "a")};
  init_saved_line();
  next_saved_line(line);
  ASSERT_EQ(line.size(), 1u) << "no history: nothing happens";
  EXPECT_EQ(line[0].token, 16);

  save_line_elts({});
  EXPECT_EQ(huemotive_history().n_line_elts, 0) << "an empty line is not saved";
  for (uint16_t t : {16, 17, 18}) save_line_elts({E(0, t, 0, "c", 1), E(1, 0, 0, "")});
  init_saved_line();
  line = {E(0, 18, 0, "c")};  // the newest line still shown
  std::vector<uint16_t> shown;
  // The first step gives 18 although that line is already shown, since the walk does not skip a
  // match. The fourth step passes the oldest, 16, and comes round to 18.
  for (int i = 0; i < 4; ++i) {
    next_saved_line(line);
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.back().token, kTokenEnd) << "the end-of-program element goes";
    EXPECT_EQ(line[0].selected, 0);
    shown.push_back(line[0].token);
  }
  EXPECT_EQ(shown, (std::vector<uint16_t>{18, 17, 16, 18}));

  // Nine lines: the oldest is overwritten.
  huemotive_history() = HuemotiveHistory{};
  // Saves tokens 16 to 24 in a history that holds eight. 16 is lost, so eight steps back from 24
  // end at 17.
  for (uint16_t t = 1; t <= 9; ++t) save_line_elts({E(0, uint16_t(15 + t), 0, "v")});
  EXPECT_EQ(huemotive_history().n_line_elts, 8);
  init_saved_line();
  line.clear();
  for (int i = 0; i < 8; ++i) next_saved_line(line);
  EXPECT_EQ(line[0].token, 17) << "the second line is the oldest kept";
}

}  // namespace
