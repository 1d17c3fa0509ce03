// The least of the script text form that handlers use: the parse error state, skipping blanks,
// the end of a line, and the output of printed lines.
#pragma once

#include <cstdio>
#include <string>

// A text line as the importer hands it to a handler ends with a carriage return (13) followed by
// a zero byte; a line cut at the line-length limit has no 13 and so no line end.
constexpr char kScriptLineEnd = 13;

// Parse error codes of the text readers; the importer shows entry `code` of its message list.
constexpr short kParseErrorNoKeyword = 1;           // a line does not begin with a keyword
constexpr short kParseErrorUnknownKeyword = 2;      // the keyword is not registered
constexpr short kParseErrorValueMissing = 6;        // the line ends where a value is expected
constexpr short kParseErrorNotANumber = 7;          // the text is not a number
constexpr short kParseErrorStringMissing = 8;       // the line ends where a quoted string is expected
constexpr short kParseErrorBadString = 9;           // no well-formed quoted string
constexpr short kParseErrorNotAtLineEnd = 12;       // characters stand where the line should end
constexpr short kParseErrorNegativePercent = 13;    // a percentage below zero
constexpr short kParseErrorNotCheckBox = 14;        // neither "checked" nor "unchecked"
constexpr short kParseErrorKeywordMissing = 17;     // the expected keyword is missing
constexpr short kParseErrorWrongKeyword = 18;       // another word stands where a keyword is expected
constexpr short kParseErrorFileEnds = 19;           // the file ends where a continuation line is expected
constexpr short kParseErrorWrongContinuation = 20;  // a continuation line begins with another keyword
constexpr short kParseErrorControlCharacter = 22;   // a control character inside a block of data
constexpr short kParseErrorNoFile = 23;             // no file is being read
constexpr short kParseErrorSizeOutOfRange = 24;     // a block size beyond what the token may carry
constexpr short kParseErrorValueOutOfRange = 25;    // a value the entry refuses (no range to clamp into)

struct ScriptParseError {
  short code = 0;
  bool abort = false;
  long line = 0;         // the line being read
  std::string expected;  // the keywords a failing reader names
  std::string found;
};

ScriptParseError& script_parse_error();
// The error state under the names the readers' callers know it by.
inline short& err_code = script_parse_error().code;
inline bool& err_abort = script_parse_error().abort;
inline long& lnumber = script_parse_error().line;
// Sets the code and asks the importer to stop.
void set_script_parse_error(short code);
// Clears the error state for a new import.
void reset_script_parse_error();

// Skips blanks (codes 1 to 32 except the line end); returns the character it stopped at.
char skwhit(char** cursor);
// True when only blanks remain before the line end; otherwise error 12.
bool assure_eol(char** cursor);

// The version of the script being played back, from its script-version token; 0 when it has none.
short& playback_script_version();

// The file printed lines go to while a script is written out as text (null: nowhere).
std::FILE*& script_output_file();
// Writes `text` unchanged to the output file.
void script_output(const char* text);
