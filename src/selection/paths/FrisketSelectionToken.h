// Reading, printing and playing token 26 ("frisket_selection"): the whole set of selection paths
// in their packed form. The text form lists each top-level path with its points or control points
// and its holes, between the header line and "frisket_selection_end".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scripting/tokens/ScriptHandler.h"

// A played token's block: taken from the selection engine's memory, so that playback can tell
// running out of memory from a damaged token, and given back to it.
struct PlayedBlockFree {
  void operator()(std::uint8_t* block) const;
};
using PlayedBlock = std::unique_ptr<std::uint8_t, PlayedBlockFree>;
// The host-order 32-bit word at byte `at` of a packed block.
std::uint32_t packed_word_at(std::uint8_t const* block, long at);

// Prints the packed path at `offset` of the host-order block (and its children) in the text form;
// false when the block is damaged there.
bool unpack_frisket_to_text(std::uint8_t const* block, long size, long offset);
// Parses one path (the cursor behind its "frisket" keyword) and its children into `buffer` at
// `offset`, reading further lines into `line`; the buffer grows as needed. The bytes written, -1
// for a syntax error or a buffer that cannot grow, -12 for a hole line without its number.
long parse_a_frisket(char** cursor, char* line, std::vector<std::uint8_t>& buffer, long offset);
bool proc_frisket_selection(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);

class canvas;
struct Rect;
// Draws the document's paths into its mask after a played selection (`bounds` the rectangle
// collected) and updates the selection flags, the marquee and the screen.
void render_played_selection(canvas* doc, Rect bounds);
