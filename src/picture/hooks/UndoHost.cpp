/*
 * Provides the one undo host, built on the first call.
 */
#include "picture/hooks/UndoHost.h"

UndoHost& undo_host() {
  static UndoHost host;
  return host;
}
