#pragma once
// The types of the command table: the key event behind a command, the
// arguments of command handlers and update functions, and one table row.

#include <cstdint>

#include "docwindow/input/KeyEvent.h"

struct ItemData;

// The argument of every command handler.
struct CMDParams {
  bool flag = true;         // set by the caller; no handler reads it
  std::int16_t menuID = 0;  // the menu the command was chosen from; 0 when not from a menu
  std::int16_t item = 0;    // the item in that menu; 0 when not from a menu
  KeyEvent keyEvent;

  CMDParams(std::int16_t menu, std::int16_t menuItem, bool callerFlag)
      : flag(callerFlag), menuID(menu), item(menuItem) {}
};

// The argument of every update function.
struct CMDUpdateParams {
  bool flag = false;  // bring the menu item up to date; false: change no menu
  std::int16_t menuID = 0;
  std::int16_t item = 0;
  const ItemData* itemRecord = nullptr;  // the shortcut record of the command; may be null
};

using CommandHandler = void (*)(const CMDParams&);
using CommandUpdate = void (*)(const CMDUpdateParams&);

// What became of a command.
enum class CommandStatus {
  ran,            // its handler was called
  disabled,       // its update function says it cannot run now
  unknown,        // no row has that key or number
  not_available,  // its row names a function that is not part of the program yet
};

// One row of the command table. The handler and update function are named;
// the pointers are null while the part of the program that provides them is
// missing (the NOT_BUILT rows of app/CommandsRows.def).
struct UIITEM_DATA {
  const char* key = nullptr;  // group, '|', item: "MenuFile|Quit"
  std::uint32_t number = 0;   // the legacy command number, or kNoLegacyNumber
  CommandHandler handler = nullptr;
  CommandUpdate update = nullptr;
  const char* handlerName = nullptr;
  const char* updateName = nullptr;

  constexpr UIITEM_DATA() = default;
  constexpr UIITEM_DATA(const char* k, std::uint32_t n, CommandHandler h, CommandUpdate u)
      : key(k), number(n), handler(h), update(u) {}
  constexpr UIITEM_DATA(const char* k, std::uint32_t n, const char* hName, const char* uName,
                        CommandHandler h, CommandUpdate u)
      : key(k), number(n), handler(h), update(u), handlerName(hName), updateName(uName) {}

  // Both functions are part of the program.
  bool available() const { return handler && update; }
};

inline constexpr std::uint32_t kNoLegacyNumber = 7777;
