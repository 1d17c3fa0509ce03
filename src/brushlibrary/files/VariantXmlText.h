// The 8-bit texts of the variant files as XML carries them. The writer escapes the characters
// that would end or break an attribute value; the reader turns the parser's UTF-8 back into one
// byte per character, so that a name with any byte of ISO-8859-1 survives writing and reading.
#pragma once

#include <cstddef>
#include <string>

// Appends `length` bytes as attribute-value text: &, <, > and " as entities; tab, newline and
// carriage return as character references (a parser would turn them into blanks); bytes above 127
// as character references too, so that the file is plain ASCII whatever reads it; other control
// bytes, which XML 1.0 cannot carry at all, are left out.
void append_xml_text(std::string& out, unsigned char const* bytes, std::size_t length);

// Decodes UTF-8 `text` into one byte per character, at most `capacity` bytes; a character above
// U+00FF becomes "?". Returns the number of bytes written.
std::size_t latin1_from_utf8(char const* text, unsigned char* out, std::size_t capacity);
