// How deeply the elements of an XML text nest, found without building anything: the tree reader
// walks elements by recursion, so a text nested deeper than the program's files ever are is
// refused before it is parsed instead of ending the program.
#pragma once

#include <string_view>

// The nesting the program's own XML files stay well within.
constexpr int kMostXmlNesting = 256;

// True when no element of `text` lies deeper than `most` levels. Comments, CDATA sections,
// processing instructions and declarations are passed over; the text need not be well formed.
bool XmlNestsWithin(std::string_view text, int most = kMostXmlNesting);
