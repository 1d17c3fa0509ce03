// Text written into markup: each reserved character becomes its entity, in place, and nothing
// else changes — an ampersand is not encoded twice, bytes of UTF-8 pass through.
#include <gtest/gtest.h>

#include "kvcore/XmlText.h"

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

}  // namespace
