#pragma once
// What the parts of the program below the command table read of it. The rows name functions of
// every part, so the table sits above them all and installs this record at start-up.

#include <span>
#include <string>

#include "app/commands/CommandsTypes.h"

class DispatcherFunctions;

struct CommandTableHooks {
  // The rows in table order.
  std::span<const UIITEM_DATA> (*rows)() = nullptr;
  // The handler of the command `key` as get_handler gives it (null for an unknown key or a row
  // that is not available).
  CommandHandler (*handler_of)(const std::string& key) = nullptr;
  // The handler the rows of `name` carry at the time (a stand-in while one is swapped); null
  // when none does.
  CommandHandler (*handler_named)(const std::string& name) = nullptr;
  // Binds every function of the dispatcher's operations that exists, when the list is made.
  void (*bind_dispatcher_functions)(DispatcherFunctions& functions) = nullptr;
  // The shell's answer to the Quit command, inside event handling: true when the program will
  // quit (it may ask to save first).
  bool (*quit)() = nullptr;
  // The menu layer's answers to the calls of CommandsMenuState.h, which the commands and dialogs
  // below it make.
  void (*menu_update)() = nullptr;
  void (*modal_menu_state)(bool on) = nullptr;
  void (*update_menu_category)(short category, short value) = nullptr;
};
CommandTableHooks& command_table_hooks();
// The record once start-up has installed it; std::logic_error before.
const CommandTableHooks& installed_command_table();
