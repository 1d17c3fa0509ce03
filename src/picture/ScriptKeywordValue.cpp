/*
 * Matches one keyword and the decimal number after it, moving the caller's text pointer past each
 * part as soon as it is accepted.
 */
#include "picture/ScriptKeywordValue.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "scripting/ScriptText.h"

bool read_keyword_number(char** text, char const* keyword, long* value) {
  skwhit(text);
  size_t const n = std::strlen(keyword);
  // The letter test rejects a longer word that merely begins with the keyword; a digit directly
  // after it still passes.
  if (std::strncmp(*text, keyword, n) != 0 || std::isalpha(static_cast<unsigned char>((*text)[n]))) {
    script_parse_error().expected = keyword;
    set_script_parse_error(kParseErrorExpectedKeyword);
    return false;
  }
  *text += n;
  skwhit(text);
  char* end = nullptr;
  long const v = std::strtol(*text, &end, 10);
  if (end == *text) {
    set_script_parse_error(kParseErrorExpectedNumber);
    return false;
  }
  *text = end;
  *value = v;
  return true;
}
