#include "app/core/FunctionDispatcherFunctions.h"

DispatcherFunctions::LandedBinder& DispatcherFunctions::landed_binder() {
  static LandedBinder binder = nullptr;
  return binder;
}

void DispatcherFunctions::install_landed_binder(LandedBinder binder) { landed_binder() = binder; }

DispatcherFunctions::DispatcherFunctions() {
  if (LandedBinder binder = landed_binder()) binder(*this);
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
  if (saved.has_value()) functions_[name] = std::move(saved);
  else functions_.erase(name);
}
