// The quick XML reader against the full parser: over the shortcut description files that ship
// and small documents, it hands the same elements, attributes (in their order), text and lines,
// or it declines the document untouched and the full parser reads it.
#include <expat.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "kvcore/xml/PlainXmlScan.h"

namespace {

// One line per element event; the text between two element events is joined, as a parser may
// hand it in pieces.
struct Record {
  std::vector<std::string> lines;
  std::string text;
  long line = 0;
  std::string_view document;  // the quick reader's, whose place gives the line
  std::size_t place = 0;
  long Line() const { return document.empty() ? line : kvcore::xml::PlainXmlLine(document, place); }
  void FlushText() {
    if (!text.empty()) lines.push_back("text [" + text + "]");
    text.clear();
  }
};

void OnStart(void* data, const char* name, const char** attributes) {
  Record& r = *static_cast<Record*>(data);
  r.FlushText();
  std::string line = std::to_string(r.Line()) + " <" + name;
  for (const char** a = attributes; *a; a += 2) line += std::string(" ") + a[0] + "=[" + a[1] + "]";
  r.lines.push_back(line + ">");
}

void OnEnd(void* data, const char* name) {
  Record& r = *static_cast<Record*>(data);
  r.FlushText();
  r.lines.push_back(std::to_string(r.Line()) + " </" + name + ">");
}

void OnText(void* data, const char* text, int length) {
  static_cast<Record*>(data)->text.append(text, std::size_t(length));
}

struct ParserRecord : Record {
  XML_Parser parser = nullptr;
};

void OnParserStart(void* data, const char* name, const char** attributes) {
  auto& r = *static_cast<ParserRecord*>(data);
  r.line = long(XML_GetCurrentLineNumber(r.parser));
  OnStart(data, name, attributes);
}

void OnParserEnd(void* data, const char* name) {
  auto& r = *static_cast<ParserRecord*>(data);
  r.line = long(XML_GetCurrentLineNumber(r.parser));
  OnEnd(data, name);
}

// The full parser's events, or nothing when the document is not well formed.
bool ParseFully(const std::string& text, Record& out) {
  ParserRecord r;
  r.parser = XML_ParserCreate(nullptr);
  XML_SetUserData(r.parser, &r);
  XML_SetElementHandler(r.parser, OnParserStart, OnParserEnd);
  XML_SetCharacterDataHandler(r.parser, OnText);
  const bool ok = XML_Parse(r.parser, text.data(), int(text.size()), 1) != XML_STATUS_ERROR;
  XML_ParserFree(r.parser);
  r.FlushText();
  out.lines = r.lines;
  return ok;
}

bool ScanQuickly(const std::string& text, Record& out) {
  out.document = text;
  const kvcore::xml::PlainXmlHandlers handlers{&out, OnStart, OnEnd, OnText, &out.place};
  const bool ok = kvcore::xml::ScanPlainXml(text, handlers);
  out.FlushText();
  return ok;
}

std::string Shipped(const std::string& name) {
  std::ifstream in(SourceDir() + "/resources/locale/en/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PlainXmlScan, TheShippedShortcutFilesReadAsTheFullParserReadsThem) {
  for (const char* name : {"ItemData.xml", "CommandBars.xml", "ShortcutKeyTable.xml"}) {
    const std::string text = Shipped(name);
    ASSERT_FALSE(text.empty()) << name;
    Record quick, full;
    ASSERT_TRUE(ParseFully(text, full)) << name;
    EXPECT_TRUE(ScanQuickly(text, quick)) << name << " was left to the full parser";
    EXPECT_EQ(quick.lines, full.lines) << name;
    EXPECT_GT(full.lines.size(), 100u) << name;
  }
}

TEST(PlainXmlScan, PlainDocumentsGiveTheFullParsersEvents) {
  const char* const documents[] = {
      "<r/>",
      "<r></r>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>\n",
      "<?xml version=\"1.0\"?><r/>",
      "  \n<!-- before -->\n<r>\n  <!-- inside - a dash - -->\n</r>\n<!-- after -->\n",
      "<r>\n<!---->\n</r>",
      "<r a=\"1\" b='2' c = \"3\"/>",
      "<r z=\"1\" a=\"2\" m=\"3\"><e/></r>",  // attributes keep the document's order
      "<r a=\"\"/>",
      "<r a=\"x&amp;y &lt;&gt; &quot;&apos;\"/>",
      "<r a=\"&#65;&#x42;&#x10FFFF;&#0067;\">&#x20AC;&#9;&#10;&#13;</r>",
      "<r a=\"tab\there\nline\">tab\there\nline</r>",  // a value's tabs and line ends become spaces
      "<r a=\"it's\" b='say \"hi\"' c=\"a>b\"/>",
      "<r>x &amp; y &lt;z&gt; ]] > ]&gt;</r>",
      "<r>Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC \xF0\x9F\x96\x8C</r>",
      "<r a=\"\xC3\xA9\"/>",
      "<a:b x.y=\"1\" _z-9=\"2\"><a:b/></a:b>",
      "<r\n  a=\"1\"\n  b=\"2\"\n/>",
      "<r>\n\n<e>\n</e   >\n\n\n<f\n/></r>",
      "<r><k cmd=\"true\">VK_F1</k><k>a</k><k></k><k/></r>",
      "<r a=\"]]>\">]]&gt; ] ]] \x7F</r>",
  };
  for (const std::string document : documents) {
    Record quick, full;
    ASSERT_TRUE(ParseFully(document, full)) << document;
    EXPECT_TRUE(ScanQuickly(document, quick)) << document << " was left to the full parser";
    EXPECT_EQ(quick.lines, full.lines) << document;
  }
}

// Whatever the quick reader does not take, damaged or merely unusual, it declines before handing
// on a single event.
TEST(PlainXmlScan, OtherDocumentsAreLeftToTheFullParserUntouched) {
  const struct {
    const char* document;
    bool wellFormed;
  } cases[] = {
      {"", false},
      {"   ", false},
      {"<r>", false},
      {"<r><e></r>", false},
      {"<r></e>", false},
      {"<r/><s/>", false},
      {"<r/>text", false},
      {"text<r/>", false},
      {"<r a=\"1\" a=\"2\"/>", false},
      {"<r a=\"1\"b=\"2\"/>", false},
      {"<r a=1/>", false},
      {"<r a=\"1/>", false},
      {"<r a=\"<\"/>", false},
      {"<r>&nbsp;</r>", false},
      {"<r>&#0;</r>", false},
      {"<r>&#xD800;</r>", false},
      {"<r>&#x110000;</r>", false},
      {"<r>&amp</r>", false},
      {"<r>a ]]> b</r>", false},
      {"<r><!-- a -- b --></r>", false},
      {"<r><!-- a ---></r>", false},
      {"<r>\x01</r>", false},
      {"<r>\xC3</r>", false},
      {"<r>\xC0\x80</r>", false},
      {"<r>\xED\xA0\x80</r>", false},
      {"<r>\xEF\xBF\xBF</r>", false},
      {"<1r/>", false},
      {"< r/>", false},
      {"<r/ >", false},
      {" <?xml version=\"1.0\"?><r/>", false},
      {"<r><![CDATA[x]]></r>", true},
      {"<!DOCTYPE r><r/>", true},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>", true},
      {"<?xml version='1.0'?><r/>", true},
      {"<r><?pi here?></r>", true},
      {"<r>\r\n</r>", true},
      {"\xEF\xBB\xBF<r/>", true},
      {"<r>\xC3\xA9t\xC3\xA9</r><!-- \xE2\x82\xAC -->", true},  // the comment may hold UTF-8 ...
      {"<r\xC3\xA9/>", true},                                   // ... but a name only ASCII
  };
  for (const auto& c : cases) {
    const std::string document = c.document;
    Record quick, full;
    EXPECT_EQ(ParseFully(document, full), c.wellFormed) << document;
    const bool taken = ScanQuickly(document, quick);
    if (!taken) {
      EXPECT_TRUE(quick.lines.empty()) << document;
      continue;
    }
    // Taking a document is right only when it is well formed and reads alike.
    EXPECT_TRUE(c.wellFormed) << document << " was taken";
    EXPECT_EQ(quick.lines, full.lines) << document;
  }
}

// Damage spread over the smallest shipped file: a byte put in or changed, the file cut short. Each
// copy is declined, or it is well formed and reads as the full parser reads it.
TEST(PlainXmlScan, DamagedCopiesOfTheShippedFilesAreDeclinedOrReadAlike) {
  const char kBytes[] = {'<', '>', '&', '"', '/', '=', '-', '\r', '\x80', '\0'};
  int declined = 0;
  for (const char* name : {"ShortcutKeyTable.xml"}) {
    const std::string text = Shipped(name);
    for (std::size_t at = 7; at < text.size(); at += text.size() / 37) {
      std::vector<std::string> copies = {text.substr(0, at)};
      for (char byte : kBytes) {
        copies.push_back(text.substr(0, at) + byte + text.substr(at));
        copies.push_back(text.substr(0, at) + byte + text.substr(at + 1));
      }
      for (const std::string& copy : copies) {
        Record quick, full;
        const bool wellFormed = ParseFully(copy, full);
        if (!ScanQuickly(copy, quick)) {
          ++declined;
          EXPECT_TRUE(quick.lines.empty());
          continue;
        }
        EXPECT_TRUE(wellFormed) << name << " damaged at " << at << " was taken";
        EXPECT_EQ(quick.lines, full.lines) << name << " damaged at " << at;
      }
    }
  }
  EXPECT_GT(declined, 100);
}

}  // namespace
