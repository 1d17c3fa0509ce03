// The script tokens of the current colours: a colour change (7, "color" for the foreground,
// "background_color" for the background), the paper colour (294) and the printable-colours-only
// check box (parameter 77).
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenColorChange = 7;
constexpr std::uint16_t kTokenSetPaperColor = 294;
constexpr std::uint16_t kParameterPrintableColorsOnly = 77;

// A colour change of the foreground (flag 1) or the background (flag 0), to every recording
// channel; it marks the colour in the recorder's changed-state mask.
void rec_color_change(std::uint16_t flag, std::uint32_t rgb);
void rec_color_change_direct(session_channel* channel, std::uint16_t flag, std::uint32_t rgb);
void rec_set_paper_color(std::uint32_t rgb);

// Printable-colours-only as a script sets it; nothing is recorded here. On sets the separation
// model up for the printer settings' printer (entry 190 of list 1); a failure shows alert 11 and
// leaves the mode off. Off tears the model down.
void set_printable_colors_check(bool on);
// The picker's "Printable Color Only" check box and Toggle Printable Colors Only: the same, then
// recorded as parameter 77.
void use_printable_color_changeproc(bool on);

bool proc_color_change(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
bool proc_set_paper_color(short mode, session_channel* channel, token_header* header, char** text,
                          bool alternate);
bool proc_printable_colors_only(short mode, session_channel* channel, token_header* header, char** text,
                                bool alternate);

std::span<const script_handler> colour_script_handlers();
