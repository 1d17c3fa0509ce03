// The string tables: the file format, lookups and their fallbacks, the
// numbered lists, and finding the user's language copy of a file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "TestPaths.h"

using Vonti::Tessary::Framework::FindLocalizedResource;
using Vonti::Tessary::Framework::PreferredLanguages;
using Vonti::Tessary::Framework::SetBundleResourceFolder;
using Vonti::Tessary::Framework::String::Table;

namespace {

const std::string kData = TestDataDir();

// Sets locale variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Clears all four locale variables before setting the given ones, so a test sees only what it
  // names: with {{"LANG", "C"}} a LANGUAGE inherited from the shell cannot change the result. Only
  // these four are put back, so a name outside the list would stay set after the test.
  ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* old = std::getenv(name);
      // The text is copied because setenv and unsetenv may invalidate what getenv returned.
      // nullopt stands for "was not set", which the destructor must tell from a variable set to an
      // empty text.
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(name);
    }
    // Runs after the loop above has saved every old value; setting one earlier would save the
    // test's value as the old one.
    for (auto& [name, value] : values) setenv(name, value, 1);
  }
  ~ScopedEnv() {
    for (auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Each test gets its own freshly loaded table, so the override test cannot affect the others. If
// loading fails, the ASSERT in SetUp keeps the test body from running.
class StringTableFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(table.load(kData + "/table.xml")); }
  Table table;
};

TEST_F(StringTableFile, LooksUpByKeyWithFallbacks) {
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expected;
  } cases[] = {
      {L"General", L"Degrees", L"Degrees"},         // first '&' dropped
      {L"General", L"Amp", L"Save  Close & Quit"},  // only the first
      {L"General", L"Mac", L"mac only"},            // os "mac", target "Quillard"
      {L"General", L"Empty", L""},                  // an empty value is a value
      {L"General", L"Umlaut", L"Größe"},            // UTF-8 despite the declaration
      {L"General", L"Other", L"~Other~"},           // another os: not stored
      {L"General", L"Tool", L"~Tool~"},             // target "OtherProgram": not stored
      {L"General", L"NoValue", L"~NoValue~"},       // no value attribute
      {L"General", L"Stays", L"in General"},        // an empty category key changes nothing
      {L"Nowhere", L"Key", L"~Key~"},               // missing section: key between tildes
      {L"", L"Orphan", L"~Orphan~"},                // before any category: left out
  };
  for (const Case& c : cases) EXPECT_EQ(table.getString(c.section, c.key), c.expected) << c.key;
}

TEST_F(StringTableFile, SplitsFullKeysAtTheFirstSeparator) {
  EXPECT_EQ(table.getString(std::string("General|Degrees")), L"Degrees");
  // Only the first bar splits: the section is "General" and the key is "B|C", which is itself a
  // stored key.
  EXPECT_EQ(table.getString(std::string("General|B|C")), L"with a bar");
  // Without a separator there is no section to look in, and the text comes back as it is, without
  // the tildes of a missing key.
  EXPECT_EQ(table.getString(std::wstring(L"no separator"), '|'), L"no separator");
}

// The UTF-8 lookup the menus use gives, byte for byte, what the wide one gives: references
// decoded, the first '&' dropped, the fallbacks alike.
TEST_F(StringTableFile, TheUtf8LookupGivesTheWideOnesText) {
  for (const char* key : {"General|Degrees", "General|Amp", "General|Mac", "General|Empty", "General|Umlaut",
                          "General|Other", "General|NoValue", "General|B|C", "General|Stays", "Twice|a",
                          "Twice|b", "Nowhere|Key", "|Orphan", "General|", "no separator", ""}) {
    const std::string utf8 = table.getUtf8(key, '|');
    // The narrow key is widened char by char, which is right only because every key in the list is
    // ASCII.
    EXPECT_EQ(utf8, w_to_utf8(table.getString(std::wstring(key, key + std::strlen(key)), '|'))) << key;
  }
  // Fixed texts are checked as well, since the comparison in the loop would also pass if both
  // lookups were wrong in the same way.
  EXPECT_EQ(table.getUtf8("General|Amp", '|'), "Save  Close & Quit");
  // The literal is split before the "e" because a hex escape takes every hex digit that follows
  // it: "\x9Fe" would be read as one escape.
  EXPECT_EQ(table.getUtf8("General|Umlaut", '|'),
            "Gr\xC3\xB6\xC3\x9F"
            "e");
  EXPECT_EQ(table.getUtf8("Nowhere|Key", '|'), "~Key~");
}

TEST_F(StringTableFile, IndexesCountOnlyStoredStringsAndRestartWithTheSection) {
  // Degrees 0, Amp 1, Mac 2 (Other and Tool took none), Empty 3, Umlaut 4, B|C 5, Stays 6.
  EXPECT_EQ(table.getIndex(L"General", L"Mac"), 2u);
  EXPECT_EQ(table.getIndex(L"General", L"Empty"), 3u);
  // The ul suffix makes the number an exact match for the overload that takes an index rather than
  // a key.
  EXPECT_EQ(table.getString(L"General", 4ul), L"Größe");
  EXPECT_EQ(table.getKey(L"General", 6ul), L"Stays");
  // A missing key gives 0, which is also the index of Degrees, so the index alone does not tell
  // whether a key exists.
  EXPECT_EQ(table.getIndex(L"General", L"Missing"), 0u);
  // An index past the end gives an empty text. There is no key to put between tildes here.
  EXPECT_EQ(table.getString(L"General", 99ul), L"");
  // Both strings of "Twice" have index 0: the first in key order wins.
  EXPECT_EQ(table.getString(L"Twice", 0ul), L"second a");
  EXPECT_EQ(table.getKey(L"Twice", 0ul), L"a");
}

TEST_F(StringTableFile, ALaterFileReplacesEntries) {
  ASSERT_TRUE(table.load(kData + "/override.xml"));
  EXPECT_EQ(table.getString(L"General", L"Degrees"), L"Grad");
  // Loading adds to the table: an entry the second file does not replace keeps its first text.
  EXPECT_EQ(table.getString(L"General", L"Mac"), L"mac only");
}

TEST(StringTable, ABrokenOrMissingFileKeepsWhatWasRead) {
  Table table;
  EXPECT_FALSE(table.load(kData + "/broken.xml"));
  EXPECT_EQ(table.getString(L"Early", L"k"), L"read before the error");
  EXPECT_FALSE(table.load(kData + "/no-such-file.xml"));
}

TEST(StringTable, PascalStringsAreInTheSystemEncoding) {
  Table table;
  ASSERT_TRUE(table.load(kData + "/table.xml"));
  // A Pascal string holds its length in the first byte, so 256 bytes are enough for the longest
  // one: 1 + 255. Größe takes 5 bytes of text here, one for each letter.
  unsigned char out[256];
  ASSERT_TRUE(table.getPascalString(out, L"General", L"Umlaut"));
  // Mac Roman: ö is 0x9A, ß is 0xA7.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]),
            "Gr\x9a\xa7"
            "e");
}

class IndexStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBundleResourceFolder(kData + "/bundle");
    // Follows the change of folder here and in TearDown, so that a table in use under the previous
    // folder is not carried over into the next test.
    Table::finalize();
  }
  void TearDown() override {
    SetBundleResourceFolder("");
    Table::finalize();
  }
  // As a member it is set before SetUp runs and undone after TearDown, so the language is fixed
  // for the whole test.
  ScopedEnv env{{"LANG", "C"}};
};

TEST_F(IndexStrings, AnswerFromTheApplicationTable) {
  std::wstring wide;
  // List 128, index 1 is looked up under the key "128_1", as the text for the missing index 3
  // below shows.
  GetIndexString(wide, 128, 1);
  EXPECT_EQ(wide, L"Layer %d");  // StringData.xml wins over NTS_StringData.xml
  GetIndexString(wide, 128, 5);
  EXPECT_EQ(wide, L"only in the first file");
  GetIndexString(wide, 128, 3);
  EXPECT_EQ(wide, L"~128_3~");

  unsigned char pascal[256];
  GetIndexString(pascal, 128, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pascal + 1), pascal[0]), "Aquarell \x8a");
  // A character the system encoding lacks does not lose the rest.
  GetIndexString(pascal, 128, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pascal + 1), pascal[0]), "? star");
  GetIndexString(pascal, 128, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pascal + 1), pascal[0]), "~128_3~");

  TKVStringUTF8 utf8;
  GetIndexString(utf8, 128, 2);
  EXPECT_EQ(utf8.ToUTF8(), "Aquarell ä");
}

// The rows include both ends of short. -32768 is the awkward one: its positive counterpart does
// not fit in a short, so writing digits by negating the value first would go wrong in that type.
TEST_F(IndexStrings, AMissingEntryNamesItsKeyWithSignsAndEveryDigit) {
  const struct {
    short list, index;
    const wchar_t* expected;
  } cases[] = {
      {0, 0, L"~0_0~"},           {7, 10, L"~7_10~"},       {-1, 3, L"~-1_3~"},
      {1003, -20, L"~1003_-20~"}, {32767, 9, L"~32767_9~"}, {-32768, -32768, L"~-32768_-32768~"},
  };
  for (const auto& c : cases) {
    std::wstring wide;
    GetIndexString(wide, c.list, c.index);
    EXPECT_EQ(wide, c.expected) << c.list << "," << c.index;
  }
}

TEST_F(IndexStrings, AnInstalledSourceAnswersAlone) {
  // The first byte is the length, 4, and the escape ends there because "T" is not a hex digit.
  // Being static, the text can be used in the lambda without a capture and outlives the call that
  // returns it.
  static const unsigned char kText[] = "\x04Test";
  SetIndexStringSource([](short list, short index) -> const unsigned char* {
    return list == 128 && index == 9 ? kText : nullptr;
  });
  unsigned char out[256];
  GetIndexString(out, 128, 9);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), "Test");
  GetIndexString(out, 128, 1);
  // The source returns null for index 1, and the result is an empty string. The table, which does
  // have "Layer %d" for it, is not asked.
  EXPECT_EQ(out[0], 0);
  // Null removes the source, and the table answers again. Left installed, it would also answer for
  // later tests in this process.
  SetIndexStringSource(nullptr);
  GetIndexString(out, 128, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 1), out[0]), "Layer %d");
}

TEST(BundleResources, TheUsersLanguageCopyWinsThenEnglishThenTheTopLevel) {
  SetBundleResourceFolder(kData + "/bundle");
  // With LANGUAGE "fr:de" there is no French copy, so the next language in the list wins. With
  // only French asked for, English is the fallback. A LANGUAGE value that is a path rather than a
  // language also ends at English.
  struct Case {
    std::initializer_list<std::pair<const char*, const char*>> env;
    const char* expected;
  } cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "/locale/de/StringData.xml"},
      {{{"LANGUAGE", "fr:de"}, {"LANG", "fr_FR.UTF-8"}}, "/locale/de/StringData.xml"},
      {{{"LANG", "fr_FR.UTF-8"}}, "/locale/en/StringData.xml"},
      {{{"LANGUAGE", "../../../etc"}, {"LANG", "C"}}, "/locale/en/StringData.xml"},
  };
  for (const Case& c : cases) {
    ScopedEnv env(c.env);
    std::string path;
    ASSERT_TRUE(FindLocalizedResource("StringData.xml", path));
    EXPECT_EQ(path, kData + "/bundle" + c.expected);
  }
  ScopedEnv env({{"LANG", "de"}});
  std::string path;
  ASSERT_TRUE(FindLocalizedResource("locale", path));  // a folder at the top level
  EXPECT_EQ(path, kData + "/bundle/locale");
  EXPECT_FALSE(FindLocalizedResource("missing.xml", path));
  // The file does exist one level above the bundle, so this fails because of the "..", not because
  // nothing is there.
  EXPECT_FALSE(FindLocalizedResource("../table.xml", path));
  SetBundleResourceFolder("");
}

TEST(BundleResources, TheResourceFolderMayBeNamedByTheEnvironment) {
  using Vonti::Tessary::Framework::BundleResourceFolder;
  // ScopedEnv handles only the locale variables, so this one is saved and put back by hand.
  const char* old = std::getenv("JOTTERINE_RESOURCES");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("JOTTERINE_RESOURCES", (kData + "/bundle").c_str(), 1);
  EXPECT_EQ(BundleResourceFolder(), kData + "/bundle");
  setenv("JOTTERINE_RESOURCES", "relative/bundle", 1);  // only absolute paths count
  EXPECT_NE(BundleResourceFolder(), "relative/bundle");
  SetBundleResourceFolder(kData);  // an explicit folder wins over everything
  EXPECT_EQ(BundleResourceFolder(), kData);
  SetBundleResourceFolder("");
  if (saved) setenv("JOTTERINE_RESOURCES", saved->c_str(), 1);
  else unsetenv("JOTTERINE_RESOURCES");
}

TEST(BundleResources, LanguagesComeFromTheLocaleVariablesInOrder) {
  // "pt_BR" gives itself and then "pt". "de_CH.UTF-8@euro" loses its encoding and modifier before
  // giving "de_CH" and "de". LANG adds nothing because LC_ALL is set.
  ScopedEnv env({{"LANGUAGE", "pt_BR:fr"}, {"LC_ALL", "de_CH.UTF-8@euro"}, {"LANG", "it_IT"}});
  EXPECT_EQ(PreferredLanguages(), (std::vector<std::string>{"pt_BR", "pt", "fr", "de_CH", "de"}));
}

}  // namespace
