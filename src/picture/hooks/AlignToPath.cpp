/*
 * Asks the installed test afresh on each call; without one the answer is false.
 */
#include "picture/hooks/AlignToPath.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(AlignToPathHooks, align_to_path_hooks)

bool can_align_to_path() {
  auto test = align_to_path_hooks().align_to_path_test;
  return test && test();
}
