#include "app/effects/EffectCommands.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectOperations.h"
#include "app/effects/LastEffectMemory.h"
#include "effects/core/EffectsState.h"

namespace {

// The operation, then its key remembered as the Last Effect whether the run applied or was
// cancelled. An operation answering a bool says whether it did anything: false leaves the Last
// Effect as it was.
template <class Operation>
void RunEffect(const char* key, bool last, Operation operation) {
  if constexpr (std::is_same_v<decltype(operation()), bool>) {
    if (!operation()) return;
  } else {
    operation();
  }
  if (last) set_last_effect(key);
}

constexpr bool HasDialog(std::nullptr_t) { return false; }
template <class Function>
constexpr bool HasDialog(Function*) {
  return true;
}

}  // namespace

// The row's operation, handed the row's dialog as `dialog`.
#define EFFECT(family, key, handler, operation, dialog_function, undo, token, proc, last) \
  void handler(const CMDParams&) {                                                        \
    RunEffect(key, last, [] {                                                             \
      [[maybe_unused]] constexpr auto dialog = dialog_function;                           \
      return operation;                                                                   \
    });                                                                                   \
  }
#define EFFECT_RUN(key, handler, operation)         \
  void handler(const CMDParams&) {                  \
    RunEffect(key, true, [] { return operation; }); \
  }
#include "app/effects/Effects.def"

std::span<const EffectCommandRow> effect_commands() {
  static constexpr EffectCommandRow kRows[] = {
#define EFFECT(family, key, handler, operation, dialog, undo, token, proc, last) \
  {key, #handler, &handler, #dialog, HasDialog(dialog), undo, token, proc, last},
#define EFFECT_KEY(key, handler) {key, #handler, &handler, "nullptr", false, 0, 0, nullptr, false},
#define EFFECT_RUN(key, handler, operation) {key, #handler, &handler, "nullptr", false, 0, 0, nullptr, true},
#include "app/effects/Effects.def"
  };
  return kRows;
}

CommandHandler effect_command_handler(const char* key) {
  for (const EffectCommandRow& row : effect_commands())
    if (key && std::strcmp(row.key, key) == 0) return row.handler;
  return nullptr;
}
