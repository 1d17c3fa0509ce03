#pragma once
// The legacy operations that follow rules of their own, and what they share
// with the dispatcher.

#include <span>

#include "app/commands/CommandsTypes.h"
#include "app/menus/FunctionDispatcher.h"
#include "app/core/FunctionDispatcherFunctions.h"

struct DispatchCall {
  palettes::palette_obj* control;
  const CMDParams& params;
  short modifiers;
};

struct RuleOperation {
  short number;
  // Null while every function the operation calls belongs to a part of the
  // program that is not there yet.
  DispatchStatus (*run)(const DispatchCall&);
};
std::span<const RuleOperation> rule_operations();

// Looks functions up for one operation and remembers whether any was missing,
// so that an operation checks all it needs before it changes anything.
class OperationFunctions {
 public:
  template <class Fn>
  Fn* get(const char* name) {
    Fn* fn = DispatcherFunctions::instance().find<Fn>(name);
    if (!fn) missing_ = true;
    return fn;
  }
  bool missing() const { return missing_; }

 private:
  bool missing_ = false;
};
