#include "picture/hooks/AlignToPath.h"

AlignToPathHooks& align_to_path_hooks() {
  static AlignToPathHooks hooks;
  return hooks;
}

bool can_align_to_path() {
  auto test = align_to_path_hooks().align_to_path_test;
  return test && test();
}
