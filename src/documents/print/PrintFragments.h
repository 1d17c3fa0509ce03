// The PostScript pieces the separation marks send: entries of string list 5 filled in with
// printf-style arguments, and the one road by which text reaches the writer. Every fragment of the
// marks and the shape layer goes through here.
#pragma once

#include <string>

class IPSWriter;

// How a block hands a finished piece of text to the job.
using PSSend = void (*)(IPSWriter* writer, char const* text);

// Writes the whole text through the writer; nothing without one.
void print_send(IPSWriter* writer, char const* text);

// Entry `index` of string list 5 in UTF-8; empty when the list has no such entry.
std::string print_fragment(short index);

// printf of a fragment: the text of any length. A fragment that does not format is sent empty.
std::string format_fragment(char const* format, ...) __attribute__((format(printf, 1, 2)));

// Sends entry `index` as it stands, or formatted with the arguments (their types as the entry's
// conversions ask: the string list's table of arguments).
void post_fragment(IPSWriter* writer, PSSend send, short index);
template <class... Args>
void post_fragment(IPSWriter* writer, PSSend send, short index, Args... args) {
  std::string const format = print_fragment(index);
  if (format.empty()) return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  std::string const text = format_fragment(format.c_str(), args...);
#pragma GCC diagnostic pop
  send(writer, text.c_str());
}
