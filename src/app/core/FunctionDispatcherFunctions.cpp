/*
 * Keeps functions by name, filled once through the command table's hook.
 */
#include "app/core/FunctionDispatcherFunctions.h"

#include "app/commands/CommandTableHooks.h"

DispatcherFunctions::DispatcherFunctions() {
  // The hook must bind through this reference: calling instance() here would re-enter the static's
  // unfinished initialisation.
  if (auto bind = command_table_hooks().bind_dispatcher_functions) bind(*this);
}

DispatcherFunctions& DispatcherFunctions::instance() {
  static DispatcherFunctions functions;
  return functions;
}

std::any DispatcherFunctions::saved(const std::string& name) const {
  const auto found = functions_.find(name);
  return found == functions_.end() ? std::any() : found->second;
}

void DispatcherFunctions::restore(const std::string& name, std::any saved) {
  // An empty value means nothing was bound before.
  if (saved.has_value()) functions_[name] = std::move(saved);
  else functions_.erase(name);
}
