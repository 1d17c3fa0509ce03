// The lines of a script text file: one physical line at a time, every line end turned into the
// one line-end code, and the continuation lines that carry a token's further values.
#pragma once

#include <cstddef>
#include <istream>

// The longest line a reader sees; a longer physical line goes on as the next line.
constexpr short kScriptLineLength = 256;
// A line buffer holds the line, its line end and the zero behind it.
constexpr std::size_t kScriptLineBuffer = kScriptLineLength + 1;

// Reads one line into `buf` (at least max + 1 bytes): line feed, carriage return or both end it
// and are stored as one kScriptLineEnd; a zero byte follows. A line of `max` characters ends
// there without a line end. Answers the stream's good state after the read.
bool getline_scriptin(std::istream& in, char* buf, short max);

// The stream continuation lines come from while a file is imported (none: error 23).
void init_scriptin_stream(std::istream& in);
void term_scriptin_stream();
std::istream* scriptin_stream();
// The characters the import stream still holds behind the last line read; -1 when there is no
// stream or it cannot tell (it cannot seek). A reader checks a count of lines against it before
// setting aside room for them.
long long scriptin_chars_left();

// Reads the next line into `buf` (kScriptLineBuffer bytes), counts it, and requires it to begin
// with `keyword`; the cursor then points behind the keyword and its blanks.
bool continuation_line(char** cursor, char* buf, const char* keyword);
