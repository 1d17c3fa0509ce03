// The paper's script tokens that this library plays: the grain's position, the paper chosen, its
// whole data, and its settings as parameter changes ("grain_inverted", "directional_grain" and the
// scale, contrast and brightness sliders).
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

#include <string>
#include <vector>

constexpr short kTokenGrainPosition = 86;
constexpr short kTokenPaperBody = 165;
constexpr short kTokenPaperChange = 8;
// The paper's settings as parameter changes.
constexpr short kParameterGrainInverted = 4;
constexpr short kParameterPaperScale = 7;
constexpr short kParameterPaperContrast = 124;
constexpr short kParameterPaperBrightness = 125;
constexpr short kParameterDirectionalGrain = 151;
// The largest paper body a script may carry.
constexpr long kPaperBodyLimit = 1000000;

// Records the grain's origin (oper is kept, not used).
void rec_grain_position_change(short oper, short row, short column);
// "grain_position oper %d row %d column %d": the column's keyword reads as "column" or "col".
bool proc_grain_position_change(short mode, session_channel* channel, token_header* header, char** text,
                                bool alternate);

// Records the choice of `paper` of the library file `library` ("texture"): to `channel`, or to
// every recording channel when it is null.
void rec_paper_change(const std::string& library, const std::string& paper);
void rec_paper_change_direct(session_channel* channel, const std::string& library, const std::string& paper);
// "texture \"library\" \"paper\"": playing it opens the library when another is open and chooses
// the paper; a script older than version 7, a library that does not open or a missing paper stop
// the playback.
bool proc_paper_change(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);

// Writes a "paper_body" token (the item in native order, written in file order) to `channel`,
// or to every recording channel when it is null.
void rec_paper_body(session_channel* channel, const std::string& library, const std::string& paper,
                    const std::vector<std::uint8_t>& item);
// "paper_body \"library\" \"paper\" size n" and its "hex_data" lines. Playing it adds the paper to
// the library beside the open one when it is missing; a damaged item fails the token and adds
// nothing.
bool proc_paper_body(short mode, session_channel* channel, token_header* header, char** text, bool alternate);

std::span<const script_handler> paper_script_handlers();
