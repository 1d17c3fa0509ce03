// XPath expressions from outside bytes, evaluated against a settings document as the preference
// code queries it: whatever the expression, the engine answers an outcome and a value (empty after
// a failure), never crashes, and leaves the document as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kvcore/xml/XPathProcessor.h"

namespace {

constexpr const char* kSettings =
    "<preferences version=\"3\">"
    "<datasource name=\"brush-size\" type=\"float\">12.5</datasource>"
    "<datasource name=\"paper grain\">0.75</datasource>"
    "<!-- recent files -->"
    "<datasource name=\"recent\"><listElement>a.jot</listElement><separator/>"
    "<listElement>b.jot</listElement><listElement>c.jot</listElement></datasource>"
    "<group name=\"tools\"><datasource name=\"brush-size\">3</datasource>"
    "<datasource name=\"opacity\">1.9</datasource></group>"
    "<datasource name=\"empty\"/>"
    "</preferences>";

std::string Printed(const TiXmlNode& node) {
  TiXmlPrinter printer;
  node.Accept(&printer);
  return printer.Str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TiXmlDocument* document = [] {
    auto* d = new TiXmlDocument;
    d->Parse(kSettings);
    return d;
  }();
  static const std::string before = Printed(*document);
  // An expression is a C string: the bytes up to the first zero.
  const std::string expression(reinterpret_cast<const char*>(data), size);
  {
    TinyXPath::xpath_processor processor(document->RootElement(), expression.c_str());
    const std::string value = processor.S_compute_xpath();
    if (processor.e_outcome != TinyXPath::outcome_ok && !value.empty()) std::abort();
  }
  {
    TinyXPath::xpath_processor processor(document->RootElement(), expression.c_str());
    processor.u_compute_xpath_node_set();
  }
  if (Printed(*document) != before) std::abort();
  return 0;
}
