// The quick reader of plain XML start tags: whatever it vouches for, expat reads the same way
// (the same start tags with the same attribute values); what it does not vouch for is left to
// expat, broken documents among them.

#include <gtest/gtest.h>

#include <expat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/PlainXmlScan.h"
#include "framework/StringTable.h"
#include "ScratchRoot.h"
#include "TestPaths.h"

using Vonti::Tessary::Framework::PlainXmlStartTags;

namespace {

using Tags = std::vector<std::vector<std::string>>;  // each tag: name, then names and values

// Expat's start tags, as the string table's reader takes them; false when expat refuses the text.
bool ExpatTags(const std::string& text, Tags& tags) {
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &tags);
  XML_SetStartElementHandler(parser, [](void* user, const char* name, const char** attributes) {
    std::vector<std::string> tag{name};
    for (const char** a = attributes; *a; ++a) tag.emplace_back(*a);
    static_cast<Tags*>(user)->push_back(std::move(tag));
  });
  const bool ok = XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

Tags QuickTags(PlainXmlStartTags& scan) {
  Tags tags;
  for (std::size_t i = 0; i < scan.size(); ++i) {
    std::vector<std::string> tag{scan.name(i)};
    for (const char** a = scan.attributes(i); *a; ++a) tag.emplace_back(*a);
    tags.push_back(std::move(tag));
  }
  return tags;
}

// What the quick reader vouches for, expat reads alike.
void ExpectSameAsExpat(const std::string& text, const std::string& what) {
  PlainXmlStartTags scan;
  if (!scan.scan(text)) return;
  Tags expat;
  ASSERT_TRUE(ExpatTags(text, expat)) << what << ": vouched for a document expat refuses";
  EXPECT_EQ(QuickTags(scan), expat) << what;
}

TEST(PlainXmlScan, ReadsWhatExpatReads) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"declaration, comment, nesting",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a - comment -->\n<root>\n  <category "
       "key=\"Str#\"/>\n"
       "  <string key=\"1_2\" value=\"Text\" target=\"Quillard\"/>\n  <g><h a='x'></h ></g>\n</root>\n"},
      {"the five entities and character references",
       "<r v=\"&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos; &#65;&#x42;&#xe9;&#x1F600;\"/>"},
      {"line ends and tabs in a value become spaces, referenced ones stay",
       "<r v=\"a\r\nb\nc\rd\te &#13;&#10;&#9;.\"/>"},
      {"single quotes hold double ones", "<r a='say \"hi\"' b=\"it's\"/>"},
      {"UTF-8 text and values", "<r v=\"Größe … “quoted”\">text ✓ &amp; more</r>"},
      {"spaces around the equals sign", "<r a = \"1\"\n\tb\n=\n'2' />"},
      {"an empty value and no attributes", "<r a=\"\"><s/><t></t></r>"},
      {"text references", "<r>&lt;&#10;&#x20;</r>"},
      {"comment with dashes inside words", "<r><!---x-y--></r>"},
      {"a standalone declaration", "<?xml version='1.0' standalone='yes'?><r/>"},
      {"names with dots, dashes, colons", "<a.b-c:d e.f-g:h=\"1\"/>"},
      {"long values with a stop at each offset",
       [] {
         // Plain runs are read sixteen or eight bytes at a time: a stop in any lane ends them.
         std::string text = "<r>";
         for (const char* stop : {"&amp;", "\t", "\n", "\r\n", "'", "\xC3\xA9"})
           for (int length = 0; length < 34; ++length)
             text += "<s v=\"" + std::string(std::size_t(length), 'x') + stop + "0123456789abcdefg\"/>";
         return text + "</r>";
       }()},
  };
  for (const Case& c : cases) {
    PlainXmlStartTags scan;
    EXPECT_TRUE(scan.scan(c.text)) << c.what << ": left to expat";
    ExpectSameAsExpat(c.text, c.what);
  }
}

TEST(PlainXmlScan, LeavesToExpatWhatItDoesNotVouchFor) {
  const char* const cases[] = {
      // Broken: expat reports these.
      "<r>",
      "<r></s>",
      "<r/><s/>",
      "<r a=\"1\" a=\"2\"/>",
      "<r a=\"1\"b=\"2\"/>",
      "<r a=\"<\"/>",
      "<r a=\"1/>",
      "<r a=1/>",
      "<r>&unknown;</r>",
      "<r a=\"&#0;\"/>",
      "<r a=\"&#xD800;\"/>",
      "<r a=\"&#;\"/>",
      "<r>]]></r>",
      "<r><!-- a -- b --></r>",
      "<r><!-- a ---></r>",
      "text<r/>",
      "<r/>text",
      "",
      "   ",
      "<?xml?><r/>",
      "<?xml encoding=\"UTF-8\" version=\"1.0\"?><r/>",
      "<r>\x01</r>",
      "<r a=\"\xC3\"/>",          // a cut UTF-8 sequence
      "<r a=\"\xC0\xAF\"/>",      // an overlong one
      "<r a=\"\xED\xA0\x80\"/>",  // a surrogate
      "<1r/>",
      // Inside long plain runs, which are checked a word at a time.
      "<r a=\"0123456789abcdef\x01ghijklmnop\"/>",
      "<r>0123456789abcdefgh\x1F</r>",
      "<r>0123456789abcdefgh\xC3</r>",
      "<r a=\"0123456789abcdefgh<ijklmnopq\"/>",
      "<r a=\"0123456789abcdefghijklmnopq/>",
      // Well-formed, but more than this reader takes.
      "<!DOCTYPE r><r/>",
      "<r><![CDATA[x]]></r>",
      "<r><?pi x?></r>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>",
      "\xEF\xBB\xBF<r/>",
      "<r\xC3\xA9/>",
  };
  for (const char* text : cases) {
    PlainXmlStartTags scan;
    EXPECT_FALSE(scan.scan(text)) << text;
    EXPECT_EQ(scan.size(), 0u) << text;
  }
}

// Every string and interface file the program ships is read quickly, as expat reads it.
TEST(PlainXmlScan, TheProgramsStringFilesAreReadQuickly) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/resources/locale/en")) {
    if (entry.path().extension() != ".xml") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PlainXmlStartTags scan;
    const std::string name = entry.path().filename().string();
    if (name == "StringData.xml" || name == "MenuStrings.xml") {
      EXPECT_TRUE(scan.scan(text)) << name;
    }
    ExpectSameAsExpat(text, name);
    ++files;
  }
  EXPECT_GE(files, 2);
}

// The program's string file, far longer than one read of it, is read to its last string, as
// expat reads it.
TEST(PlainXmlScan, TheStringTableReadsTheWholeProgramFile) {
  const std::string path = SourceDir() + "/resources/locale/en/StringData.xml";
  Vonti::Tessary::Framework::String::Table quick, plain;
  ASSERT_TRUE(quick.load(path));
  std::ifstream in(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(text.size(), std::size_t(1) << 16);
  // A DOCTYPE the quick reader leaves to expat.
  text.insert(text.find("?>") + 2, "\n<!DOCTYPE strings>");
  const std::string copy = ScratchRoot() / "plain-strings.xml";
  std::ofstream(copy, std::ios::binary) << text;
  ASSERT_TRUE(plain.load(copy));
  std::filesystem::remove(copy);
  EXPECT_NE(quick.getString(L"Branding", L"Copyright").find(L"Jotterine"), std::wstring::npos);
  for (const wchar_t* section : {L"Str#", L"Branding", L"Dialogs", L"Sketchbook Strings"}) {
    EXPECT_EQ(quick.getStringCount(section), plain.getStringCount(section)) << section;
    for (unsigned long i = 0; i < plain.getStringCount(section); ++i) {
      EXPECT_EQ(quick.getKey(section, i), plain.getKey(section, i)) << section << " " << i;
      EXPECT_EQ(quick.getString(section, i), plain.getString(section, i)) << section << " " << i;
    }
  }
}

}  // namespace
