// A user's XML file (preferences, favourites, workspace layout) from outside bytes: the nesting
// check first, then the tree reader over what it lets through. However deep or broken the text,
// the reader answers read or refused, and never recurses past the nesting the check allows.
#include <cstddef>
#include <cstdint>
#include <string>

#include <tinyxml.h>

#include "kvcore/xml/XmlUserFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TiXmlDocument document;
  UserFileOutcome const outcome =
      ParseUserXml(std::string(reinterpret_cast<const char*>(data), size), document, TIXML_ENCODING_UTF8);
  if (outcome.state == UserFileRead::kRead) {
    TiXmlPrinter printer;
    document.Accept(&printer);
  }
  return 0;
}
