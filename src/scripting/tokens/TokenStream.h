// Writing values of a token to channels and reading them back. Every 16- and 32-bit integer is
// stored big-endian; the caller's data is never changed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenHeader.h"

// Writes one value of `kind` to one channel. A channel without a buffer, or one that ignores
// writes, swallows it.
void token_put_inner(session_channel* channel, const void* data, std::int32_t size, short kind);
// Writes one value to every recording channel that receives broadcasts, oldest first, unless
// broadcasting is suspended.
void token_put(const void* data, std::int32_t size, short kind);
// Writes one value to `channel`, or to every recording channel when it is null (a handler
// writing a script's text out, or the program recording).
void token_put_to(session_channel* channel, const void* data, std::int32_t size, short kind);

// Bracket work whose inner steps must not reach the script: the previous state comes back.
bool temp_suspend_broadcasting();
void temp_resume_broadcasting(bool previous);
bool broadcasting_suspended();

// Results of the readers.
constexpr int kReadOk = 0;
constexpr int kReadEnd = 1;       // the stream ended before the value
constexpr int kReadInvalid = -1;  // a header (or a string) that cannot be right

// Reads one value of `kind` into `dest` (null: the bytes are skipped). A header read with kind 6
// is checked: a token number or length that cannot be right shows an error and gives -1.
int session_get_bytes(session_channel* channel, void* dest, std::int32_t size, short kind);
// Overwrites a value at the channel's position; only a script-file session can. -1 when its
// writer refused (a reading channel, a page that could not be stored).
int session_put_bytes(session_channel* channel, const void* data, std::int32_t size, short kind);

// Reads past the payload of the token whose header was just read.
int skip_token(session_channel* channel, const token_header* header);
// Reads the payload, one length-prefixed string, into `dest` of `capacity` bytes. A payload that
// does not fit is skipped and fails with an error instead of running past `dest`.
int session_get_pstring(session_channel* channel, const token_header* header, unsigned char* dest,
                        std::size_t capacity = 256);
// Reads a length byte and the string behind it, padded to an even size; `dest` holds 256 bytes.
int session_get_pstring2(session_channel* channel, unsigned char* dest);
