#pragma once
// Menus as they are kept in the resource file ('MENU'): the title and the items, each with its
// text, whether it can be chosen, its key equivalent and the submenu it opens. Written from menu
// sources by the resource compiler and read back by the platform's menu list.
//
// The data is big-endian:
//   u16 version (1)
//   u8  flags (bit 0: the whole menu is disabled)
//   u8  title length, title bytes (UTF-8)
//   u16 item count, then per item:
//     u8  flags (bit 0 disabled)
//     u8  key equivalent (a printable character; 0 none)
//     u8  keys held with it besides the command key (bit 0 Shift, bit 1 Option, bit 2 Control)
//     i16 the submenu the item opens (1 to 255; 0 none)
//     u8  text length, text bytes (UTF-8); a separator's text is "-"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr std::uint16_t kMenuTemplateVersion = 1;
constexpr std::size_t kMaxMenuTemplateItems = 1000;
constexpr std::size_t kMaxMenuTextBytes = 255;
// A submenu is named by its item's mark, one byte.
constexpr int kMaxSubmenuId = 255;
// The keys a shortcut needs besides the command key.
inline constexpr std::uint8_t kMenuShiftModifier = 1;
inline constexpr std::uint8_t kMenuOptionModifier = 2;
inline constexpr std::uint8_t kMenuControlModifier = 4;
constexpr std::uint8_t kMenuTemplateModifierMask =
    kMenuShiftModifier | kMenuOptionModifier | kMenuControlModifier;

struct MenuTemplateItem {
  std::string text;
  bool enabled = true;
  char key = 0;
  std::uint8_t modifiers = 0;  // kMenuShiftModifier, kMenuOptionModifier, kMenuControlModifier
  std::int16_t submenu = 0;
  friend bool operator==(const MenuTemplateItem&, const MenuTemplateItem&) = default;
};

struct MenuTemplate {
  std::string title;
  bool enabled = true;
  std::vector<MenuTemplateItem> items;  // item 1 first
  friend bool operator==(const MenuTemplate&, const MenuTemplate&) = default;
};

// What both the compiler and the reader insist on; empty when sound, else what is wrong.
std::string validateMenuTemplate(const MenuTemplate& menu);
// Fails (false, with the reason) on an unsound menu.
bool encodeMenuTemplate(const MenuTemplate& menu, std::vector<std::uint8_t>& out, std::string& error);
// A short, long, unknown-version or unsound record gives false with the reason and leaves `out`
// untouched.
bool decodeMenuTemplate(const std::uint8_t* data, std::size_t size, MenuTemplate& out, std::string& error);

}  // namespace platform
