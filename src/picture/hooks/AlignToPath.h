// Whether the current selection can be aligned to a path. The brush library answers once its
// path-aligned variants are loaded: it installs its test in align_to_path_hooks() at start-up; until
// then nothing can be aligned.
#pragma once

// The brush library's hooks.
struct AlignToPathHooks {
  bool (*align_to_path_test)() = nullptr;
};
// The one record of the process.
AlignToPathHooks& align_to_path_hooks();

bool can_align_to_path();
