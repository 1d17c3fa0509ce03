// The string table keeps its files' bytes and decodes a text only when asked for: it must answer
// every question as a table of decoded wide strings filled from expat's start tags does (the
// model below), for the shipped files, for texts that need decoding, and for damaged files.

#include <gtest/gtest.h>

#include <expat.h>

#include <cctype>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/ResourceStore.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVString.h"
#include "ScratchRoot.h"
#include "TestPaths.h"

using Vonti::Tessary::Framework::String::Table;

namespace {

namespace fs = std::filesystem;

// Section -> key -> (index, text): the strings as the file format defines them.
struct Model {
  std::map<std::wstring, std::map<std::wstring, std::pair<unsigned long, std::wstring>>> sections;
  std::map<std::wstring, std::pair<unsigned long, std::wstring>>* section = nullptr;
  unsigned long index = 0;

  // Adds a file's strings; false when expat refuses it (what came before the error stays).
  bool load(const std::string& path) {
    section = nullptr;  // each file starts outside any category
    index = 0;
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, this);
    XML_SetStartElementHandler(parser, [](void* user, const char* name, const char** attributes) {
      auto& model = *static_cast<Model*>(user);
      std::map<std::string, std::string> a;
      for (const char** p = attributes; *p; p += 2) a[p[0]] = p[1];
      const auto has = [&](const char* n) { return a.count(n) && !a[n].empty(); };
      if (std::string(name) == "category") {
        if (!has("key")) return;
        model.section = &model.sections[utf8_to_w(a["key"])];
        model.index = 0;
        return;
      }
      if (std::string(name) != "string" || !has("key") || !a.count("value") || !model.section) return;
      if (has("target") && a["target"] != "Quillard") return;
      if (has("os") && a["os"] != "mac") return;
      std::wstring value = utf8_to_w(a["value"]);
      if (auto amp = value.find(L'&'); amp != std::wstring::npos) value.erase(amp, 1);
      (*model.section)[utf8_to_w(a["key"])] = {model.index++, value};
    });
    const bool ok = XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
  }
};

// Every question the table answers, asked of every section and key the model has.
void ExpectSameAnswers(const Table& table, const Model& model, const std::string& what) {
  std::size_t strings = 0;
  for (const auto& [section, entries] : model.sections) {
    ASSERT_EQ(table.getStringCount(section), entries.size()) << what << ": " << w_to_utf8(section);
    for (const auto& [key, entry] : entries) {
      EXPECT_EQ(table.getString(section, key), entry.second) << what << ": " << w_to_utf8(key);
      EXPECT_EQ(table.getIndex(section, key), entry.first) << what << ": " << w_to_utf8(key);
      ++strings;
    }
    // By index: the first in key order, so compare with the model's own first.
    for (unsigned long i = 0; i <= entries.size(); ++i) {
      std::wstring key, text;
      for (const auto& [k, entry] : entries)
        if (entry.first == i) {
          key = k, text = entry.second;
          break;
        }
      EXPECT_EQ(table.getKey(section, i), key) << what << ": " << w_to_utf8(section) << " " << i;
      EXPECT_EQ(table.getString(section, i), text) << what << ": " << w_to_utf8(section) << " " << i;
    }
  }
  EXPECT_EQ(table.empty(), model.sections.empty()) << what;
  if (!model.sections.empty()) {
    EXPECT_GT(strings, 0u) << what;
  }
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StringTableModel, AnswersAsTheDecodedModelDoes) {
  const std::string data = TestDataDir();
  const std::string shipped = SourceDir() + "/resources/locale/en";
  // Each row: the files loaded in turn into one table.
  const std::vector<std::vector<std::string>> cases = {
      {shipped + "/StringData.xml"},
      {shipped + "/MenuStrings.xml"},
      {data + "/table.xml", data + "/override.xml"},  // a later file replaces entries
      {data + "/decoded.xml"},
      {data + "/decoded.xml", data + "/table.xml", data + "/decoded.xml"},
  };
  for (const auto& files : cases) {
    Table table;
    Model model;
    std::string what;
    for (const std::string& file : files) {
      what += fs::path(file).filename().string() + " ";
      EXPECT_EQ(table.load(file), model.load(file)) << what;
    }
    ExpectSameAnswers(table, model, what);
  }
}

TEST(StringTableModel, TextsAreDecodedWhenAskedFor) {
  Table table;
  ASSERT_TRUE(table.load(TestDataDir() + "/decoded.xml"));
  struct Case {
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* expected;
  } cases[] = {
      {L"Decoded", L"Ref", L"<b> \"x\" A\U0001F600"},    // named and numbered references
      {L"Decoded", L"Lines", L"a b c\td\ne"},            // written tab and line end: spaces
      {L"Decoded", L"Mnemonic", L"&Both"},               // a referenced '&' is a mnemonic too
      {L"Decoded", L"K&ey", L"a key with a reference"},  // keys are decoded
      {L"Decoded", L"Größe", L"Maß"},                    // non-ASCII key and text
      {L"Decoded", L"Twice", L"later"},                  // the later of one key
      {L"Decoded", L"Last", L"…"},                       // the program's own target
      {L"Série", L"1", L"one"},                          // a section named with a reference
      {L"Decoded", L"K&amp;ey", L"~K&amp;ey~"},          // the written form is not the key
      {L"Decoded", L"Missing", L"~Missing~"},            // missing key
      {L"Nowhere", L"Ref", L"~Ref~"},                    // missing section
  };
  for (const Case& c : cases) EXPECT_EQ(table.getString(c.section, c.key), c.expected) << w_to_utf8(c.key);
  // What no stored key can hold matches nothing.
  const std::wstring withNul(L"Ref\0x", 5), surrogate(1, wchar_t(0xD800));
  EXPECT_EQ(table.getString(L"Decoded", withNul), L"~" + withNul + L"~");
  EXPECT_EQ(table.getString(L"Decoded", surrogate), L"~" + surrogate + L"~");
  EXPECT_EQ(table.getString(surrogate, L"Ref"), L"~Ref~");
  // Twice (twice), Größe, K&ey, Last, Lines, Mnemonic, Ref.
  EXPECT_EQ(table.getStringCount(L"Decoded"), 7u);
  EXPECT_EQ(table.getIndex(L"Decoded", L"Twice"), 6u);
}

TEST(StringTableModel, TheNumberedListsOfTheShippedFileAnswer) {
  Table table;
  ASSERT_TRUE(table.load(SourceDir() + "/resources/locale/en/StringData.xml"));
  EXPECT_EQ(table.getString(L"Str#", L"1_187"), L"Choose the colour that shows where the selection is not:");
  EXPECT_EQ(table.getString(L"Str#", L"298_8"), L"<html lang=\"en\">\n");
  EXPECT_EQ(table.getString(L"Str#", L"1_0"), L"~1_0~");
}

// A damaged file is left to expat, which reads up to the damage: the table holds what the model
// holds, loading says no, and what earlier files gave stays.
TEST(StringTableModel, ADamagedFileKeepsWhatCameBeforeTheDamage) {
  const std::string shipped = SourceDir() + "/resources/locale/en/StringData.xml";
  const std::string text = Read(shipped);
  const std::size_t middle = text.find("<string key=\"298_8\"");
  ASSERT_NE(middle, std::string::npos);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut in a value", text.substr(0, middle + 30)},
      {"cut after a tag", text.substr(0, text.find('>', middle) + 1)},
      {"a byte that is not UTF-8", text.substr(0, middle) + "\xC3(" + text.substr(middle)},
      {"an unknown entity", text.substr(0, middle) + "&nbsp;" + text.substr(middle)},
      {"an attribute twice",
       text.substr(0, middle) + "<string key=\"d\" key=\"e\" value=\"f\"/>" + text.substr(middle)},
      {"a second root", text + "<strings/>"},
      {"empty", ""},
  };
  const fs::path copy = ScratchRoot() / "damaged-strings.xml";
  for (const Case& c : cases) {
    std::ofstream(copy, std::ios::binary) << c.bytes;
    Table table;
    Model model;
    ASSERT_TRUE(table.load(TestDataDir() + "/table.xml"));
    ASSERT_TRUE(model.load(TestDataDir() + "/table.xml"));
    EXPECT_FALSE(model.load(copy.string())) << c.what;
    EXPECT_FALSE(table.load(copy.string())) << c.what;
    ExpectSameAnswers(table, model, c.what);
    EXPECT_EQ(table.getString(L"General", L"Umlaut"), L"Größe") << c.what;
  }
  fs::remove(copy);
}

// The compiled form the build writes beside a string file answers as the XML does, alone and
// after other files; one made from other bytes or damaged is passed over for the XML.
class CompiledStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchRoot() / ("compiled-strings-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Big compiled files are mapped only in the program's own folder: here, the scratch one.
    platform::ResourceStore::Instance().MapFilesUnder(dir_.string());
  }
  void TearDown() override {
    platform::ResourceStore::Instance().MapFilesUnder({});
    fs::remove_all(dir_);
  }
  // A copy of `file` in the scratch folder with its compiled form beside it.
  std::string Compiled(const std::string& file, const std::string& name) {
    const std::string copy = (dir_ / name).string();
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    Table alone;
    EXPECT_TRUE(alone.load(copy)) << name;
    EXPECT_TRUE(alone.writeCompiled(copy + Table::kCompiledSuffix, Read(copy))) << name;
    return copy;
  }
  fs::path dir_;
};

TEST_F(CompiledStrings, AnswerAsTheDecodedModelDoes) {
  const std::string data = TestDataDir();
  const std::string shipped = SourceDir() + "/resources/locale/en";
  const std::vector<std::vector<std::string>> cases = {
      {shipped + "/StringData.xml"},
      {shipped + "/MenuStrings.xml"},
      {data + "/table.xml", data + "/override.xml"},
      {data + "/decoded.xml", data + "/table.xml", data + "/decoded.xml"},
  };
  for (const auto& files : cases) {
    Table table;
    Model model;
    std::string what;
    for (const std::string& file : files) {
      const std::string name = fs::path(file).filename().string();
      what += name + " ";
      const std::string copy = Compiled(file, name);
      ASSERT_TRUE(fs::exists(copy + Table::kCompiledSuffix));
      EXPECT_TRUE(table.load(copy)) << what;
      EXPECT_TRUE(model.load(copy)) << what;
    }
    ExpectSameAnswers(table, model, what);
  }
}

TEST_F(CompiledStrings, AreTakenOnlyForTheBytesTheyWereMadeFrom) {
  const std::string xml = Compiled(TestDataDir() + "/table.xml", "table.xml");
  const std::string compiled = xml + Table::kCompiledSuffix;
  // Made from these very bytes, a compiled form is what is read: one claiming the XML's bytes
  // but holding another file's strings gives those.
  Table other;
  ASSERT_TRUE(other.load(TestDataDir() + "/decoded.xml"));
  ASSERT_TRUE(other.writeCompiled(compiled, Read(xml)));
  Table table;
  EXPECT_TRUE(table.load(xml));
  EXPECT_EQ(table.getString(L"Decoded", L"Größe"), L"Maß");
}

// A small compiled file is read, a big one mapped: either, damaged or made from other bytes, is
// passed over for the XML.
TEST_F(CompiledStrings, DamagedOrStaleOnesArePassedOver) {
  const std::string shipped = SourceDir() + "/resources/locale/en/MenuStrings.xml";
  for (const std::string& source : {TestDataDir() + "/table.xml", shipped}) {
    const std::string name = fs::path(source).filename().string();
    const std::string xml = Compiled(source, name);
    const std::string compiled = xml + Table::kCompiledSuffix;
    const std::string good = Read(compiled);
    std::string cut = good.substr(0, good.size() - 3), badTag = good, extra = good + "x";
    badTag[0] ^= 1;
    // The same size, other bytes: a letter of a value in the second half changed.
    std::string stale = Read(xml);
    std::size_t at = stale.find("value=\"", stale.size() / 2);
    while (at != std::string::npos && !std::isalpha(static_cast<unsigned char>(stale[at + 7])))
      at = stale.find("value=\"", at + 1);
    ASSERT_NE(at, std::string::npos) << name;
    stale[at + 7] = stale[at + 7] == 'X' ? 'Y' : 'X';
    const struct Case {
      const char* what;
      std::string compiled;
      std::string xml;
    } cases[] = {
        {"cut short", cut, Read(xml)},
        {"another tag", badTag, Read(xml)},
        {"bytes after the end", extra, Read(xml)},
        {"the XML changed since", good, stale},
    };
    for (const Case& c : cases) {
      std::ofstream(xml, std::ios::binary | std::ios::trunc) << c.xml;
      std::ofstream(compiled, std::ios::binary | std::ios::trunc) << c.compiled;
      Table table;
      Model model;
      EXPECT_TRUE(table.load(xml)) << name << ": " << c.what;
      EXPECT_TRUE(model.load(xml)) << name << ": " << c.what;
      ExpectSameAnswers(table, model, name + ": " + c.what);
    }
  }
}

// A table keeps answering from the compiled file it took, mapped or read, after the build or
// another table writes a new one in its place.
TEST_F(CompiledStrings, ATableKeepsItsTextsWhenItsFileIsWrittenAgain) {
  const std::string shipped = SourceDir() + "/resources/locale/en/MenuStrings.xml";
  for (const std::string& source : {TestDataDir() + "/table.xml", shipped}) {
    const std::string name = fs::path(source).filename().string();
    const std::string xml = Compiled(source, name);
    Table table;
    ASSERT_TRUE(table.load(xml)) << name;
    Model model;
    ASSERT_TRUE(model.load(xml)) << name;
    Table other;
    ASSERT_TRUE(other.load(TestDataDir() + "/decoded.xml"));
    ASSERT_TRUE(other.writeCompiled(xml + Table::kCompiledSuffix, Read(xml))) << name;
    ExpectSameAnswers(table, model, name);
    EXPECT_FALSE(fs::exists(xml + Table::kCompiledSuffix + ".new")) << name;
  }
}

// Outside the program's own folder a big compiled file is read, not mapped: cut short in place
// under a running table (as a copy over it would), the table still answers. Mapped, the next
// answer would end the process.
TEST_F(CompiledStrings, ATableOutsideTheProgramsFolderSurvivesItsFileCutShortInPlace) {
  const std::string xml = Compiled(SourceDir() + "/resources/locale/en/MenuStrings.xml", "MenuStrings.xml");
  ASSERT_GE(fs::file_size(xml + Table::kCompiledSuffix), 16u * 1024u);  // big enough to be mapped
  platform::ResourceStore::Instance().MapFilesUnder((dir_ / "elsewhere").string());
  Table table;
  ASSERT_TRUE(table.load(xml));
  Model model;
  ASSERT_TRUE(model.load(xml));
  std::ofstream(xml + Table::kCompiledSuffix, std::ios::binary | std::ios::trunc) << "cut";
  ExpectSameAnswers(table, model, "MenuStrings.xml");
}

// A table moved elsewhere still answers from the bytes it took along.
TEST(StringTableModel, AMovedTableKeepsItsTexts) {
  Table first;
  ASSERT_TRUE(first.load(TestDataDir() + "/decoded.xml"));
  Table moved(std::move(first));
  Table assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.getString(L"Decoded", L"Größe"), L"Maß");
  EXPECT_EQ(assigned.getString(L"Decoded", L"K&ey"), L"a key with a reference");
}

}  // namespace
