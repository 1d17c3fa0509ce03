// Text written into markup: each reserved character becomes its entity, in place, and nothing
// else changes — an ampersand is not encoded twice, bytes of UTF-8 pass through.
#include <gtest/gtest.h>

#include "kvcore/xml/XmlText.h"

namespace {

TEST(XmlText, ReservedCharactersBecomeEntitiesAndTheRestStays) {
  struct Row {
    const char* text;
    const char* written;
  } const rows[] = {
      {"", ""},
      {"Pen", "Pen"},
      {"a&b", "a&amp;b"},
      {"<x>", "&lt;x&gt;"},
      {"say \"hi\"", "say &quot;hi&quot;"},
      {"it's", "it&apos;s"},
      {"&amp;", "&amp;amp;"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e & <Stift>",
       "Gr\xC3\xBC\xC3\x9F"
       "e &amp; &lt;Stift&gt;"},
  };
  for (const Row& row : rows) EXPECT_EQ(EncodeXmlText(row.text), row.written) << row.text;
}

// Each writer's choice of what beyond & < > " becomes a reference: the apostrophe for any quote,
// nothing more for an HTML attribute, every byte outside printable ASCII for the variant files.
TEST(XmlText, EachEscapeTurnsOnlyItsOwnCharactersIntoReferences) {
  struct Row {
    XmlEscape escape;
    std::string text;
    const char* written;
  } const rows[] = {
      {XmlEscape::kMarkup, "a&<b>\"c\"'d'", "a&amp;&lt;b&gt;&quot;c&quot;'d'"},
      {XmlEscape::kMarkup, "tab\there\n\xC3\xA9", "tab\there\n\xC3\xA9"},
      {XmlEscape::kApostrophe, "'\t\x01\xE9", "&apos;\t\x01\xE9"},
      {XmlEscape::kAsciiOnly, "a&<b>\"'~\x7F", "a&amp;&lt;b&gt;&quot;'~\x7F"},
      {XmlEscape::kAsciiOnly, "1\t2\n3\r4", "1&#9;2&#10;3&#13;4"},
      {XmlEscape::kAsciiOnly, std::string("\x01x\x1Fy\0z", 7), "xyz"},
      {XmlEscape::kAsciiOnly, "\x80\xE9\xFF", "&#128;&#233;&#255;"},
  };
  for (const Row& row : rows) {
    std::string out = "kept:";
    AppendXmlText(out, row.text, row.escape);
    EXPECT_EQ(out, std::string("kept:") + row.written) << row.text;
  }
}

}  // namespace
