/*
 * Turns a menu into its byte record and back, with one set of rules for both directions. Encoding
 * validates before it writes, so the length and count casts cannot cut anything off; decoding
 * reads first, checks that the record ended exactly where it should, and then validates the
 * result. Both report failure as false plus a reason, and neither touches the caller's output
 * until its checks have passed.
 */
#include "base/MenuTemplate.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace platform {

namespace {

constexpr std::uint8_t kMenuDisabled = 1;
constexpr std::uint8_t kItemDisabled = 1;

// Accepts '!' to '~'. Space, DEL and bytes of 0x80 and up fail, whether char is signed or not.
bool printableKey(char key) { return key > ' ' && key < 0x7F; }

}  // namespace

std::string validateMenuTemplate(const MenuTemplate& menu) {
  if (menu.title.size() > kMaxMenuTextBytes) return "a menu title holds at most 255 bytes";
  if (menu.items.size() > kMaxMenuTemplateItems) return "a menu holds at most 1000 items";
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const MenuTemplateItem& item = menu.items[i];
    const std::string which = "item " + std::to_string(i + 1) + ": ";
    if (item.text.size() > kMaxMenuTextBytes) return which + "a text holds at most 255 bytes";
    if (item.key != 0 && !printableKey(item.key)) return which + "a key equivalent is a printable character";
    // The mask is 1 | 2 | 4 = 7, so modifiers 5 passes and 8 leaves a bit over.
    if (item.modifiers & ~kMenuTemplateModifierMask) return which + "unknown modifier keys";
    if (item.modifiers && item.key == 0) return which + "modifier keys without a key equivalent";
    if (item.submenu < 0 || item.submenu > kMaxSubmenuId) return which + "a submenu id is 1 to 255";
    if (item.submenu && item.key) return which + "an item that opens a submenu has no key equivalent";
  }
  return {};
}

bool encodeMenuTemplate(const MenuTemplate& menu, std::vector<std::uint8_t>& out, std::string& error) {
  error = validateMenuTemplate(menu);
  if (!error.empty()) return false;
  out.clear();
  ByteWriter w(out);
  // A menu "File" with one item "Quit" takes 10 bytes for the head and 10 for the item.
  w.write(kMenuTemplateVersion);
  w.write(std::uint8_t(menu.enabled ? 0 : kMenuDisabled));
  w.write(std::uint8_t(menu.title.size()));
  w.writeString(menu.title);
  w.write(std::uint16_t(menu.items.size()));
  for (const MenuTemplateItem& item : menu.items) {
    w.write(std::uint8_t(item.enabled ? 0 : kItemDisabled));
    w.write(std::uint8_t(item.key));
    w.write(item.modifiers);
    w.write(item.submenu);
    w.write(std::uint8_t(item.text.size()));
    w.writeString(item.text);
  }
  return true;
}

bool decodeMenuTemplate(const std::uint8_t* data, std::size_t size, MenuTemplate& out, std::string& error) {
  ByteReader r(data, size);
  std::uint16_t version = 0, count = 0;
  std::uint8_t flags = 0, length = 0;
  MenuTemplate menu;
  if (!r.read(version)) {
    error = "the menu record is empty";
    return false;
  }
  if (version != kMenuTemplateVersion) {
    error = "unknown menu record version " + std::to_string(version);
    return false;
  }
  r.read(flags);
  r.read(length);
  r.readString(length, menu.title);
  r.read(count);
  menu.enabled = !(flags & kMenuDisabled);
  // With a short record `count` may mean nothing, so the limit is tested only while the reader is
  // ok.
  if (r.ok() && count > kMaxMenuTemplateItems) {
    error = "a menu holds at most 1000 items";
    return false;
  }
  for (std::uint16_t i = 0; r.ok() && i < count; ++i) {
    MenuTemplateItem item;
    std::uint8_t itemFlags = 0, key = 0;
    r.read(itemFlags);
    r.read(key);
    r.read(item.modifiers);
    r.read(item.submenu);
    r.read(length);
    r.readString(length, item.text);
    item.enabled = !(itemFlags & kItemDisabled);
    item.key = char(key);
    menu.items.push_back(std::move(item));
  }
  // The reads above go unchecked one by one; a shortage in any of them shows here, and the partly
  // filled menu is dropped.
  if (!r.ok()) {
    error = "the menu record ends early";
    return false;
  }
  if (r.remaining() != 0) {
    error = "bytes after the menu record";
    return false;
  }
  if (error = validateMenuTemplate(menu); !error.empty()) return false;
  out = std::move(menu);
  return true;
}

}  // namespace platform
