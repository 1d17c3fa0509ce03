/*
 * Forwards every binding and lookup to one shared set of hooks, which install_command_binding must
 * fill before the other calls can work.
 */
#include "app/commands/CommandBinding.h"

#include <stdexcept>

namespace {

CommandBindingHooks& Installed() {
  // Made on first use, so hooks can be installed even during another file's static initialisation.
  static CommandBindingHooks hooks;
  return hooks;
}

const CommandBindingHooks& Table() {
  const CommandBindingHooks& hooks = Installed();
  // A single null hook counts as no table, so the forwarding calls below need no null tests.
  if (!hooks.bindHandler || !hooks.bindUpdate || !hooks.handlerNamed || !hooks.rows || !hooks.handlerOf)
    throw std::logic_error("no command table is installed");
  return hooks;
}

}  // namespace

// Replaces the whole set: a hook left null here makes every later call throw.
void install_command_binding(const CommandBindingHooks& hooks) { Installed() = hooks; }

void bind_command_handler(const std::string& name, CommandHandler handler) {
  Table().bindHandler(name, handler);
}

void bind_command_update(const std::string& name, CommandUpdate update) { Table().bindUpdate(name, update); }

CommandHandler command_handler_named(const std::string& name) { return Table().handlerNamed(name); }

std::span<const UIITEM_DATA> command_rows() { return Table().rows(); }

CommandHandler command_handler_of(const std::string& key) { return Table().handlerOf(key); }
