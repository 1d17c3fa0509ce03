/*
 * Turns a shortcut key code into readable text. The low byte of a code holds the character, the
 * next byte a virtual key, and the high bits the modifiers. KeyName words the low 16 bits alone,
 * KeyWords puts the modifier words before that, and the public functions return the result or hand
 * it to ToPascal for a length-prefixed buffer.
 */
#include "app/core/ShortcutTexts.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"

namespace {

constexpr std::uint32_t kCommandBit = 0x01000000, kShiftBit = 0x02000000, kOptionBit = 0x08000000,
                        kControlBit = 0x10000000;

struct NamedKey {
  std::uint16_t low16;
  short string;
};
// The low 16 bits, virtual key and character together, must match an entry exactly: 0x7A10 gives
// string 160.
constexpr NamedKey kKeyNames[] = {
    {0x7A10, 160}, {0x7810, 161}, {0x6310, 162}, {0x7610, 163}, {0x6010, 164}, {0x6110, 165}, {0x6210, 166},
    {0x6410, 167}, {0x6510, 168}, {0x6D10, 169}, {0x6710, 170}, {0x6F10, 171}, {0x6910, 172}, {0x3009, 173},
    {0x3308, 175}, {0x7205, 177}, {0x757F, 178}, {0x7301, 179}, {0x7704, 180}, {0x740B, 181}, {0x790C, 182},
    {0x7E1E, 183}, {0x7D1F, 184}, {0x7B1C, 185}, {0x7C1D, 186}, {0x471B, 187}, {0x3120, 188},
};

struct ModifierWord {
  std::uint32_t bit;
  short string;
};
constexpr ModifierWord kModifierWords[] = {
    {kCommandBit, 238}, {kShiftBit, 242}, {kOptionBit, 239}, {kControlBit, 240}};

std::string ListString(short index) {
  std::wstring text;
  GetIndexString(text, kKeyNameStrings, index);
  return w_to_utf8(text);
}

std::string KeyName(std::uint32_t keyCode) {
  if (((keyCode >> 8) & 0xFF) == 0) {
    const auto character = static_cast<unsigned char>(keyCode & 0xFF);
    return character ? std::string(1, static_cast<char>(std::toupper(character))) : std::string();
  }
  const auto low16 = static_cast<std::uint16_t>(keyCode & 0xFFFF);
  for (const NamedKey& name : kKeyNames)
    if (name.low16 == low16) return ListString(name.string);
  return {};
}

// The buffer needs limit + 1 bytes, one of them for the length. A null buffer is left alone.
void ToPascal(const std::string& text, unsigned char* out, std::size_t limit) {
  if (!out) return;
  const std::size_t n = std::min(text.size(), limit);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

}  // namespace

void ExpandKeyString(std::uint32_t keyCode, unsigned char* text) { ToPascal(KeyName(keyCode), text, 31); }

// For 0x03000073 the command and shift words come first, in table order, then "S".
std::string KeyWords(std::uint32_t keyCode) {
  if (keyCode == 0) return {};
  std::string text;
  for (const ModifierWord& word : kModifierWords)
    if (keyCode & word.bit) text += ListString(word.string);
  return text + KeyName(keyCode);
}

void GetKeyString(std::uint32_t keyCode, unsigned char* text) { ToPascal(KeyWords(keyCode), text, 255); }

std::string GetKeyString(std::uint32_t keyCode) {
  // Modifiers without a character also give the spaces here, while KeyWords would return their
  // words.
  if ((keyCode & 0xFF) == 0) return std::string(20, ' ');
  return KeyWords(keyCode);
}
