// The compiled events of a plain document: handed on again they are the quick reader's, with the
// same places; a form made from other bytes, damaged or cut short hands on nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "kvcore/xml/CompiledXmlEvents.h"
#include "kvcore/xml/PlainXmlScan.h"

namespace {

using kvcore::xml::CompileXmlEvents;
using kvcore::xml::ReplayXmlEvents;

// One line per event, with the line of its place in the document.
struct Record {
  std::vector<std::string> lines;
  std::string_view document;
  std::size_t place = 0;
  std::string Line() const { return std::to_string(kvcore::xml::PlainXmlLine(document, place)); }
};

void OnStart(void* data, const char* name, const char** attributes) {
  Record& r = *static_cast<Record*>(data);
  std::string line = r.Line() + " <" + name;
  for (const char** a = attributes; *a; a += 2) line += std::string(" ") + a[0] + "=[" + a[1] + "]";
  r.lines.push_back(line + ">");
}

void OnEnd(void* data, const char* name) {
  Record& r = *static_cast<Record*>(data);
  r.lines.push_back(r.Line() + " </" + name + ">");
}

void OnText(void* data, const char* text, int length) {
  Record& r = *static_cast<Record*>(data);
  r.lines.push_back(r.Line() + " text [" + std::string(text, std::size_t(length)) + "]");
}

kvcore::xml::PlainXmlHandlers HandlersOf(Record& r, std::string_view document) {
  r.document = document;
  return {&r, OnStart, OnEnd, OnText, &r.place};
}

std::vector<std::string> Scanned(const std::string& document) {
  Record r;
  EXPECT_TRUE(kvcore::xml::ScanPlainXml(document, HandlersOf(r, document))) << document;
  return r.lines;
}

// The events replayed, or "declined" when nothing was handed on.
std::vector<std::string> Replayed(std::string_view compiled, const std::string& document) {
  Record r;
  if (ReplayXmlEvents(compiled, document, HandlersOf(r, document))) return r.lines;
  EXPECT_TRUE(r.lines.empty()) << "events were handed on before the form was declined";
  return {"declined"};
}

std::string Compiled(const std::string& document) {
  std::string compiled;
  EXPECT_TRUE(CompileXmlEvents(document, compiled)) << document;
  return compiled;
}

std::string Shipped(const std::string& name) {
  std::ifstream in(SourceDir() + "/resources/locale/en/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* const kDocuments[] = {
    "<r/>",
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<r>\n  <e a=\"1\"/>\n</r>\n",
    "<r z=\"1\" a=\"2\" m=\"3\"><e/><e z=\"1\"/></r>",  // attributes keep their order
    "<r a=\"\" b=\"x&amp;y &lt;&gt; &quot;&apos;\">&#x20AC;&#9;</r>",
    "<r>x &amp; y</r>",
    "<r>\n\n<e>\n</e   >\n\n\n<f\n/></r>",
    "<r><k cmd=\"true\">VK_F1</k><k>a</k><k></k><k/></r>",
    "<r><r><r>same</r></r>same</r>",  // names and texts kept once, nested alike
};

TEST(CompiledXmlEvents, ReplayedEventsAreTheQuickReadersWithTheirPlaces) {
  std::vector<std::string> documents(std::begin(kDocuments), std::end(kDocuments));
  for (const char* name : {"ItemData.xml", "CommandBars.xml", "ShortcutKeyTable.xml"}) {
    documents.push_back(Shipped(name));
    ASSERT_FALSE(documents.back().empty()) << name;
  }
  for (const std::string& document : documents) {
    const std::vector<std::string> scanned = Scanned(document);
    EXPECT_EQ(Replayed(Compiled(document), document), scanned) << document.substr(0, 200);
    EXPECT_FALSE(scanned.empty());
  }
}

TEST(CompiledXmlEvents, WhatTheQuickReaderDeclinesIsNotCompiled) {
  for (const char* document : {"", "<r>", "<r></e>", "<r/><s/>", "<!DOCTYPE r><r/>", "<r>\r\n</r>"}) {
    std::string compiled = "left over";
    EXPECT_FALSE(CompileXmlEvents(document, compiled)) << document;
    EXPECT_TRUE(compiled.empty()) << document;
  }
}

// A form stands for the very bytes it was made from: the same size with one byte changed, or
// any other size, and it is declined.
TEST(CompiledXmlEvents, AFormOfOtherBytesIsDeclined) {
  const std::string document = "<r>\n  <e a=\"1\">ab</e>\n</r>\n";
  const std::string compiled = Compiled(document);
  std::string swapped = document;
  std::swap(swapped[15], swapped[16]);  // "ab" becomes "ba"
  const std::string others[] = {
      swapped, "<r>\n  <e a=\"2\">ab</e>\n</r>\n", document + " ", document.substr(0, document.size() - 1),
      "",
  };
  for (const std::string& other : others)
    EXPECT_EQ(Replayed(compiled, other), std::vector<std::string>{"declined"}) << other;
  EXPECT_EQ(Replayed(compiled, document), Scanned(document));
}

// Every byte changed, and every length cut short: declined, and no event handed on.
TEST(CompiledXmlEvents, ADamagedOrShortFormIsDeclined) {
  const std::string document = kDocuments[3];
  const std::string compiled = Compiled(document);
  const std::vector<std::string> declined{"declined"};
  for (std::size_t at = 0; at < compiled.size(); ++at) {
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string damaged = compiled;
      damaged[at] = char(damaged[at] ^ flip);
      EXPECT_EQ(Replayed(damaged, document), declined) << "byte " << at << " ^ " << int(flip);
    }
  }
  for (std::size_t size = 0; size < compiled.size(); ++size)
    EXPECT_EQ(Replayed(compiled.substr(0, size), document), declined) << size;
  EXPECT_EQ(Replayed(compiled + '\0', document), declined);
}

// The body's own hash made right again over a changed word: a form that breaks the rules the
// compiler keeps (offsets in the pool, ended strings, places in order, elements nested, one root)
// is declined before any event; one that keeps them hands on events of its own.
TEST(CompiledXmlEvents, AResealedFormThatBreaksItsRulesIsDeclined) {
  const std::string document = "<r a=\"1\"><e>t</e><e/></r>";
  const std::string compiled = Compiled(document);
  constexpr std::size_t kHead = 32;
  int declined = 0, taken = 0;
  for (std::size_t at = kHead; at + 4 <= compiled.size(); at += 4) {
    std::uint32_t word;
    std::memcpy(&word, compiled.data() + at, 4);
    for (std::uint32_t value : {0u, 1u, 2u, 3u, 4u, word + 1, word - 1, 0x7fffffffu, 0xffffffffu}) {
      if (value == word) continue;
      std::string damaged = compiled;
      std::memcpy(damaged.data() + at, &value, 4);
      const std::uint64_t seal = kvcore::xml::CompiledEventsHash(std::string_view(damaged).substr(kHead));
      std::memcpy(damaged.data() + 24, &seal, 8);
      const std::vector<std::string> lines = Replayed(damaged, document);
      lines == std::vector<std::string>{"declined"} ? ++declined : ++taken;
    }
  }
  EXPECT_GT(declined, 50);
  EXPECT_GT(taken, 0);  // a place or an offset moved within the rules
}

// The forms the build writes beside the shipped files are theirs.
TEST(CompiledXmlEvents, TheBuildsFormsAreTheShippedFiles) {
  for (const char* name : {"ItemData.xml", "CommandBars.xml", "ShortcutKeyTable.xml"}) {
    const std::string document = Shipped(name);
    const std::string path =
        BinaryDir() + "/resources/locale/en/" + name + kvcore::xml::kCompiledEventsSuffix;
    Record r;
    EXPECT_TRUE(kvcore::xml::ReplayXmlEventsFile(path, document, HandlersOf(r, document))) << path;
    EXPECT_EQ(r.lines, Scanned(document)) << name;
    Record none;
    EXPECT_FALSE(kvcore::xml::ReplayXmlEventsFile(path + ".missing", document, HandlersOf(none, document)));
    EXPECT_TRUE(none.lines.empty());
  }
}

}  // namespace
