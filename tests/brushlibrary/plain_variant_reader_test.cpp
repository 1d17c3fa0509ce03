// The variant reader without the XML parser: for the documents it takes, the element handlers see
// the very calls the parser makes; it takes the writer's own form, and every other document it
// declines (with no handler called) is left to the parser.

#include <gtest/gtest.h>

#include <expat.h>

#include <string>
#include <string_view>
#include <vector>

#include "brushlibrary/files/PlainVariantReader.h"

namespace {

// Each call as one line: "+name a=v b=w" or "-name".
using Calls = std::vector<std::string>;

void RecordStart(void* user, char const* name, char const** attributes) {
  std::string line = std::string("+") + name;
  for (char const** pair = attributes; pair[0]; pair += 2) line += std::string(" ") + pair[0] + "=" + pair[1];
  static_cast<Calls*>(user)->push_back(line);
}

void RecordEnd(void* user, char const* name) {
  static_cast<Calls*>(user)->push_back(std::string("-") + name);
}

// The parser's calls, read as the variant files are (ISO-8859-1 whatever is declared); false on
// a parser error.
bool ParserCalls(std::string_view document, Calls& calls) {
  XML_Parser parser = XML_ParserCreate("ISO-8859-1");
  XML_SetElementHandler(parser, RecordStart, RecordEnd);
  XML_SetUserData(parser, &calls);
  const bool ok = XML_Parse(parser, document.data(), int(document.size()), 1) != XML_STATUS_ERROR;
  XML_ParserFree(parser);
  return ok;
}

constexpr char kHead[] = "<?xml version=\"1.0\"?>\n<!-- Tessary 10 Brush Definition -->\n";

TEST(PlainVariantReaderTest, TakenDocumentsCallTheHandlersAsTheParserDoes) {
  const std::string cases[] = {
      std::string(kHead) + "<root>\n\t<group\n\t\ta=\"1\"\n\t\tb=\"Soft Wash\">\n\t</group>\n</root>\n",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><g a=\"1\"/></root>",
      "<root/>",
      "\n  <!-- before -->\n<root></root>\n<!-- after -->\n",
      "<root>\r\n<g\r\n a='single' b = \"spaced\"\r\n></g>\r\n</root>\r\n",
      "<root><g name=\"A &amp; B &lt;&gt; &quot;q&quot; &apos;s\"/></root>",
      "<root><g name=\"tab&#9;nl&#10;cr&#13;e&#233;&#xE9;smile&#x263A;astral&#x1F600;\"/></root>",
      "<root><g name=\"literal\ttab\nnewline\r\ncrlf\rcr\"/></root>",
      "<root><g name=\"a > b and 'quoted'\" other='a \"b\"'/></root>",
      "<root>text between <!-- a comment - with a dash --> and more text<g/></root>",
      "<root><unknown x=\"1\"><deeper y=\"2\"><deepest/></deeper></unknown><g z=\"3\"></g ></root>",
      "<r.o-o_t:1 a:b=\"\" _c=\"\"></r.o-o_t:1>",
  };
  for (const std::string& document : cases) {
    SCOPED_TRACE(document);
    Calls expected, plain;
    ASSERT_TRUE(ParserCalls(document, expected));
    // Carriage returns and the Latin-1 declaration are the parser's to read; the rest is taken.
    const bool parsers =
        document.find('\r') != std::string::npos || document.find("ISO-8859-1") != std::string::npos;
    EXPECT_EQ(read_plain_variant_document(document, &plain, RecordStart, RecordEnd), !parsers);
    EXPECT_EQ(plain, parsers ? Calls{} : expected);
  }
}

TEST(PlainVariantReaderTest, EverythingElseIsLeftToTheParser) {
  const std::string cases[] = {
      "",
      "   ",
      "<!DOCTYPE root><root/>",
      "<root><![CDATA[x]]></root>",
      "<root><?pi x?></root>",
      "<?pi x?><root/>",
      " <?xml version=\"1.0\"?><root/>",
      "<?xml version=\"1.0\" ?><root/>",
      "<?xml version='1.0'?><root/>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root/>",
      "<root><g a=\"1\" a=\"2\"/></root>",
      "<root><g a=\"1\"b=\"2\"/></root>",
      "<root><g a=\"&nbsp;\"/></root>",
      "<root><g a=\"&#0;\"/></root>",
      "<root><g a=\"&#xD800;\"/></root>",
      "<root><g a=\"&#99999999999;\"/></root>",
      "<root><g a=\"&#;\"/></root>",
      "<root><g a=\"&amp\"/></root>",
      "<root><g a=\"<\"/></root>",
      "<root><g a=1/></root>",
      "<root><g a/></root>",
      "<root><g a=\"1/></root>",
      "<root>fish &amp; chips</root>",
      "<root>a ]]> b</root>",
      "<root></wrong>",
      "<root><g></root></g>",
      "<root></root>text",
      "<root/><second/>",
      "<root>",
      "<root><g a=\"1\"",
      "<root><!-- a -- b --></root>",
      "<root><!-- a ---></root>",
      "<root><!-- unended</root>",
      "<root><g name=\"caf\xe9\"/></root>",
      "<root><g name=\"caf\xc3\xa9\"/></root>",  // UTF-8, which the parser reads as two Latin-1 letters
      "\xef\xbb\xbf<root/>",
      "<root><g a=\"\x01\"/></root>",
      "<root>\x7f</root>",
      "<1root/>",
      "<root></ root>",
      "<root/ >",
  };
  for (const std::string& document : cases) {
    SCOPED_TRACE(document);
    Calls expected, calls;
    const bool parsed = ParserCalls(document, expected);
    const bool taken = read_plain_variant_document(document, &calls, RecordStart, RecordEnd);
    // What the parser refuses is never taken; what is taken reads as the parser reads it; what is
    // declined has called no handler.
    if (!parsed) {
      EXPECT_FALSE(taken);
    }
    EXPECT_EQ(calls, taken ? expected : Calls{});
  }
}

}  // namespace
