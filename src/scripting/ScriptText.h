// The least of the script text form that handlers use: the parse error state, skipping blanks,
// the end of a line, and the output of printed lines.
#pragma once

#include <cstdio>
#include <string>

// A text line as the importer hands it to a handler ends with a carriage return (13) followed by
// a zero byte; a line cut at the line-length limit has no 13 and so no line end.
constexpr char kScriptLineEnd = 13;

// Parse error codes the readers here set.
constexpr short kParseErrorNotAtLineEnd = 12;

struct ScriptParseError {
  short code = 0;
  bool abort = false;
  long line = 0;         // the line being read
  std::string expected;  // the keywords a failing reader names
  std::string found;
};

ScriptParseError& script_parse_error();
// Sets the code and asks the importer to stop.
void set_script_parse_error(short code);
// Clears the error state for a new import.
void reset_script_parse_error();

// Skips blanks (codes 1 to 32 except the line end); returns the character it stopped at.
char skwhit(char** cursor);
// True when only blanks remain before the line end; otherwise error 12.
bool assure_eol(char** cursor);

// The file printed lines go to while a script is written out as text (null: nowhere).
std::FILE*& script_output_file();
// Writes `text` unchanged to the output file.
void script_output(const char* text);
