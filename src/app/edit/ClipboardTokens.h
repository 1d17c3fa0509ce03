#pragma once
// The clipboard's script steps: "cut", "copy", "paste" (centred, or at a recorded left and top)
// and "clear": recorded after the Edit menu's commands, printed as their lines and played back
// by running the operation again.

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

inline constexpr std::uint16_t kCutToken = 37;
inline constexpr std::uint16_t kCopyToken = 38;
inline constexpr std::uint16_t kPasteToken = 39;
inline constexpr std::uint16_t kPasteIntoPictureToken = 40;
inline constexpr std::uint16_t kClearToken = 41;

void rec_cut();
void rec_copy();
// Where the pasted layer was put.
void rec_paste(short left, short top);
void rec_paste_into_picture();
void rec_clear();

// Runs each clipboard operation and, when it did something, records it.
bool cut_and_record();
bool copy_and_record();
bool paste_and_record(bool at_position, short left, short top);
bool paste_into_new_picture_and_record();
void clear_and_record();

std::span<const script_handler> clipboard_script_handlers();
