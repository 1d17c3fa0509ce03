// The twelve function keys, each with a menu command for the key alone and one with shift, read
// from the settings file at start-up; and the menu choice recorded, instead of run, while the
// user picks a menu item to assign (function keys being customised, a menu torn off).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace palettes {

inline constexpr std::uint32_t kFunctionKeyType = 0x50464B59;  // 'PFKY'
inline constexpr int kFunctionKeyCount = 12;
inline constexpr std::size_t kFunctionKeyEntrySize = 256;
inline constexpr std::size_t kFunctionKeyFieldSize = 64;  // a length byte and up to 63 characters

// Length-prefixed strings of an entry, by their place in the 256 bytes.
enum FunctionKeyField : int {
  kKeyMenuText = 0,         // menu item text of the key's command
  kShiftKeyMenuText = 1,    // ... of the command with shift
  kKeyCommandName = 2,      // name of the key's command
  kShiftKeyCommandName = 3  // ... of the command with shift
};

using FunctionKeyEntry = std::array<unsigned char, kFunctionKeyEntrySize>;

struct FunctionKeysState {
  std::array<FunctionKeyEntry, kFunctionKeyCount> fkeys{};  // F1 to F12
  // The last menu choice recorded.
  short new_menu_id = 0;
  short new_menu_item_id = 0;
};
FunctionKeysState& function_keys_state();
inline auto& fkeys = function_keys_state().fkeys;
inline short& new_menu_id = function_keys_state().new_menu_id;
inline short& new_menu_item_id = function_keys_state().new_menu_item_id;

// The field of entry `key` (0 for F1) as a length-prefixed string.
const unsigned char* fkey_field(int key, FunctionKeyField field);

// Empties every string of every entry.
void init_fkeys();
// Reads 'PFKY' 1 to 12 of the settings file into entries 0 to 11. A missing resource, one under
// 256 bytes or one with a length byte above 63 leaves its entry as it was.
void load_fkey_settings();

// Records a menu choice picked for assignment.
void set_new_fkey_mitem(short menu, short item);

}  // namespace palettes
