// Variant files as the writer makes them, read without the XML parser through the program's quick
// reader of plain XML (kvcore/xml/PlainXmlScan.h). The parser reads variant files as ISO-8859-1
// whatever they declare and the quick reader reads UTF-8: the two agree on plain ASCII, so only an
// ASCII document is offered to it. Anything it declines is the parser's to read (and to word any
// fault of).
#pragma once

#include <string_view>

using PlainStartHandler = void (*)(void* user, char const* name, char const** attributes);
using PlainEndHandler = void (*)(void* user, char const* name);

// False, with no handler called, when the document is left to the parser.
bool read_plain_variant_document(std::string_view document, void* user, PlainStartHandler start,
                                 PlainEndHandler end);
