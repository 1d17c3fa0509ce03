/*
 * Reads, prints, lists and writes the script tokens that name a library and an item, with or
 * without a record after the names. The parse functions turn script text into a token, and the
 * read functions turn a token back into names, sharing read_library_token_body for the size check
 * and the memory alert. What differs between tokens comes in through the descriptor passed to each
 * call.
 */
#include "materials/portfolios/LibraryTokenBodies.h"

#include "materials/MaterialHooks.h"
#include "scripting/Playback.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/NamedTokens.h"
#include "scripting/tokens/TokenStream.h"

bool read_library_token_body(session_channel* channel, const token_header* header, std::uint32_t limit,
                             short no_memory_alert, std::vector<std::uint8_t>& out) {
  // The length is compared with the header size before the subtraction, so a shorter one cannot
  // give a wrong body size. A body of exactly `limit` bytes passes.
  if (!header || header->length < kTokenHeaderSize || header->length - kTokenHeaderSize > limit) return false;
  const int result = session_get_body(channel, header->length - kTokenHeaderSize, out);
  // Running out of memory is the one failure that shows an alert; others just return false.
  if (result == kBodyNoMemory) material_stop_alert(no_memory_alert);
  return result == kReadOk;
}

// Returning false lets a handler set the abort flag and fail its token in one return statement.
bool stop_library_playback() {
  playback_globals().aborted = true;
  return false;
}

bool list_library_token_name(session_channel* channel, short label, std::int32_t end) {
  const std::int32_t at = get_session_offset(channel);
  std::uint8_t length = 0;
  if (session_get_bytes(channel, &length, 1, kValueBytes) != kReadOk) return false;
  // The stored size counts the length byte and any padding. As that byte is already read, the skip
  // at the end covers `stored - 1` bytes and lands on whatever follows the name.
  const std::int32_t stored = std::int32_t(padded_name_size(length));
  if (at + stored > end) return false;
  add_sl_pascal_string(label, at, short(stored));
  return session_get_bytes(channel, nullptr, stored - 1, kValueBytes) == kReadOk;
}

bool parse_library_change(const LibraryChangeToken& t, session_channel* channel, char** text) {
  std::string library, item;
  // Nothing is written to the channel until both names and the end of the line have been accepted.
  if (!read_quoted_name(text, library) || !read_quoted_name(text, item) || !assure_eol(text)) return false;
  // A null converter means the library name is written as given.
  if (t.library_to_stored) t.library_to_stored(library);
  put_names_token(channel, t.token, {library, item});
  return true;
}

bool read_library_change(const LibraryChangeToken& t, bool printing, session_channel* channel,
                         const token_header* header, std::string (&names)[2]) {
  std::vector<std::uint8_t> payload;
  if (!read_library_token_body(channel, header, t.limit, t.no_memory_alert, payload)) return false;
  std::size_t at = 0;
  if (!take_padded_names(payload, at, names)) return false;
  if (printing) {
    const std::string line = std::string(t.keyword) + " \"" + names[0] + "\" \"" + names[1] + "\"\n";
    script_output(line.c_str());
    // Printing also returns true, so the cleared names keep a printed token from looking like one
    // to be played back.
    names[0].clear();
    names[1].clear();
  }
  return true;
}

bool parse_library_body(const LibraryBodyToken& t, session_channel* channel, char** text) {
  std::string names[2];
  std::vector<std::uint8_t> record;
  if (!read_named_body_text(text, names, t.record_limit, record, t.no_memory)) return false;
  if (t.library_to_stored) t.library_to_stored(names[0]);
  put_named_body(channel, t.token, {names[0], names[1]}, record);
  return true;
}

bool read_library_body(const LibraryBodyToken& t, bool printing, session_channel* channel,
                       const token_header* header, std::string (&names)[2],
                       std::vector<std::uint8_t>& record) {
  std::vector<std::uint8_t> payload;
  // The payload limit covers names and record together, whereas parse_library_body applies
  // record_limit to the record from the text.
  if (!read_library_token_body(channel, header, t.payload_limit, t.no_memory_alert, payload) ||
      !split_named_body(payload, names, record))
    return false;
  if (printing) {
    const std::string first = std::string(t.keyword) + " \"" + names[0] + "\" \"" + names[1] + "\" size " +
                              std::to_string(record.size()) + "\n";
    script_output(first.c_str());
    output_hex_data(record);
    names[0].clear();
    names[1].clear();
    record.clear();
  }
  return true;
}
