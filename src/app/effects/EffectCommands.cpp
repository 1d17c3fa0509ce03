#include "app/effects/EffectCommands.h"

#include <cstddef>
#include <cstring>
#include <functional>

#include "app/effects/EffectDialogs.h"
#include "app/effects/EffectOperations.h"
#include "app/effects/LastEffectMemory.h"
#include "effects/core/EffectsState.h"

namespace {

// The operation, then its key remembered when the row says so and the run finished.
void RunEffect(const char* key, bool last, const std::function<void()>& operation) {
  effects::effects_state().completed = false;
  operation();
  if (last && effects::effects_state().completed) set_last_effect(key);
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
      operation;                                                                          \
    });                                                                                   \
  }
#include "app/effects/Effects.def"

std::span<const EffectCommandRow> effect_commands() {
  static constexpr EffectCommandRow kRows[] = {
#define EFFECT(family, key, handler, operation, dialog, undo, token, proc, last) \
  {key, #handler, &handler, #dialog, HasDialog(dialog), undo, token, proc, last},
#define EFFECT_KEY(key, handler) {key, #handler, &handler, "nullptr", false, 0, 0, nullptr, false},
#include "app/effects/Effects.def"
  };
  return kRows;
}

CommandHandler effect_command_handler(const char* key) {
  for (const EffectCommandRow& row : effect_commands())
    if (key && std::strcmp(row.key, key) == 0) return row.handler;
  return nullptr;
}
