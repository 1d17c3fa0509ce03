// A quick reader for the plain XML the program ships: elements, attributes, text, comments and
// the five named and numeric references, in UTF-8 with LF line ends. It hands the same events,
// with the same element and attribute texts, as a full parser's element and character handlers
// would get. A document that holds anything else (a document type, CDATA, processing
// instructions, another encoding, CR line ends) or that is not well formed is declined before any
// handler is called: the caller then reads it with the full parser, which also words any error.
#pragma once

#include <cstddef>
#include <string_view>

namespace kvcore::xml {

struct PlainXmlHandlers {
  void* data = nullptr;
  void (*start)(void* data, const char* name,
                const char** attributes) = nullptr;  // name, value pairs, null-ended
  void (*end)(void* data, const char* name) = nullptr;
  void (*text)(void* data, const char* text, int length) = nullptr;
  // Where in the document the current event stands, set before each call: a full parser's
  // place, the start of a tag (the end of it for an empty element's end). The line is counted from
  // it only when asked for (PlainXmlLine).
  std::size_t* place = nullptr;
};

// True when the document was read and every event handed on; false, with no handler called,
// when the document is left to the full parser.
bool ScanPlainXml(std::string_view document, const PlainXmlHandlers& handlers);

// The line (from 1) of a place in the document, as a full parser counts lines.
long PlainXmlLine(std::string_view document, std::size_t place);

}  // namespace kvcore::xml
