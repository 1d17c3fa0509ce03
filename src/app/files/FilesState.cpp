/*
 * Keeps the single FilesState record, made on the first call.
 */
#include "app/files/FilesState.h"

FilesState& files_state() {
  static FilesState state;
  return state;
}
