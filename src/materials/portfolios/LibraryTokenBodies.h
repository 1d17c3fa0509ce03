// What the library tokens (papers, gradients, stored selections) share when they are read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct session_channel;
struct token_header;

// The token's bytes after its header into `out`, at most `limit` of them: false for a short or
// longer header, a failed read, and alert `no_memory_alert` when the bytes cannot be held.
bool read_library_token_body(session_channel* channel, const token_header* header, std::uint32_t limit,
                             short no_memory_alert, std::vector<std::uint8_t>& out);

// The script editor's row of one padded name read at the channel's place, labelled `label`;
// false when the name reaches past `end` or cannot be read.
bool list_library_token_name(session_channel* channel, short label, std::int32_t end);

// What the tokens that choose a library item ("library" "item") differ by: the keyword and
// token, how a library's name takes its stored form, and the body's size limit and alert.
struct LibraryChangeToken {
  const char* keyword;
  std::uint16_t token;
  void (*library_to_stored)(std::string& library);
  std::uint32_t limit;
  short no_memory_alert;
};
// The text form: two quoted names, the library's in its stored form, written as the token.
bool parse_library_change(const LibraryChangeToken& t, session_channel* channel, char** text);
// The two names of a token being printed or played back; printing writes its line and leaves
// `names` empty. False when the token cannot be read.
bool read_library_change(const LibraryChangeToken& t, bool printing, session_channel* channel,
                         const token_header* header, std::string (&names)[2]);

// What the tokens that carry a library item's record ("library" "item" size n, then its bytes)
// differ by: the keyword and token, how a library's name takes its stored form, the record's size
// limit and the whole body's, and the alert of a record that cannot be held (as a number and as
// the call that shows it).
struct LibraryBodyToken {
  const char* keyword;
  std::uint16_t token;
  void (*library_to_stored)(std::string& library);
  std::int32_t record_limit;
  std::uint32_t payload_limit;
  short no_memory_alert;
  void (*no_memory)();
};
// The text form: the quoted names, the library's in its stored form, "size" and the hex lines,
// written as the token.
bool parse_library_body(const LibraryBodyToken& t, session_channel* channel, char** text);
// The two names and the record of a token being printed or played back; printing writes its lines
// and leaves `names` and `record` empty. False when the token cannot be read.
bool read_library_body(const LibraryBodyToken& t, bool printing, session_channel* channel,
                       const token_header* header, std::string (&names)[2],
                       std::vector<std::uint8_t>& record);

// Ends the script being played (a library item it needs cannot be had); always false.
bool stop_library_playback();
