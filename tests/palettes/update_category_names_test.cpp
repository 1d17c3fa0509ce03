// The update category names: what the table holds and exact matching.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "palettes/UpdateCategoryNames.h"

namespace {

// Checks the category name table as a whole, then single lookups through NameToCategory. The first
// test collects every name and number into sets, so a repeated name or number shows up as a
// smaller count. The second one feeds names to the lookup and expects -1 for whatever the table
// lacks.
TEST(UpdateCategoryNames, Table) {
  std::set<std::string> names;
  std::set<int> numbers;
  for (const LegacyName& n : legacy_category_names()) {
    names.insert(n.name);
    numbers.insert(n.number);
  }
  EXPECT_EQ(legacy_category_names().size(), 503u);
  EXPECT_EQ(names.size(), 503u);
  // Numbers 0 to 487 make 488; less the four unnamed ones, that leaves 484. So 503 distinct names
  // share 484 numbers, and 19 names are extra ones for a number already named.
  EXPECT_EQ(numbers.size(), 484u);
  std::vector<int> unnamed;
  for (int i = 0; i <= 487; ++i)
    if (!numbers.count(i)) unnamed.push_back(i);
  EXPECT_EQ(unnamed, (std::vector<int>{137, 246, 271, 392}));
}

TEST(UpdateCategoryNames, SynonymsAndExactMatching) {
  struct Case {
    const char* name;
    int category;
  } const cases[] = {
      {"Blue", 103},
      {"Color Blue", 103},
      {"Path Right", 273},
      {"Reset Mixer Colors", 273},
      {"Clear Scratch Pad", 199},
      {"Floater Type", 199},
      {"4-Point Tiling", 0},
      {"Custom Strokes", 487},
      {"color blue", -1},
      {"Blue ", -1},
      {"aBlue", -1},  // lower-case first character: outside '4'..'Z'
      {"3-Point Tiling", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(NameToCategory(c.name), c.category) << '"' << c.name << '"';
  EXPECT_EQ(NameToCategory(nullptr), -1);
}

}  // namespace
