// The script token of the create-layer command: the header (flag 1 for a watercolour layer) and
// the layer's x, y, width and height as 16-bit numbers.
#pragma once

#include <cstdint>

struct session_channel;
struct token_header;

constexpr std::uint32_t kCreateLayerTokenLength = 16;
constexpr std::uint16_t kCreateLayerWatercolourFlag = 1;

// Records the command on every recording channel.
void rec_create_floater(short x, short y, short width, short height, bool watercolour);
// The handler of "create_floater" and "create_water_color" (see ScriptHandler.h for the modes).
// Played back, the layer covers the current selection or the whole document, at the top of the
// list: the recorded rectangle is not used.
bool proc_create_floater(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
