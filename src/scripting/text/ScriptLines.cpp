/*
 * Cuts a stream into bounded lines with a uniform line end, and fetches the follow-up lines of
 * tokens that span several. The continuation reader finds its stream through a static pointer that
 * does not own it, so an import sets the pointer before parsing and clears it before closing the
 * stream.
 */
#include "scripting/text/ScriptLines.h"

#include <algorithm>
#include <string>

#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"

namespace {

std::istream*& current_stream() {
  static std::istream* stream = nullptr;
  return stream;
}

}  // namespace

bool getline_scriptin(std::istream& in, char* buf, short max) {
  // The stream buffer is read directly: a look at the next character must not mark the stream
  // ended when a line end was the file's last character.
  std::streambuf* source = in.rdbuf();
  int stored = 0;
  while (stored < max) {
    const int c = source ? source->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      // Reading from the buffer bypasses the stream's own bookkeeping, so the end has to be
      // flagged by hand for the good() answer below.
      in.setstate(std::ios::eofbit | std::ios::failbit);
      break;
    }
    if (c == '\n' || c == '\r') {
      buf[stored++] = kScriptLineEnd;
      if (source->sgetc() == '\n') source->sbumpc();
      break;
    }
    buf[stored++] = static_cast<char>(c);
  }
  buf[stored] = 0;
  return in.good();
}

void init_scriptin_stream(std::istream& in) { current_stream() = &in; }
void term_scriptin_stream() { current_stream() = nullptr; }
std::istream* scriptin_stream() { return current_stream(); }

long long scriptin_chars_left() {
  std::istream* in = current_stream();
  std::streambuf* source = in ? in->rdbuf() : nullptr;
  if (!source) return -1;
  // Seeks to the end and back, leaving the read position as it was; at byte 40 of 100 the answer
  // is 60.
  const std::streampos here = source->pubseekoff(0, std::ios::cur, std::ios::in);
  if (here == std::streampos(-1)) return -1;
  const std::streampos end = source->pubseekoff(0, std::ios::end, std::ios::in);
  source->pubseekpos(here, std::ios::in);
  return end == std::streampos(-1) ? -1 : std::max<long long>(0, end - here);
}

bool continuation_line(char** cursor, char* buf, const char* keyword) {
  // Counted before the read, so the errors below refer to the continuation line and not to the one
  // before it.
  ++script_parse_error().line;
  std::istream* in = current_stream();
  if (!in) {
    set_script_parse_error(kParseErrorNoFile);
    return false;
  }
  if (!getline_scriptin(*in, buf, kScriptLineLength)) {
    set_script_parse_error(kParseErrorFileEnds);
    return false;
  }
  char* p = buf;
  skwhit(&p);
  char word[kIdentifierLength + 1];
  if (!getid(&p, word, false)) {
    set_script_parse_error(kParseErrorNoKeyword);
    return false;
  }
  if (std::string(word) != keyword) {
    set_script_parse_error(kParseErrorWrongContinuation);
    script_parse_error().expected = keyword;
    script_parse_error().found = word;
    return false;
  }
  // The caller's cursor moves on success alone and then points into buf, which must outlive its
  // use.
  skwhit(&p);
  *cursor = p;
  return true;
}
