// A reader for the variant files as the writer makes them, without the XML parser: plain ASCII,
// one document element, comments, attributes with the predefined entities and character
// references. It calls the element handlers exactly as the parser would. Anything else (a
// DOCTYPE, CDATA, processing instructions, entities in text, bytes above 127, any fault of
// syntax) is refused, and the caller reads the document with the parser, which reports faults.
#pragma once

#include <string_view>

using PlainStartHandler = void (*)(void* user, char const* name, char const** attributes);
using PlainEndHandler = void (*)(void* user, char const* name);

// False when the document is not plain; the calls already made then count for nothing.
bool read_plain_variant_document(std::string_view document, void* user, PlainStartHandler start,
                                 PlainEndHandler end);
