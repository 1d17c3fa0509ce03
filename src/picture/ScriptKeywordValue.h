// Reading "keyword number" pairs from a script text line, for handlers whose tokens carry values.
#pragma once

// Parse errors of the readers.
constexpr short kParseErrorExpectedKeyword = 3;
constexpr short kParseErrorExpectedNumber = 4;

// Reads `keyword` (blanks before it skipped), then a whole number; false with a parse error when
// either is missing.
bool read_keyword_number(char** text, char const* keyword, long* value);
