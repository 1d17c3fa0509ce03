// How a shortcut key code reads: the key's own name (a letter in upper case, or the name of a
// special key) and the whole shortcut with its modifier words ("Ctrl+Shift+S").
#pragma once

#include <cstdint>
#include <string>

// The string list of the key names (160-188) and modifier words (238-242).
inline constexpr short kKeyNameStrings = 400;

// The key alone as a length-prefixed text of at most 31 characters; empty for a key without a name.
void ExpandKeyString(std::uint32_t keyCode, unsigned char* text);
// The word text: the modifier words (command, shift, option, control) and the key name, without
// separators of their own; empty for key code 0.
void GetKeyString(std::uint32_t keyCode, unsigned char* text);
// What the shortcuts list shows: the word text, or twenty spaces for a key code without a
// character. (Keyboards here show modifier names rather than glyphs.)
std::string GetKeyString(std::uint32_t keyCode);
// The word text as a string.
std::string KeyWords(std::uint32_t keyCode);
