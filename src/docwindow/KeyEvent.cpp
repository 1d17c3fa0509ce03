/*
 * Turns a platform key event into the key message that the keyboard path reads, from a table for
 * special keys and from the character for the others.
 */
#include <utility>

#include "docwindow/KeyEvent.h"
#include "base/Event.h"

namespace {

// Special keys as the key message that menus show glyphs for (CommandsKeyGlyphs.def).
constexpr std::pair<std::uint32_t, std::uint32_t> kSpecialKeyMessages[] = {
    {platform::kKeyF1, 0x7A10},        {platform::kKeyF2, 0x7810},         {platform::kKeyF3, 0x6310},
    {platform::kKeyF4, 0x7610},        {platform::kKeyF5, 0x6010},         {platform::kKeyF6, 0x6110},
    {platform::kKeyF7, 0x6210},        {platform::kKeyF8, 0x6410},         {platform::kKeyF9, 0x6510},
    {platform::kKeyF10, 0x6D10},       {platform::kKeyF11, 0x6710},        {platform::kKeyF12, 0x6F10},
    {platform::kKeyTab, 0x3009},       {platform::kKeyBackspace, 0x3308},  {platform::kKeyDelete, 0x757F},
    {platform::kKeyHome, 0x7301},      {platform::kKeyEnd, 0x7704},        {platform::kKeyPageUp, 0x740B},
    {platform::kKeyPageDown, 0x790C},  {platform::kKeyArrowUp, 0x7E1E},    {platform::kKeyArrowDown, 0x7D1F},
    {platform::kKeyArrowLeft, 0x7B1C}, {platform::kKeyArrowRight, 0x7C1D}, {' ', 0x3120},
};

}  // namespace

KeyEvent::KeyEvent(const platform::Event& event)
    : modifiers(event.modifiers), is_auto_key(event.type == platform::EventType::AutoKey) {
  // The table goes first, so a space becomes 0x3120 and not its bare character 0x20.
  for (const auto& [key, keyMessage] : kSpecialKeyMessages) {
    if (event.keyCode == key) {
      message = keyMessage;
      return;
    }
  }
  // An event without a character falls back to its key code.
  const std::uint32_t character =
      event.character ? static_cast<std::uint32_t>(event.character) : event.keyCode;
  // A plain character fills the low byte alone: 'a' gives 0x0061. Anything from 0x100 up does not
  // fit that byte and gives 0.
  message = character < 0x100 ? character : 0;
}
