// Localized names: keys to display names with the workspace's renamings, the reverse lookup, the
// substitution index of a variant file and the category lookup file.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "TempDataHome.h"
#include "framework/IndexString.h"
#include "workspace/StringSubstitution.h"

namespace {

namespace fs = std::filesystem;

// String list 777 of the test: entries 1 "Ink", 2 "Chalk", 3 empty, 4 "Oils"; list 778: 1
// "Soft Pencils".
const unsigned char* TestLists(short list, short index) {
  // Each entry is a length byte followed by its text: "\x03Ink" is 3 and three letters, "\x0cSoft
  // Pencils" is 12 and twelve. "Chalk" stands in a literal of its own because C is a hex digit:
  // "\x05C" would be read as the one escape 0x5C. The map is static, so the pointers handed out
  // stay valid after the call.
  static std::map<std::pair<short, short>, std::string> entries = {{{777, 1}, "\x03Ink"},
                                                                   {{777, 2},
                                                                    "\x05"
                                                                    "Chalk"},
                                                                   {{777, 4}, "\x04Oils"},
                                                                   {{778, 1}, "\x0cSoft Pencils"}};
  const auto it = entries.find({list, index});
  // A missing pair gives null, and that is how entry 3 of list 777 comes to be empty.
  return it == entries.end() ? nullptr : reinterpret_cast<const unsigned char*>(it->second.data());
}

// The string source, the substitutions and the category table are global, so each test installs
// the source and takes all three down again; a renaming left behind would change the names the
// next test sees.
class LocalizedNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetIndexStringSource(TestLists); }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    CStringSubstitution::shutdown();
    CCategoryNameLookupTable::finalize();
  }
  // Fetched anew for each test, since gtest builds a new fixture per test and TearDown has shut
  // the earlier instance down. As a member it is set before SetUp installs the string source.
  CStringSubstitution& names = CStringSubstitution::getInstance();
};

TEST_F(LocalizedNamesTest, KeysShowAsTheirEntryTheirDefaultTextOrThemselves) {
  names.setDisplayString("Renamed Plain", "My Name");
  // This key has an entry, "Oils", so the case below shows that a renaming goes before the string
  // list.
  names.setDisplayString("<str t=00777 i=004>", "My Oils");
  const struct Case {
    std::string key;
    bool found;
    std::string display;
  } cases[] = {
      {"<str t=00777 i=001>", true, "Ink"},
      {"<str t=00777 i=002>Pastel</str>", true, "Chalk"},  // the entry before the default text
      {"<str t=00777 i=003>Pastel</str>", true, "Pastel"},
      {"<str t=00777 i=003>", true, "<str t=00777 i=003>"},      // neither: the key itself
      {"<str t=00777 i=003>ab", true, "<str t=00777 i=003>ab"},  // too short for a default text
      {"<str t=00777 i=004>", true, "My Oils"},
      {"Renamed Plain", true, "My Name"},
      {"Plain Name", false, "Plain Name"},
      {"<str t=x>", false, "<str t=x>"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    // The preset text shows that the call writes its output in the false cases too: an unknown key
    // comes back as its own display name.
    std::string display = "untouched";
    EXPECT_EQ(names.getDisplayString(c.key, display), c.found) << c.key;
    EXPECT_EQ(display, c.display) << c.key;
  }
  // With the renamings gone the plain key has nothing left to name it, so the same call now
  // returns false and gives the key back.
  names.clearOverrides();
  std::string display;
  EXPECT_FALSE(names.getDisplayString("Renamed Plain", display));
  EXPECT_EQ(display, "Renamed Plain");
}

// A key that names an entry wins over the numbers beside it: 777 and 2 with the key of entry 4
// give "Oils", not "Chalk". With an empty or plain key the list and index decide.
TEST_F(LocalizedNamesTest, ByListAndIndexTheKeyComesFirst) {
  const struct Case {
    short list, index;
    std::string key;
    bool found;
    std::string display;
  } cases[] = {
      {777, 1, "", true, "Ink"},        {777, 2, "<str t=00777 i=004>", true, "Oils"},
      {777, 2, "Plain", true, "Chalk"},  // a plain key has no name of its own
      {777, 3, "", false, "untouched"}, {0, 0, "", false, "untouched"},
  };
  for (const Case& c : cases) {
    // Unlike the lookup by key alone, this form leaves the output as it was when it finds nothing,
    // so "untouched" is an expected result here.
    std::string display = "untouched";
    EXPECT_EQ(names.getDisplayString(c.list, c.index, c.key, display), c.found) << c.index << c.key;
    EXPECT_EQ(display, c.display) << c.index << c.key;
  }
}

// The search goes through the list's entries in order and ends at the first empty one. Entry 2 is
// found, but entry 4 lies behind the empty entry 3 and is not reached.
TEST_F(LocalizedNamesTest, ALegacyNameFindsItsKeyUpToTheFirstEmptyEntry) {
  std::string key = "old";
  EXPECT_TRUE(names.getKeyFromLegacyString("Chalk", 777, key));
  EXPECT_EQ(key, "<str t=00777 i=002>");
  EXPECT_FALSE(names.getKeyFromLegacyString("Oils", 777, key));  // after the empty entry 3
  // A failed search empties the key rather than leaving the value of the earlier call, here "<str
  // t=00777 i=002>".
  EXPECT_EQ(key, "");
  EXPECT_FALSE(names.getKeyFromLegacyString("chalk", 777, key));  // byte for byte
}

// The key form "<str t=00001 i=002>" takes 19 characters and "</str>" takes 6, so a default text
// needs at least 26 in all: 19 + 1 + 6 for "X". At 25 nothing lies between them.
TEST_F(LocalizedNamesTest, TheDefaultTextLiesBetweenTheKeyFormAndTheClosingSix) {
  std::string text;
  EXPECT_TRUE(CStringSubstitution::getEmbeddedString("<str t=00001 i=002>Soft</str>", text));
  EXPECT_EQ(text, "Soft");
  EXPECT_TRUE(CStringSubstitution::getEmbeddedString("<str t=00001 i=002>X</str>", text));  // 26
  EXPECT_EQ(text, "X");
  EXPECT_FALSE(CStringSubstitution::getEmbeddedString("<str t=00001 i=002></str>", text));  // 25
  // The "X" of the call before must be gone: a refusal clears the output.
  EXPECT_EQ(text, "");
}

TEST_F(LocalizedNamesTest, TheReverseLookupGivesTheKeyOrTheNameItself) {
  CReverseLookup lookup;
  std::string display;
  // Showing a name through the lookup is what records the pair; the lookup starts empty and knows
  // just the names passed through it.
  names.getDisplayString("<str t=00777 i=001>", display, lookup);
  std::string key;
  lookup.getKey("Ink", key);
  EXPECT_EQ(key, "<str t=00777 i=001>");
  lookup.getKey("Never Shown", key);
  EXPECT_EQ(key, "Never Shown");
  std::string name = "Ink";
  // The same search done in place: the name is overwritten with its key.
  lookup.convertToKey(name);
  EXPECT_EQ(name, "<str t=00777 i=001>");
}

// Both attributes must be there with usable values, in whatever order and among others. An error
// in the XML after a good element still makes the whole call fail, as the "broken after" case
// shows.
TEST_F(LocalizedNamesTest, TheSubstitutionIndexOfAVariantFile) {
  TempDataHome home;
  const struct Case {
    const char* what;
    std::string xml;
    bool found;
    std::uint16_t table, index;
  } cases[] = {
      {"both",
       "<brush><format-control-parameters substitution-table=\"9\" substitution-index=\"12\"/></brush>", true,
       9, 12},
      {"other attributes too",
       "<brush><format-control-parameters version=\"4\" substitution-index=\"3\" "
       "substitution-table=\"70\"/></brush>",
       true, 70, 3},
      {"only the table", "<brush><format-control-parameters substitution-table=\"9\"/></brush>", false, 0, 0},
      {"unknown",
       "<brush><format-control-parameters substitution-table=\"-1\" substitution-index=\"-1\"/></brush>",
       false, 0, 0},
      {"no such element", "<brush><other substitution-table=\"9\" substitution-index=\"12\"/></brush>", false,
       0, 0},
      {"broken after",
       "<brush><format-control-parameters substitution-table=\"9\" substitution-index=\"12\"/><</brush>",
       false, 0, 0},
      {"a long file",
       "<brush>" + std::string(3000, ' ') +
           "<format-control-parameters substitution-table=\"5\" substitution-index=\"6\"/></brush>",
       true, 5, 6},
  };
  for (const Case& c : cases) {
    const std::string path = home.root() + "/variant.xml";
    // The stream is a temporary, closed at the end of this statement, so the file is fully written
    // before the call below opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.xml;
    std::uint16_t table = 0, index = 0;
    EXPECT_EQ(CStringSubstitution::getSubstitutionIndex(path, table, index), c.found) << c.what;
    // The two numbers are checked on success alone; what a failed call leaves in them is not laid
    // down here.
    if (c.found) {
      EXPECT_EQ(table, c.table) << c.what;
      EXPECT_EQ(index, c.index) << c.what;
    }
  }
  std::uint16_t table = 0, index = 0;
  EXPECT_FALSE(CStringSubstitution::getSubstitutionIndex(home.root() + "/missing.xml", table, index));
}

TEST_F(LocalizedNamesTest, TheCategoryLookupFileNamesCategoriesUntilItsFirstBadLine) {
  TempDataHome home;
  // The category file is the folder's sibling: for ".../Brushes/Pens/" the table reads
  // ".../Brushes/Pens.xml". Creating the folder also creates "Brushes", without which the file
  // could not be written.
  const std::string library = home.root() + "/Brushes/Pens/";
  fs::create_directories(library);
  // The line with index 0 ends the reading, so "After" stays unknown although entry 1 of list 777
  // exists. "Nameless" points at the empty entry 3 and still counts as a category, shown by its
  // key.
  std::ofstream(home.root() + "/Brushes/Pens.xml")
      << "<brush-category-lookup>\n"
      << "  <category list=\"778\" index=\"1\" key=\"Pencils\"/>\n"
      << "  <category list=\"777\" index=\"3\" key=\"Nameless\"/>\n"  // no entry: the key
      << "  <category list=\"777\" index=\"0\" key=\"Stops\"/>\n"
      << "  <category list=\"777\" index=\"1\" key=\"After\"/>\n";
  CCategoryNameLookupTable& categories = CCategoryNameLookupTable::getInstance();
  categories.load(library);
  std::string display;
  EXPECT_TRUE(categories.getName("Pencils", display));
  EXPECT_EQ(display, "Soft Pencils");
  EXPECT_TRUE(categories.getName("Nameless", display));
  EXPECT_EQ(display, "Nameless");
  // An unknown category returns false, yet the output receives the key, so a caller can show it
  // either way.
  EXPECT_FALSE(categories.getName("After", display));
  EXPECT_EQ(display, "After");

  // The override hides the loaded name in getName, while getKey goes on matching the loaded "Soft
  // Pencils".
  categories.setName("Pencils", "My Pencils");
  EXPECT_TRUE(categories.getName("Pencils", display));
  EXPECT_EQ(display, "My Pencils");
  std::string key;
  EXPECT_FALSE(categories.getKey("My Pencils", key));  // overrides are not searched
  EXPECT_TRUE(categories.getKey("Soft Pencils", key));
  EXPECT_EQ(key, "Pencils");

  // A file that does not start with the marker names nothing.
  std::ofstream(home.root() + "/Brushes/Pens.xml", std::ios::trunc)
      << "<lookup>\n  <category list=\"778\" index=\"1\" key=\"Pencils\"/>\n";
  categories.load(library);
  // Takes "My Pencils" away, so that the answer below depends on the loaded file alone. It also
  // shows that the second load dropped the names of the first.
  categories.clearOverrides();
  EXPECT_FALSE(categories.getName("Pencils", display));
}

}  // namespace
