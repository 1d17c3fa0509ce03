// What the library tokens (papers, gradients, stored selections) share when they are read back.
#pragma once

#include <cstdint>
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

// Ends the script being played (a library item it needs cannot be had); always false.
bool stop_library_playback();
