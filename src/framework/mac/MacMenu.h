#pragma once
// The window-system twin of `Menu`: it makes the menu (disabled items dim by themselves), fills it
// and shows the shortcuts of its items.

#include "framework/controls/Menu.h"

namespace Vonti::Tessary::Framework::Mac {

class Menu : public Framework::Menu {
 public:
  Menu(short id, const std::wstring& title);

  // The text is left as it was.
  void getKeyStringID(long, std::wstring&) const override {}
  void insert(const std::wstring& text, short after) override;
  // A key other than 0 sets the item's modifiers: shift for bit 25, option for 27, control for
  // 28, and no command key while bit 24 is clear. Then the shortcut is shown, or cleared for 0.
  void updateShortcutKey(short item, long key) override;

  // The modifiers a shortcut of the table asks for.
  static std::uint8_t modifiersOf(long key);
};

}  // namespace Vonti::Tessary::Framework::Mac
