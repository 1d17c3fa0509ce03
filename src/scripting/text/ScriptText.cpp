/*
 * Keeps the parse error, playback version and output file in function-local statics handed out by
 * reference, and provides the blank skipping that the line-end check builds on.
 */
#include "scripting/text/ScriptText.h"

ScriptParseError& script_parse_error() {
  static ScriptParseError state;
  return state;
}

// A later call replaces the code; line, expected and found stay as they were.
void set_script_parse_error(short code) {
  script_parse_error().code = code;
  script_parse_error().abort = true;
}

void reset_script_parse_error() { script_parse_error() = ScriptParseError{}; }

namespace {

// Zero is not a blank, so skwhit stops at the terminator of a cut line.
bool is_blank(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32 && c != kScriptLineEnd;
}

}  // namespace

char skwhit(char** cursor) {
  while (is_blank(**cursor)) ++*cursor;
  return **cursor;
}

bool assure_eol(char** cursor) {
  if (skwhit(cursor) == kScriptLineEnd) return true;
  set_script_parse_error(kParseErrorNotAtLineEnd);
  return false;
}

std::FILE*& script_output_file() {
  static std::FILE* ochan = nullptr;
  return ochan;
}

void script_output(const char* text) {
  if (script_output_file() && text) std::fputs(text, script_output_file());
}

short& playback_script_version() {
  static short version = 0;
  return version;
}
