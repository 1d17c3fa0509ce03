// The script tokens of saving, opening and closing documents: "save" (140), "save_as" (141) with
// the file's path, save type and options, "open" (55) with the answer to the paths question,
// "revert" (230) and "close" (57).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"
#include "scripting/tokens/ScriptHandler.h"

inline constexpr std::uint16_t kOpenToken = 55;
inline constexpr std::uint16_t kSaveToken = 140;
inline constexpr std::uint16_t kSaveAsToken = 141;
inline constexpr std::uint16_t kRevertToken = 230;
inline constexpr std::uint16_t kCloseToken = 57;

void rec_save();
// Paths longer than a token's string holds (255 bytes) are not recorded.
void rec_save_as(TKVStringUTF8 const& path, short saveType, short options);
void rec_open(TKVStringUTF8 const& path);
void rec_revert();
// With a name, first the "change_file" token naming the document closed.
void rec_close(bool with_name, TKVStringUTF8 const& name);

// The payload of a save_as token: the path as a length byte and its bytes padded to an even
// size, then the save type and the options as big-endian 16-bit words; empty for a path too long.
std::vector<std::uint8_t> save_as_payload(TKVStringUTF8 const& path, short saveType, short options);

// "save": the File > Save command; "save_as": the current document saved under the recorded path,
// type and options.
bool proc_save(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_save_as(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
// "open": the file opened in a window of its own ("open" reads a path alone, "tessary5_open" also
// the answer to the paths question, 0 to 2); playing it records it again when the file opened.
bool proc_open(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
// "revert": the current document read again, without asking; "close": the current document's
// window closed through File ▸ Close (a changed document asks first), which records it again.
bool proc_revert(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_close(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
std::span<const script_handler> file_script_handlers();
