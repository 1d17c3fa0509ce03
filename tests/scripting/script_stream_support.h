// Script steps in tests: a memory stream's bytes, every token of a stream handed to its handler,
// and the text a stream prints.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scripting/Playback.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"

namespace picturetest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_of(session_channel const& channel) {
  auto s = memory_stream_bytes(channel);
  return Bytes(s.begin(), s.end());
}

// The importer's part for one line of script text: the keyword picks the handler, which parses
// the rest of the line into a token on `channel`.
inline bool parse_script_line(session_channel* channel, std::string line) {
  line += '\r';
  char* cursor = line.data();
  std::string keyword;
  while (std::isalnum(static_cast<unsigned char>(*cursor)) || *cursor == '_') keyword += *cursor++;
  int const index = find_keyword(keyword);
  if (index < 0) return false;
  keyword_entry const& entry = script_tables()->kw_table[std::size_t(index)];
  return entry.handler(kHandlerParseText, channel, nullptr, &cursor, entry.alternate != 0);
}

// Hands every token of `stream` to its handler in `mode` (played back as `state`, when given);
// false at the first that fails.
inline bool run_stream(Bytes const& stream, short mode, playback_state* state = nullptr) {
  auto reader = open_memory_reader(stream);
  token_header header;
  while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
    script_handler const handler = handler_for_token(header);
    if (!handler || !handler(mode, reader.get(), &header, as_handler_text(state), false)) return false;
  }
  return true;
}

// The lines the stream prints; "(failed) " before them when a token could not be printed.
inline std::string print_stream(Bytes const& stream) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  bool const printed = run_stream(stream, kHandlerPrintText);
  script_output_file() = nullptr;
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return printed ? result : "(failed) " + result;
}

}  // namespace picturetest
