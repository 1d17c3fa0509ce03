/*
 * Turns a legacy command name into a call and reports how it went. function_dispatcher finds the
 * name's number, then tries the operations of its own: a family row, where setters of one
 * signature share one path through RunFamily and CallSetter, or a rule row with its own handler. A
 * number with neither goes to the command table. A name without a number is looked up among the
 * named operations first and only then run as a command key. Functions are bound by name on each
 * call, and a missing one stops the operation before anything has changed.
 */
#include "app/menus/FunctionDispatcher.h"

#include <array>
#include <cstring>
#include <map>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/commands/CommandsNames.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/FunctionDispatcherRules.h"
#include "app/menus/MenuChoices.h"
#include "app/base/ResourceFiles.h"
#include "selection/paths/FrisketSettings.h"
#include "app/base/ShellGlobals.h"
#include "palettes/PaletteObj.h"

namespace {

// The family fixes the setter's signature and which value the control must hold. A new one needs
// its case in RunFamily as well as a macro for the .def rows.
enum class Family {
  fixed,             // setter(fixed value), then respond procedures
  fixed_modifier,    // setter(fixed value, a modifier key is down), then respond procedures
  short_value,       // setter(short value), then respond procedures
  bool_value,        // setter(bool value)
  bool_category,     // setter(category 0, bool value)
  bool_control,      // setter(the control, bool value)
  no_value,          // every function, with no arguments
  menu_update_only,  // nothing
};

// Except for no_value, the first name is the setter and up to three respond procedures follow in
// calling order. A null ends the list, so no name may come after a gap.
struct FamilyOperation {
  short number;
  Family family;
  std::array<const char*, 4> functions;  // unused entries null
};

// Each .def row expands to one initializer. Fewer than four names leave nulls at the end, and more
// than four do not compile.
constexpr FamilyOperation kFamilyOperations[] = {
#define OP_FIXED(n, ...) {n, Family::fixed, {__VA_ARGS__}},
#define OP_FIXED_MOD(n, ...) {n, Family::fixed_modifier, {__VA_ARGS__}},
#define OP_SHORT(n, ...) {n, Family::short_value, {__VA_ARGS__}},
#define OP_BOOL(n, ...) {n, Family::bool_value, {__VA_ARGS__}},
#define OP_BOOL_CATEGORY(n, ...) {n, Family::bool_category, {__VA_ARGS__}},
#define OP_BOOL_CONTROL(n, ...) {n, Family::bool_control, {__VA_ARGS__}},
#define OP_NO_VALUE(n, ...) {n, Family::no_value, {__VA_ARGS__}},
#define OP_MENU_UPDATE_ONLY(n) {n, Family::menu_update_only, {}},
#include "app/menus/FunctionDispatcherOps.def"
#undef OP_FIXED
#undef OP_FIXED_MOD
#undef OP_SHORT
#undef OP_BOOL
#undef OP_BOOL_CATEGORY
#undef OP_BOOL_CONTROL
#undef OP_NO_VALUE
#undef OP_MENU_UPDATE_ONLY
};

// The program's own controls whose procedure names no legacy command has, by those names: they
// pass their value as the legacy operations of their family do.
struct NamedOperation {
  const char* name;
  // The number is -1 because these operations are found by name; they never enter FindOperation's
  // map.
  FamilyOperation operation;
};
constexpr NamedOperation kNamedOperations[] = {
    // The Expression card's Direction slider: all thirteen direction settings at once.
    {"Set All Directions", {-1, Family::fixed, {"set_all_directions", "all_directions_respond_proc"}}},
    // The feather slider of the path tools' property bar: the selected paths' feather.
    {kSelectionFeatherProcedure, {-1, Family::fixed, {"set_selection_feather", "feather_sel_respond_proc"}}},
};

const FamilyOperation* FindNamedOperation(const std::string& name) {
  for (const NamedOperation& op : kNamedOperations)
    if (name == op.name) return &op.operation;
  return nullptr;
}

// When a number stands in both tables both pointers are set, and the dispatcher takes the family.
struct Operation {
  const FamilyOperation* family = nullptr;
  const RuleOperation* rule = nullptr;
};

const Operation* FindOperation(int number) {
  // Built once, on the first call. operator[] makes the entry when it is new, so the two loops
  // merge rows of the same number; within one table a repeated number keeps its last row. The
  // pointers stay good because both tables are static.
  static const std::map<int, Operation> operations = [] {
    std::map<int, Operation> made;
    for (const FamilyOperation& op : kFamilyOperations) made[op.number].family = &op;
    for (const RuleOperation& op : rule_operations()) made[op.number].rule = &op;
    return made;
  }();
  const auto found = operations.find(number);
  return found == operations.end() ? nullptr : &found->second;
}

using Procedure = void();

// The respond procedures after the setter (or every function of a no-value operation).
std::span<const char* const> Procedures(const FamilyOperation& op, std::size_t from) {
  // With two names and `from` 1, count stops at 2 and the span holds just the second name. With
  // only a setter the span is empty. It views op's own array, so op must outlive it.
  std::size_t count = from;
  while (count < op.functions.size() && op.functions[count]) ++count;
  return std::span(op.functions).subspan(from, count - from);
}

// Binds the setter and all respond procedures before it calls any, so a missing one cannot leave a
// value set without its follow-up. A missing function is reported ahead of a missing value.
template <class Setter>
DispatchStatus CallSetter(const FamilyOperation& op, auto&& hasValue, auto&& callSetter) {
  OperationFunctions fns;
  Setter* setter = fns.get<Setter>(op.functions[0]);
  std::vector<Procedure*> procedures;
  for (const char* name : Procedures(op, 1)) procedures.push_back(fns.get<Procedure>(name));
  if (fns.missing()) return DispatchStatus::not_available;
  // The callSetter lambdas use the control without a test of their own, so this check has to come
  // before them.
  if (!hasValue()) return DispatchStatus::skipped;
  callSetter(setter);
  for (Procedure* procedure : procedures) procedure();
  return DispatchStatus::ran;
}

DispatchStatus RunFamily(const FamilyOperation& op, const DispatchCall& call) {
  palette_obj* control = call.control;
  switch (op.family) {
    case Family::fixed:
      return CallSetter<void(long)>(
          op, [&] { return control && control->HasFixed(); }, [&](auto* set) { set(control->GetFixed()); });
    case Family::fixed_modifier:
      // Any modifier flag at all makes the second argument true.
      return CallSetter<void(long, bool)>(
          op, [&] { return control && control->HasFixed(); },
          [&](auto* set) { set(control->GetFixed(), call.modifiers != 0); });
    case Family::short_value:
      return CallSetter<void(short)>(
          op, [&] { return control && control->HasShort(); }, [&](auto* set) { set(control->GetShort()); });
    case Family::bool_value:
      return CallSetter<void(bool)>(
          op, [&] { return control && control->HasBool(); }, [&](auto* set) { set(control->GetBool()); });
    case Family::bool_category:
      return CallSetter<void(short, bool)>(
          op, [&] { return control && control->HasBool(); }, [&](auto* set) { set(0, control->GetBool()); });
    case Family::bool_control:
      return CallSetter<void(palette_obj*, bool)>(
          op, [&] { return control && control->HasBool(); },
          [&](auto* set) { set(control, control->GetBool()); });
    // The control is not looked at, so these operations also run from a menu with a null control.
    case Family::no_value: {
      OperationFunctions fns;
      std::vector<Procedure*> procedures;
      for (const char* name : Procedures(op, 0)) procedures.push_back(fns.get<Procedure>(name));
      if (fns.missing()) return DispatchStatus::not_available;
      for (Procedure* procedure : procedures) procedure();
      return DispatchStatus::ran;
    }
    // Counts as ran with nothing called; the row keeps the number away from the command table, and
    // the dispatcher still refreshes the menus.
    case Family::menu_update_only:
      return DispatchStatus::ran;
  }
  return DispatchStatus::unknown;
}

DispatchStatus FromCommand(CommandStatus status) {
  switch (status) {
    case CommandStatus::ran:
      return DispatchStatus::ran;
    case CommandStatus::disabled:
      return DispatchStatus::disabled;
    case CommandStatus::unknown:
      return DispatchStatus::unknown;
    case CommandStatus::not_available:
      return DispatchStatus::not_available;
  }
  return DispatchStatus::unknown;
}

}  // namespace

DispatchResult function_dispatcher(const unsigned char* name, palettes::palette_obj* control, long menuCode,
                                   short modifiers) {
  if (!name) return {};
  ResourceHelper localized(main_rsrcid);
  // The first byte is the length, so the text needs no terminator and is at most 255 bytes long.
  const std::string commandName(reinterpret_cast<const char*>(name + 1), name[0]);

  // 0x05E90003 gives menu 1513 and item 3. Both halves are taken from the unsigned value and then
  // read as signed 16-bit numbers.
  const auto menuID = static_cast<std::int16_t>((static_cast<unsigned long>(menuCode) >> 16) & 0xFFFF);
  const auto item = static_cast<std::int16_t>(static_cast<unsigned long>(menuCode) & 0xFFFF);
  constexpr int kPluginFloaterCommand = 172;
  // The test for a positive id keeps a call without a menu, whose menuID is 0, from matching an id
  // that is still 0.
  const bool fromPluginFloaterMenu = MenuIDPFloaters > 0 && menuID == MenuIDPFloaters;
  const int number = fromPluginFloaterMenu ? kPluginFloaterCommand : NameToCommand(commandName.c_str());

  CMDParams params(menuID, item, true);
  params.keyEvent.modifiers = static_cast<std::uint32_t>(static_cast<std::int32_t>(modifiers));

  const FamilyOperation* named = number == -1 ? FindNamedOperation(commandName) : nullptr;
  if (number == -1 && !named) {
    // Not a legacy name: a control may carry a command key instead.
    return {FromCommand(execute_command(commandName, params)), false};
  }

  DispatchResult result;
  const DispatchCall call{control, params, modifiers};
  if (named) {
    result.status = RunFamily(*named, call);
  } else if (const Operation* op = FindOperation(number); op && op->family) {
    result.status = RunFamily(*op->family, call);
  } else if (op && op->rule) {
    // A rule without a handler answers not_available here instead of falling through to the
    // command table.
    result.status = op->rule->run ? op->rule->run(call) : DispatchStatus::not_available;
  } else {
    result.status = FromCommand(execute_command(static_cast<unsigned>(number), params));
  }
  // Runs whatever the status is, skipped and not_available included.
  refresh_menus();
  result.menusUpdated = true;
  return result;
}
