// A script or a brush look as text and back: one line per token, each printed and parsed by its
// token's handler. One import or export runs at a time.
#pragma once

#include <cstdio>

#include "scripting/sessions/SessionChannel.h"

constexpr short kAlertScriptTextError = 129;  // the message as ^0, the line number as ^1
constexpr short kScriptTextErrorList = 10;    // entry n: the message of parse error n
constexpr short kTitleExportingScript = 241;  // progress titles, entries of string list 1
constexpr short kTitleImportingScript = 242;

// Imports the text file at `path` into the writer `channel`; true when the whole file was read.
// A syntax error shows alert 129 with its message and line; a file that cannot be opened, a
// cancelled progress or a keyword without a handler give false without a message. The tokens
// written before a stop stay in the channel: the caller discards the partial recording.
bool text_file_to_session(session_channel* channel, const char* path);
// Ends an import that failed: the progress closed, alert 129 for a `code` above 0, the keyword
// lookup freed and the stream let go. Always false.
bool text_file_to_session_error(short code);

// Prints session `index` of the current session storage, read in `mode` (1 a script, 2 a brush
// look), to `file`, which the caller opened and closes; a line feed follows with `final_newline`.
// A token without a handler, or whose handler fails, ends the text there.
void session_to_text_file(short index, short mode, std::FILE* file, bool final_newline);
// The same over a reader channel already open, `size` its bytes for the progress (0: unknown).
void session_channel_to_text(session_channel* reader, std::int32_t size, std::FILE* file, bool final_newline);

// Writes `text` unchanged to the export's file.
void script_output_eof(const char* text);
