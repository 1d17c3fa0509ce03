// The image slicer's page texts: the images folder relative to the page, characters outside ASCII
// as numeric entities, hostile ALT texts, links and names made safe for attributes and scripts,
// names of digits only, names that could leave the images folder, and the UTF-8 walk.
#include <gtest/gtest.h>

#include <string>

#include "builtins/slicer/SlicerText.h"

using namespace ImageSlicer;

namespace {

TEST(SlicerText, TheImagesFolderRelativeToThePage) {
  struct Case {
    const char* images;
    const char* html;
    // The result is a prefix for file names: it ends in a slash, or is empty when the images lie
    // beside the page. From /Site/pages/deep/page.html the shared part is /Site, so two folders
    // are climbed before img/ is added.
    const char* want;
  } const cases[] = {
      {"/Site/img", "/Site/page.html", "img/"},
      {"/Site/img/", "/Site/page.html", "img/"},
      {"/Site/img", "/Site/pages/deep/page.html", "../../img/"},
      {"/Site", "/Site/page.html", ""},
      {"/Other/img", "/Site/page.html", "../Other/img/"},
      {"img", "page.html", "img/"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(GetRelativePath(c.images, c.html), c.want) << c.images << " " << c.html;
}

TEST(SlicerText, CharactersOutsideAsciiBecomeEntities) {
  // The two bytes decode to one code point: 3 from the first, shifted by six bits, plus 0x29 from
  // the second make 0xE9, which is 233.
  EXPECT_EQ(TransformHighAsciiIntoHtml("Caf\xC3\xA9"), "Caf&#233;");
  EXPECT_EQ(TransformHighAsciiIntoHtml("\xE2\x82\xAC 5"), "&#8364; 5");
  EXPECT_EQ(TransformHighAsciiIntoHtml("\xF0\x9F\x8E\xA8"), "&#127912;");
  // The entity takes six characters and 250 + 6 is 256. The text stops there: "bc" would still fit
  // but is not added after the gap.
  std::string const long_text = std::string(250, 'a') + "\xC3\xA9" + "bc";
  EXPECT_EQ(TransformHighAsciiIntoHtml(long_text), std::string(250, 'a'))
      << "the entity would pass 255 bytes";
}

TEST(SlicerText, HostileTextsStayInsideTheirQuotes) {
  struct Case {
    const char* text;
    const char* attribute;
    const char* script;
  } const cases[] = {
      {"a \"quoted\" <b>", "a &quot;quoted&quot; &lt;b&gt;", "a \\\"quoted\\\" <b>"},
      {"Tom's & Jerry's", "Tom&#39;s &amp; Jerry&#39;s", "Tom\\'s & Jerry\\'s"},
      {"</script><script>alert(1)</script>", "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;",
       "<\\/script><script>alert(1)<\\/script>"},
      {"back\\slash", "back\\slash", "back\\\\slash"},
      {"\xC3\xA9t\xC3\xA9 & co", "&#233;t&#233; &amp; co", "\xC3\xA9t\xC3\xA9 & co"},
  };
  for (Case const& c : cases) {
    // Only markup characters matter in an attribute, so the backslash passes unchanged.
    EXPECT_EQ(AttributeText(c.text), c.attribute) << c.text;
    // In a script string the quotes and backslashes are escaped and UTF-8 stays as it is. The
    // slash after "<" gets a backslash, which a script reads as a plain slash, so the shown text
    // does not change.
    EXPECT_EQ(ConvertToJavaString(c.text), c.script) << c.text;
  }
}

TEST(SlicerText, NamesOfDigitsAndNamesThatLeaveTheFolder) {
  EXPECT_EQ(ChangeNameIfNumber("12"), "i12");
  EXPECT_EQ(ChangeNameIfNumber("slice12"), "slice12");
  EXPECT_EQ(ChangeNameIfNumber("1a"), "1a");
  struct Case {
    const char* name;
    bool safe;
  } const cases[] = {{"slice1", true}, {"caf\xC3\xA9", true}, {"", false},          {"a/b", false},
                     {"..", false},    {"a..b", false},       {"tab\there", false}, {"new\nline", false}};
  // Two dots are refused even inside a name such as a..b, and control characters too, while bytes
  // outside ASCII pass.
  for (Case const& c : cases) EXPECT_EQ(IsSafeSliceName(c.name), c.safe) << c.name;
}

TEST(SlicerText, TheWalkStepsOverWholeCharacters) {
  // The literal is split because b is a hex digit and would be read as part of the last escape.
  // The characters start at bytes 0, 1, 3 and 6.
  std::string const text =
      "a\xC3\xA9\xE2\x82\xAC"
      "b";
  EXPECT_EQ(GetNextChar(text, 0), 1u);
  EXPECT_EQ(GetNextChar(text, 1), 3u);
  EXPECT_EQ(GetNextChar(text, 3), 6u);
  // Only the later bytes of a character answer true; byte 1 is the first of its two.
  EXPECT_FALSE(CharIsDB(text, 1));
  EXPECT_TRUE(CharIsDB(text, 2));
  EXPECT_TRUE(CharIsDB(text, 5));
  EXPECT_FALSE(CharIsDB(text, 6));
}

}  // namespace
