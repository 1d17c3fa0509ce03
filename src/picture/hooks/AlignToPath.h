// Whether the current selection can be aligned to a path. The brush library answers once its
// path-aligned variants are loaded: it installs its test in brush_library_hooks() at start-up; until
// then nothing can be aligned.
#pragma once

// The brush library's hooks.
struct BrushLibraryHooks {
  bool (*align_to_path_test)() = nullptr;
};
// The one record of the process.
BrushLibraryHooks& brush_library_hooks();

bool can_align_to_path();
