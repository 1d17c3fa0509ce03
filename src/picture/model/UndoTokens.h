// The script tokens of the Undo and Redo commands: bare tokens without a payload.
#pragma once

#include <cstdint>

struct session_channel;
struct token_header;

constexpr std::uint16_t kTokenUndo = 35;
constexpr std::uint16_t kTokenRedo = 154;

// Record one undone or redone frame on the recording channels.
void rec_undo();
void rec_redo();

// The handlers of the keywords "undo" and "redo" (see ScriptHandler.h for the modes).
bool proc_undo(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_redo(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
