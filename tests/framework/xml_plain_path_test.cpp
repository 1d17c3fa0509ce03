// Plain setting paths are walked over the document directly: every one must select what the XPath
// processor selects, and every other form must be left to the processor.
#include <gtest/gtest.h>

#include <string>

#include <tinyxml.h>

#include "framework/XmlPlainPath.h"
#include "kvcore/xml/XPathProcessor.h"

namespace {

// The document gathers the awkward cases: two siblings with the same name attribute, text before
// and after a child element, an element without content, double quotes inside an attribute value,
// and a kind attribute on just one of three list elements.
constexpr char kDocument[] =
    "<preferences version=\"2\">"
    "<datasource name=\"a\">1</datasource>"
    "<datasource name=\"b\">two<b>inner</b>after</datasource>"
    "<datasource name=\"a\">second a</datasource>"
    "<datasource name=\"list\"><listElement>x</listElement><listElement>y</listElement>"
    "<listElement kind=\"z\">z</listElement></datasource>"
    "<datasource name=\"empty\"/>"
    "<datasource name=\"quote\" note='say \"hi\"'>q</datasource>"
    "<user-defaults><default name=\"k.1\">1</default></user-defaults>"
    "</preferences>";

// The processor serves as the reference here: no expected values are written down, so a new path
// can be added to the list without working out its result by hand.
TEST(XmlPlainPath, SelectsWhatTheXPathProcessorSelects) {
  TiXmlDocument document;
  document.Parse(kDocument);
  ASSERT_FALSE(document.Error());
  TiXmlElement* root = document.RootElement();
  // The paths are absolute though the walk starts from the root element, so the first step has to
  // match the root's own name: "/other" selects nothing. Positions count from one, so
  // datasource[3] is the one holding "second a".
  const char* const paths[] = {
      "/preferences",
      "/preferences/@version",
      "/preferences/@missing",
      "/other",
      "/preferences/datasource",
      "/preferences/datasource[@name='a']",
      "/preferences/datasource[@name='a']/text()",
      "/preferences/datasource[3]/text()",
      "/preferences/datasource[@name='b']",
      "/preferences/datasource[@name='b']/text()",
      "/preferences/datasource[@name='missing']/text()",
      "/preferences/datasource[@name='empty']/text()",
      "/preferences/datasource[@name='list']/listElement",
      "/preferences/datasource[@name='list']/listElement[2]",
      "/preferences/datasource[@name='list']/listElement[3]/text()",
      "/preferences/datasource[@name='list']/listElement[4]",
      "/preferences/datasource[@name='list']/listElement[@kind]/text()",
      "/preferences/datasource[@note]/@note",
      "/preferences/datasource/@name",
      "/preferences/user-defaults/default[@name='k.1']/text()",
  };
  for (const char* path : paths) {
    // Count and text are computed by separate processors, so neither result can depend on the
    // other having run first.
    TinyXPath::xpath_processor count(root, path);
    TinyXPath::xpath_processor text(root, path);
    const unsigned expectedCount = count.u_compute_xpath_node_set();
    const std::string expectedText = text.S_compute_xpath();
    const std::optional<unsigned> walkedCount = Vnt::CountPlainPath(root, path);
    const std::optional<std::string> walkedText = Vnt::TextOfPlainPath(root, path);
    // An empty optional means that the path was not taken as plain. That is a different answer
    // from a count of 0 or an empty text, and it has to be ruled out before the values are
    // dereferenced.
    ASSERT_TRUE(walkedCount && walkedText) << path << " is a plain path";
    // With two datasources named 'a', the path selecting by that name has to count 2, not stop at
    // the first match.
    EXPECT_EQ(*walkedCount, expectedCount) << path;
    EXPECT_EQ(*walkedText, expectedText) << path;
  }
}

// A setting is read in one walk: whether its path selects anything, and the text of the path (an
// attribute) or of its text() (an element), as the processor gives both.
TEST(XmlPlainPath, ASettingsTextIsWhatCountingThenReadingGives) {
  TiXmlDocument document;
  document.Parse(kDocument);
  ASSERT_FALSE(document.Error());
  TiXmlElement* root = document.RootElement();
  const struct {
    const char* path;
    bool attribute;
  } cases[] = {
      {"/preferences/datasource[@name='a']", false},
      {"/preferences/datasource[@name='b']", false},
      {"/preferences/datasource[@name='empty']", false},
      {"/preferences/datasource[@name='missing']", false},
      {"/preferences/datasource[@name='list']/listElement[@kind]", false},
      {"/preferences/datasource[@name='list']/listElement[4]", false},
      {"/preferences/datasource", false},
      {"/other", false},
      {"/preferences/@version", true},
      {"/preferences/@missing", true},
      {"/preferences/datasource/@note", true},
      {"/preferences/datasource[@name='a']/@note", true},
  };
  for (const auto& c : cases) {
    TinyXPath::xpath_processor count(root, c.path);
    // An attribute path already names its text, while an element needs the text() step added.
    // SettingOfPlainPath takes the bare path in both cases and has to make this distinction
    // itself.
    const std::string textPath = c.attribute ? std::string(c.path) : std::string(c.path) + "/text()";
    TinyXPath::xpath_processor text(root, textPath.c_str());
    const bool expectedFound = count.u_compute_xpath_node_set() > 0;
    const std::string expectedText = text.S_compute_xpath();
    // Starts as the opposite of the expected answer, so the check passes only if the walk really
    // sets it.
    bool found = !expectedFound;
    const std::optional<std::string> walked = Vnt::SettingOfPlainPath(root, c.path, found);
    ASSERT_TRUE(walked) << c.path << " is a plain path";
    EXPECT_EQ(found, expectedFound) << c.path;
    // When nothing is selected, only found is compared; the text is left open.
    if (expectedFound) {
      EXPECT_EQ(*walked, expectedText) << c.path;
    }
  }
  bool found = true;
  // The first path is one that TextOfPlainPath could take, but a setting's path may not carry its
  // own text() step.
  for (const char* path : {"/preferences/datasource/text()", "//datasource", "/preferences/*", ""})
    EXPECT_FALSE(Vnt::SettingOfPlainPath(root, path, found)) << path;
  // found began as true, so a refusal also resets it.
  EXPECT_FALSE(found);
  // A null root still gives a filled optional holding an empty string: the path was understood,
  // and there was nothing to walk.
  EXPECT_EQ(Vnt::SettingOfPlainPath(nullptr, "/preferences", found), std::string());
  EXPECT_FALSE(found) << "no document: nothing there";
}

TEST(XmlPlainPath, LeavesEveryOtherFormToTheProcessor) {
  TiXmlDocument document;
  document.Parse(kDocument);
  // Some of these are valid XPath, such as last(), double quotes or a second predicate, and others
  // are malformed, such as an unclosed bracket. The walk does not tell them apart; it declines
  // both.
  const char* const paths[] = {
      "",
      "preferences",
      "//datasource",
      "/preferences/*",
      "/preferences/datasource[@name='a'",
      "/preferences/datasource[@name='a]",
      "/preferences/datasource[0]",
      "/preferences/datasource[last()]",
      "/preferences/datasource[@name!='a']",
      "/preferences/@version/more",
      "/preferences/text()/more",
      "count(/preferences/datasource)",
      "/preferences/datasource/..",
      "/preferences/datasource[@name=\"a\"]",
      "/preferences/datasource[@name='a'][2]",
  };
  for (const char* path : paths) {
    // Both functions have to decline the same forms, or a caller would mix a walked count with a
    // text from the processor.
    EXPECT_FALSE(Vnt::CountPlainPath(document.RootElement(), path)) << path;
    EXPECT_FALSE(Vnt::TextOfPlainPath(document.RootElement(), path)) << path;
  }
  // The path is plain, so the answer is a real 0 and not the empty optional that would send the
  // caller to the processor.
  EXPECT_EQ(Vnt::CountPlainPath(nullptr, "/preferences"), 0u) << "no document: nothing selected";
}

}  // namespace
