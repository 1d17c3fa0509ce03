#pragma once
// Binding functions to the names the command rows give them, and the rest of the command table
// that the parts below it reach. The rows and their lookups sit above those parts, so the table
// installs these hooks itself.

#include <span>
#include <string>

#include "app/commands/CommandsTypes.h"

struct CommandBindingHooks {
  void (*bindHandler)(const std::string& name, CommandHandler handler) = nullptr;
  void (*bindUpdate)(const std::string& name, CommandUpdate update) = nullptr;
  // The handler the rows of `name` carry so far, without binding the table first.
  CommandHandler (*handlerNamed)(const std::string& name) = nullptr;
  // The rows in table order, and the handler of a key as get_handler gives it.
  std::span<const UIITEM_DATA> (*rows)() = nullptr;
  CommandHandler (*handlerOf)(const std::string& key) = nullptr;
};
void install_command_binding(const CommandBindingHooks& hooks);

// Every row whose handler (or update function) has the name gets the function; an unknown name
// is an error (std::invalid_argument), so a misspelt binding cannot go unnoticed. Without a
// table installed, std::logic_error.
void bind_command_handler(const std::string& name, CommandHandler handler);
void bind_command_update(const std::string& name, CommandUpdate update);
// The handler the rows of `name` carry so far (also while the table is being bound); null when
// none does.
CommandHandler command_handler_named(const std::string& name);
// The table's rows in order; the handler of the command `key` (null for an unknown key or a
// missing handler).
std::span<const UIITEM_DATA> command_rows();
CommandHandler command_handler_of(const std::string& key);
