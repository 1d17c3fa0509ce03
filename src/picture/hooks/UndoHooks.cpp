#include "picture/hooks/UndoHooks.h"

UndoHooks& undo_hooks() {
  static UndoHooks host;
  return host;
}
