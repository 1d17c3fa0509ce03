// Plain setting paths are walked over the document directly: every one must select what the XPath
// processor selects, and every other form must be left to the processor.
#include <gtest/gtest.h>

#include <string>

#include <tinyxml.h>

#include "framework/XmlPlainPath.h"
#include "kvcore/xml/XPathProcessor.h"

namespace {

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

TEST(XmlPlainPath, SelectsWhatTheXPathProcessorSelects) {
  TiXmlDocument document;
  document.Parse(kDocument);
  ASSERT_FALSE(document.Error());
  TiXmlElement* root = document.RootElement();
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
    TinyXPath::xpath_processor count(root, path);
    TinyXPath::xpath_processor text(root, path);
    const unsigned expectedCount = count.u_compute_xpath_node_set();
    const std::string expectedText = text.S_compute_xpath();
    const std::optional<unsigned> walkedCount = Vnt::CountPlainPath(root, path);
    const std::optional<std::string> walkedText = Vnt::TextOfPlainPath(root, path);
    ASSERT_TRUE(walkedCount && walkedText) << path << " is a plain path";
    EXPECT_EQ(*walkedCount, expectedCount) << path;
    EXPECT_EQ(*walkedText, expectedText) << path;
  }
}

TEST(XmlPlainPath, LeavesEveryOtherFormToTheProcessor) {
  TiXmlDocument document;
  document.Parse(kDocument);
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
    EXPECT_FALSE(Vnt::CountPlainPath(document.RootElement(), path)) << path;
    EXPECT_FALSE(Vnt::TextOfPlainPath(document.RootElement(), path)) << path;
  }
  EXPECT_EQ(Vnt::CountPlainPath(nullptr, "/preferences"), 0u) << "no document: nothing selected";
}

}  // namespace
