// Correct Colors as a script token: the four composed transfer tables themselves, so playback
// reproduces a correction exactly whatever mode made it; and brightness and contrast applied
// through the curves without a dialog, for auto-painting's underpainting.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenCorrectColors = 220;
constexpr std::uint32_t kCorrectColorsLength = 1032;

// The token with the tables as they are, to every recording channel.
void rec_color_correction();
bool proc_color_correction(short op, session_channel* channel, token_header* header, char** text,
                           bool alternate);
// The eight "hex_data" lines of one 256-byte table.
void hex_script_curve(const std::uint8_t* table);
// One table's block of "hex_data" lines into `buffer` (256 bytes); false, error 22 for a pair that
// is no hexadecimal byte, when the lines break off or carry more than 256 bytes.
bool parse_correction_curve(char** text, std::uint8_t* buffer);

// Brightness and contrast (0-100, 50 neutral) on the curve last edited, applied without undo,
// progress or token; the tables are left as composed.
void do_brightness_contrast(short brightness, short contrast);
